// The in-match interface: the top bar (scores, round clock, warm-up), the money labels and the buy
// button. So far the values they show; the widgets come with the in-match interface.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

class HUD {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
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
    // Flashes the whole screen in colour c for `time` seconds with strength tr.
    static void SetFade(const engine::Color& c, float time, float tr);
    // The kill icon of a hit box (the last one shown, -1 none), the icon row cleared, the
    // multi-kill counter restarted.
    static void SetFrag(int hitbox);
    static void ClearFrag();
    static void ResetFrag();
    static int frag, fragclears, fragresets;
    // The health and armour display.
    static void SetHealth(int health, int armor);
    static int health, armor;
    // The top bar's player counts are read again.
    static void RefreshTop();
    static int refreshtop;

    static int score0, score1;
    static int timer;  // seconds left in the round
    static bool buyzone;
    static bool warmup;
    static std::string moneylabel;
    // Floating money labels still to be applied: kind 1 gain, 2 loss.
    struct MoneyChange {
        int kind = 0, value = 0;
    };
    static std::vector<MoneyChange> moneychanges;

    static void SetScore(int team0, int team1);
    static void SetTimer(int seconds);
    static void SetBuyZone(int inside);
    static void SetWarmup(int on);
    // Writes Controll::Money into the money label.
    static void FinallyUpdateMoney(int kind);
    // A floating label (kind 1 "+", 2 "-") applied to Controll::Money later.
    static void SetMoney(int kind, int value);
    // The voxel modes' power-up badge (kinds 0 armour, 1 damage, 2 health, 3 reload, 4 speed) and
    // haste banner.
    static void SetPowerup(int kind, int seconds);
    static void SetHastePhase(int value);
};
