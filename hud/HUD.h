// The in-match interface.
#pragma once

class HUD {
public:
    // 1: money labels end in " PTS" instead of "$".
    static int moneytype;
    // Prepares the power-up sprites of the voxel world.
    static void IntiVoxel();
    // Writes the frame rate and the ping (ms) into the statistics label, when the HUD has one.
    static void UpdateStats(int fps, int ping);
    // The voxel modes' power-up badge (kinds 0 armour, 1 damage, 2 health, 3 reload, 4 speed) and
    // haste banner.
    static void SetPowerup(int kind, int seconds);
    static void SetHastePhase(int value);
};
