// The in-match interface: the top bar (scores, round clock, warm-up), the money labels and the buy
// button. So far the values they show; the widgets come with the in-match interface.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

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
    // The local player's active power-up (negative: none) and the game time at which it ends.
    static int iPowerupID;
    static float tPowerupEnd;
    static void SetHastePhase(int value);
    // The touch controls' side: the weapon wheel, the drop target, the chat selector, the stick and
    // the weapon icon. Until the wheel and the chat input exist these keep what they were told.
    static void OnWeaponSelectInit();
    static void OnWeaponSelectUpdate(float angle);
    // Closes the wheel; with `choose` the slot under the last angle is taken.
    static void OnWeaponSelectEnd(bool choose);
    static void UpdateDropButton(bool over);
    static void OnChatSelectStart();
    static void OnChatSelectEnd();
    // Switches between all (0) and team (1) chat.
    static void OnChatChanged();
    static int GetChatTeam();
    static void UpdateJoyBack(float x, float y);
    static void ShowJoyStick(bool val);
    static void UpdateJoyStick(float x, float z);
    static void ClearWeaponIcon();
    struct TouchState {
        bool wheel = false;  // the wheel is open
        float angle = 0.0f;  // the last angle it got
        int choices = 0;     // closings with a choice
        bool drop = false;   // the drop target is lit
        bool chatselect = false;
        int chatteam = 0;
        bool joyshown = false;
        engine::Vector2 joyback, joystick;
        int iconclears = 0;
    };
    static TouchState touch;
    // The stick knob was last placed for a zero stick.
    static bool zeromove;
};
