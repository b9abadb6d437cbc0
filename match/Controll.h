// The match hub: static state of the local player's match shared by the match, combat and HUD code.
#pragma once

class Controll {
public:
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
};
