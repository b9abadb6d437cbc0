// The local first-person weapon controller. So far weapon selection as the console calls it.
#pragma once

class Shooter {
public:
    // Switches to the weapon of a slot.
    static void SelectWeapon(int slot, bool skipanim, bool noautocreate);
};
