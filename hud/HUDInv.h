// The local player's in-match weapon slots. So far the calls that hand a weapon to a slot; the
// first-person weapons come with the combat code.
#pragma once

class HUDInv {
public:
    // Builds the weapon of a slot with its attachments and skin, replacing what the slot held.
    static void AddWeapon(int slot, int itemid, int uid, int skin, int muzzle, int foregrip, int magazine,
                          int scope, int stock);
    static void RefillWeapon(int slot);
};
