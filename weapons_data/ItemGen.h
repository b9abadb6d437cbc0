// Textured item boxes: a box whose six faces show the 16 x 16 texels at the top-left corner of an
// item texture. The helmet, backpack and vest builders make nothing. Main thread only.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "engine/render/Texture2D.h"

class ItemGen {
public:
    ItemGen() = delete;

    // An "obj_" + texture name object with its own copy of the vertex-colour material showing `tex`;
    // none without a texture.
    static GameObject* BuildBox(const std::shared_ptr<engine::Texture2D>& tex, const Vector3& size,
                                const Vector3& pivot);
    static GameObject* BuildHelmet(GameClass::PlayerObject*, const std::shared_ptr<engine::Texture2D>&) {
        return nullptr;
    }
    static GameObject* BuildBackpack(GameClass::PlayerObject*, const std::shared_ptr<engine::Texture2D>&,
                                     int) {
        return nullptr;
    }
    static GameObject* BuildVest(GameClass::PlayerObject*, const std::shared_ptr<engine::Texture2D>&) {
        return nullptr;
    }
};
