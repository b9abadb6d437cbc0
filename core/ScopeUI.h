// One scope overlay of the HUD ("Canvas/Scope_" + name) with its plain and blurred sprites.
#pragma once

#include <memory>
#include <string>

#include "core/EngineNames.h"
#include "engine/ui/Image.h"

namespace GameClass {

class ScopeUI {
public:
    // Finds the overlay, hides it, and takes its sprites; a missing overlay is logged and leaves
    // every field empty.
    explicit ScopeUI(const std::string& n);

    Ref<GameObject> goScope;                         // "Canvas/Scope_" + name
    Ref<GameObject> goScope_scope;                   // its child "scope"
    Ref<engine::Image> imgScope;                     // the child's image
    std::shared_ptr<engine::Texture2D> sScope;       // the image's own sprite
    std::shared_ptr<engine::Texture2D> sScope_blur;  // "gui/scopes/" + name + "_fpv_blur"
};

}  // namespace GameClass
