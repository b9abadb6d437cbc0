// The lookups the screens and the HUD wire their widgets with, in one place. Inactive objects are
// always included: screens find their widgets while hidden.
//
// - From the scene roots (FindObject, FindComponent, FindAndHide): a slash path from a root
//   ("CanvasMenu/Profile") or a bare name searched in every tree, as GameObject::Find reads it.
// - Below an object (FindBelow, FindComponentBelow): a slash path of child names under `root`,
//   root's own name not counted, as Transform::Find reads it; none when root is none.
// - Every component of a type in the loaded scene (SceneComponents), in tree order, leaving out
//   objects already marked for destruction.
// An object by exact name at any depth inside one tree is EngineUtil::FindObject.
#pragma once

#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace SceneLookup {

GameObject* FindObject(std::string_view path);

template <typename T>
T* FindComponent(std::string_view path) {
    GameObject* go = FindObject(path);
    return go ? go->GetComponent<T>() : nullptr;
}

// The object at `path`, switched off: a widget that stays hidden until its screen shows it.
GameObject* FindAndHide(std::string_view path);

GameObject* FindBelow(GameObject* root, std::string_view path);

template <typename T>
T* FindComponentBelow(GameObject* root, std::string_view path) {
    GameObject* go = FindBelow(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}

template <typename T>
std::vector<T*> SceneComponents() {
    std::vector<T*> out;
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (!root) continue;
        for (T* c : root->GetComponentsInChildren<T>())
            if (!c->gameObject()->IsDestroyPending()) out.push_back(c);
    }
    return out;
}

}  // namespace SceneLookup
