// The death and spectator camera.
#pragma once

#include "core/EngineNames.h"

class DeathCam {
public:
    enum class Mode { None = 0, Follow = 1, MapSpectator = 2 };
    // Sets the mode to none and creates the hidden camera object "deathcam"; called once at start-up.
    static void Init();
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static Mode mode;
    // The death or spectator camera is showing.
    static bool show;
    static Ref<GameObject> goDeathCam;
    // Makes the spectator camera follow a player (-1: the next one in searchDirection); false when
    // nothing changed.
    static bool TryFollowNextSpecPlayer(int followID, int searchDirection);

    // The map spectator viewpoint.
    static Vector3 specpos, specrot;
    // The followed player's slot in Follow mode.
    static int followid;

    static void SetMapSpectatePosition(Vector3 position, Vector3 rotation);
    // At the stored viewpoint, following nobody; closes the team choice.
    static void MapSpectatorActivate();
    // Follows the next living teammate of the local player, or shows the map viewpoint.
    static void FollowNextPlayerOrMapCameraActivate();
};
