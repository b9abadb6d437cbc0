// Assembles a first-person weapon: a copy of the arms in the local player's skin, a copy of the
// weapon's model in the hands, and the weapon record naming the arm parts, the model, its magazine
// and stock parts, its mount points and its fire sounds. Main thread only.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "engine/render/Material.h"

class FWeapon {
public:
    FWeapon() = delete;

    // The zombie hands' look, loaded on first use and kept.
    static std::shared_ptr<engine::Material> zombiemat;

    static void ResetStatic() { zombiemat.reset(); }

    // None without an item. An item without a model gets the arms alone (with a log line).
    static std::shared_ptr<GameClass::WeaponObject> Create(
        Transform* trParent, const std::shared_ptr<GameClass::BaseItemInfo>& it);
};
