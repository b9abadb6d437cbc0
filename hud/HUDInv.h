// The local player's carried weapons, one per slot (0 primary, 1 secondary, 2 melee, 3 grenade,
// 4 extra, 5 block), and the one place where a carried weapon is given or taken: giving builds the
// first-person weapon with its attachments and skin and shows the item's icon on the HUD's slot
// icon (slots 0-3); taking empties the entry, removes the weapon and blanks the icon.
#pragma once

#include <array>
#include <memory>

#include "core/BaseItem.h"

class HUDInv {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static std::array<std::shared_ptr<GameClass::Weapon>, 6> wpn;

    // Replaces the slot's weapon. An item without catalogue entry empties the slot and blanks its
    // icon; slots outside 0-5 are ignored. Attachment ids are catalogue ids, 0 none.
    static void AddWeapon(int slot, int itemid, int uid, int skinid, int muzzleid, int foregripid,
                          int magazineid, int scopeid, int stockid);
    static void ClearWeapon(int slot);
    static void ClearWeapons();
    // Fills the ammunition of the slot's first-person weapon, when it has one.
    static void RefillWeapon(int slot);
    static void RefillWeapons();
};
