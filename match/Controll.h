// The match hub: static state of the local player's match shared by the match, combat and HUD code.
#pragma once

class Controll {
public:
    // True selects the voxel world everywhere; set by a developer start, never cleared.
    static bool voxelplayer;
    // The local player's slot (negative: none) and the game mode, both from the join reply.
    static int localid;
    static int gamemode;
    // Starts the in-match radar for the loaded voxel map.
    static void CreateRadar();
};
