// The death and spectator camera.
#pragma once

#include "core/EngineNames.h"

class DeathCam {
public:
    enum class Mode { None = 0 };
    // Sets the mode to none and creates the hidden camera object "deathcam"; called once at start-up.
    static void Init();
    static Mode mode;
    // The death or spectator camera is showing.
    static bool show;
    static Ref<GameObject> goDeathCam;
    // Makes the spectator camera follow a player (-1: the next one in searchDirection); false when
    // nothing changed.
    static bool TryFollowNextSpecPlayer(int followID, int searchDirection);
};
