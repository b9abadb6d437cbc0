/*
 * Finds scene objects by path, with FindAndHide built on FindObject; a failed lookup gives null,
 * which callers must check.
 */
#include "core/SceneLookup.h"

namespace SceneLookup {

GameObject* FindObject(std::string_view path) {
    return GameObject::Find(path, true);
}

GameObject* FindAndHide(std::string_view path) {
    GameObject* go = FindObject(path);
    // The object is still returned after being hidden, so the caller can keep it.
    if (go) go->SetActive(false);
    return go;
}

GameObject* FindBelow(GameObject* root, std::string_view path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace SceneLookup
