// The camera switcher: exactly one of the menu camera, the local player's camera and the death
// camera is on.
#pragma once

#include "core/Hook.h"

enum class GameCamera { None = 0, MenuCamera = 1, ControlCamera = 2, DeathCamera = 3 };

class CamChanger {
public:
    // The camera switched on last.
    static GameCamera current;
    // Switches the named camera on and the other two off; None switches all three off.
    static void SetActive(GameCamera cam);

    // Seams to the floors above, set at start-up.
    static inline Hook<void(bool on)> deathCameraActive;  // the death camera switched on or off
};
