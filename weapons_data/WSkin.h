// Puts weapon skins on weapon models: the skin table by skin id (`skin`, filled from the catalogue's
// skin lines) and the skin's texture on the renderers of a weapon, its stock and its magazine.
#pragma once

#include <memory>
#include <vector>

#include "core/WeaponSkin.h"
#include "engine/render/MeshRenderer.h"

class WSkin {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic() { skin.clear(); }
    // Skins by id; empty entries have no skin.
    static std::vector<std::shared_ptr<GameClass::WeaponSkin>> skin;
    // Nothing and none for a skin id below 1. Otherwise the skin's texture (its alternative one for
    // item 34 with a scope fitted) goes on each given renderer's own material; returns the texture.
    static std::shared_ptr<engine::Texture2D> ApplySkin(int itemid, int skinid, int scopeid,
                                                        engine::MeshRenderer* mr,
                                                        engine::MeshRenderer* mrStock,
                                                        engine::MeshRenderer* mrMagazine);
};
