// The match hub: static state of the local player's match shared by the match, combat and HUD code.
#pragma once

#include "engine/math/Vector3.h"

class Controll {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // True selects the voxel world everywhere; set by a developer start, never cleared.
    static bool voxelplayer;
    // The local player's slot (negative: none) and the game mode, both from the join reply.
    static int localid;
    static int gamemode;
    // The local player is inside a buy zone.
    static bool inBuy;
    // The local player is frozen until the game time `freezetime`.
    static bool inFreeze;
    static float freezetime;
    // The local player's balance.
    static int Money;

    // The round-end banner: shown for kind 1 only (winning team, reason 0 eliminated, 1 defused,
    // 2 exploded), gone 5 s after.
    static void SetMsgRoundInfo(int kind, int value0, int value1);
    struct RoundInfo {
        bool show = false;
        int team = 0, reason = 0;
        float endtime = 0.0f;  // game time at which the banner goes
    };
    static RoundInfo roundinfo;

    // The local controls are on.
    static bool active;
    // The game's field-of-view setting.
    static float fov;
    // The last spawn point and its yaw (degrees).
    static engine::Vector3 spawnpos;
    static float spawnrot;

    // Switches the local controls on or off.
    static void SetActive(bool val);
    // Places the local player at the position with that yaw; true.
    static bool Spawn(const engine::Vector3& position, float rotation);
    // Sets up and shows the radar of the loaded map.
    static void CreateRadar();
};
