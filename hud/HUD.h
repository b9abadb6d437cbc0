// The in-match interface.
#pragma once

#include "engine/math/Color.h"

class HUD {
public:
    // 1: money labels end in " PTS" instead of "$".
    static int moneytype;
    // The yellow of the HUD's colour table (also the premium player's name on the home screen).
    static engine::Color color_yellow;
    // Prepares the power-up sprites of the voxel world.
    static void IntiVoxel();
    // Writes the frame rate and the ping (ms) into the statistics label, when the HUD has one.
    static void UpdateStats(int fps, int ping);
    // The frame-rate and ping overlay on or off.
    static void AddStats(bool val);
    // Flashes the health and armour bar in colour c for `time` seconds with strength tr.
    static void SetFadeBar(const engine::Color& c, float time, float tr);
    // The kill icon of a hit box.
    static void SetFrag(int hitbox);
    // A floating money label: kind 1 a gain, 2 a loss.
    static void SetMoney(int kind, int value);
};
