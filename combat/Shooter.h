// The local first-person weapon controller.
#pragma once

#include "core/EngineNames.h"

class Shooter : public Component {
public:
    static Shooter* cs;

    void Awake() override;
    void OnDestroy() override;

    // Takes the weapon of an inventory slot in hand.
    void SelectWeapon(int slot, bool skipanim, bool noautocreate);
};
