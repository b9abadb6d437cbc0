// The local player's in-match inventory: six weapon slots. So far the slot records; the first-person
// weapons and their icons come with the in-match interface.
#pragma once

#include <array>
#include <memory>

#include "core/BaseItem.h"

class HUDInv {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static std::array<std::shared_ptr<GameClass::Weapon>, 6> wpn;
    // Refills of each slot, counted until the first-person ammunition exists.
    static std::array<int, 6> refills;

    // Nothing when the item has no catalogue entry or the slot is not 0-5.
    static void AddWeapon(int slot, int itemid, int uid, int skin, int muzzle, int foregrip, int magazine,
                          int scope, int stock);
    static void ClearWeapon(int slot);
    static void ClearWeapons();
    static void RefillWeapon(int slot);
    static void RefillWeapons();
};
