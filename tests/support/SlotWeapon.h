// A bare first-person weapon for an inventory slot, so that selecting the slot puts it in the hands
// without building a model.
#pragma once

#include <memory>

#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/WeaponObject.h"
#include "hud/HUDInv.h"

namespace testsupport {

inline void SlotWeapon(int slot) {
    const auto s = static_cast<size_t>(slot);
    if (!HUDInv::wpn[s]) HUDInv::wpn[s] = std::make_shared<GameClass::Weapon>(slot);
    auto w = std::make_shared<GameClass::WeaponObject>();
    w->go = GameObject::Create("weapon_" + std::to_string(slot));
    w->tr = w->go->transform();
    w->_slot = slot;
    w->go->SetActive(false);
    Shooter::weapon[s] = w;
}

}  // namespace testsupport
