// The in-match indicators: chat lines, the kill feed, centre messages, the spawn-protection and
// buy-time timers, the damage counter and the defuse bar. So far what each shows.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class HUDIndicator {
public:
    struct ChatLine {
        int sender = -1, teamflag = 0;
        std::string text;
    };
    struct DeathRow {
        int killer = -1, victim = -1, hitbox = 0, weapon = 0;
    };
    struct DmgCount {
        int damage = 0;
        bool headshot = false, kill = false;
    };

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // Five chat lines and five kill-feed rows, the oldest reused.
    static std::array<ChatLine, 5> chat;
    static int chatnext;
    static std::array<DeathRow, 5> deathmsg;
    static int deathnext;
    static std::string fragmsg;  // the centre message
    static int shield, buytime, defuse;
    static DmgCount dmgcount;

    static void SetChatMsg(int sender, int teamflag, const std::string& text);
    static void SetDeathMsg(int killer, int victim, int hitbox, int weapon);
    // When the killer is local and the victim's slot occupied: "GAME_KILL" with the victim's name.
    static void SetFragMsg(int killer, int victim, int flag);
    static void SetFragMsgInfo(const std::string& text);
    static void SetShield(int seconds);
    static void SetBuytime(int seconds);
    static void SetDmgCount(int damage, bool headshot, bool kill);
    // Hides every indicator, kill row and chat line (the defuse bar and the timer ring have their
    // own calls).
    static void Clear();
    // 0 start, 2 interrupted, 3 defused, 4 hidden; 1 changes nothing.
    static void SetDefuse(int state);
    // The damage direction mark points at the shooter's position.
    static void Set(int id, engine::Vector3 pos) {
        damagefrom = id;
        damagepos = pos;
    }
    static int damagefrom;
    static engine::Vector3 damagepos;
};

class HUDCrosshair {
public:
    // Game time until which the protected-hit marker shows.
    static float shieldmark;
    // Plain hit marks and kill marks shown so far.
    static int hitmarks, killmarks;
    static void Hitmark(bool kill) { ++(kill ? killmarks : hitmarks); }
    static void HitmarkShield();
    // A shot widens the crosshair by `power`, at most to 41; a hit on a map object and the pellets
    // of a shotgun blast that hit show their markers. Kept until the crosshair itself is drawn.
    static void Attack(int power) { crosshair_currOffset = std::min(crosshair_currOffset + power, 41); }
    static void HitmarkObj() { bMarkObj = true; }
    static void HitmarkShotgun(const std::vector<GameClass::HitData>* hl) { markS = hl ? hl->size() : 0; }
    static inline int crosshair_currOffset = 0;
    static inline bool bMarkObj = false;
    static inline size_t markS = 0;
    // The crosshair is shown (false while a scope is up).
    static bool shown;
    static void ShowCrosshair(bool val) { shown = val; }

    // The values the crosshair is drawn with, which the options set and store. Form: 0 four arms,
    // 1 arms and a centre dot, 2 the dot only; static: 0 widens while firing, 1 stays put; arm
    // thickness, length and distance from the centre in crosshair-canvas units; outline style 0..5;
    // the options' colour index and the colour itself; opacity in percent.
    static int crosshair_type, crosshair_static;
    static int crosshair_line_height, crosshair_line_width, crosshair_line_offset, crosshair_line_outline;
    static int crosshair_color_int;
    static engine::Color crosshair_color;
    static int crosshair_color_alpha;
    // How many times the arms' resting places were recomputed from the offset.
    static int offsetupdates;
    // The arms' resting places follow a new offset.
    static void SetCrosshairOffset() { ++offsetupdates; }
};
