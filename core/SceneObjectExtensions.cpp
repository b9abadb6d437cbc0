/*
 * Sets a layer on an object and recurses through its children, doing nothing for a null object.
 */
#include "core/SceneObjectExtensions.h"

void SceneObjectExtensions::ChangeLayers(GameObject* go, int layer) {
    if (!go) return;
    if (layer < 0)
        Debug::LogErrorf("ChangeLayers | Error find layer: {}", layer);
    else
        go->layer = layer;
    for (Transform* child : go->transform()->children()) ChangeLayers(child->gameObject(), layer);
}
