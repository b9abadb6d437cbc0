/*
 * Switches a player's body between render layers, destroys it, and sets when a smoke cloud ends.
 */
#include "core/PlayerData.h"

#include "core/Layers.h"
#include "core/SceneObjectExtensions.h"

namespace GameClass {

void PlayerObject::Destroy() {
    if (go) Object::Destroy(go.get());
}

void PlayerObject::SetDefaultLayers() {
    if (!go) return;
    SceneObjectExtensions::ChangeLayers(go.get(), Layers::Default);
    // Must come after ChangeLayers, which would otherwise put the root back on the default layer.
    go->layer = Layers::Clip;
}

void PlayerObject::SetSpectateLayers() {
    if (!go) return;
    SceneObjectExtensions::ChangeLayers(go.get(), Layers::Hidden);
}

FogSmoke::FogSmoke(Vector3 pos_) : pos(pos_), t(Time::realtimeSinceStartup() + kLifetime) {}

}  // namespace GameClass
