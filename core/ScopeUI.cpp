/*
 * Collects the objects and textures of one scope overlay in its constructor and leaves the overlay
 * switched off.
 */
#include "core/ScopeUI.h"

#include "engine/ui/Image.h"

namespace GameClass {

ScopeUI::ScopeUI(const std::string& n) {
    GameObject* go = GameObject::Find("Canvas/Scope_" + n, true);
    if (!go) {
        Debug::Log("error find scope Canvas/Scope_" + n);
        return;
    }
    goScope = go;
    go->SetActive(false);
    // The child is optional: without it the image and plain sprite stay empty, but the blurred
    // texture is still loaded.
    if (Transform* child = go->transform()->Find("scope")) {
        goScope_scope = child->gameObject();
        imgScope = child->gameObject()->GetComponent<engine::Image>();
        if (imgScope) sScope = imgScope->sprite;
    }
    sScope_blur = engine::Texture2D::Load("gui/scopes/" + n + "_fpv_blur");
}

}  // namespace GameClass
