// The home screen. So far the pieces of it that the master login uses: the master status line, the
// sign-in steps (from the cached credentials, the platform sign-in, or the device login of the voxel
// kind) and the player's name and avatar after a login answer; the money, the statistics panel and
// the pending quick join that the master's answers reach. The widgets themselves come with the rest
// of the screen; until then the status line goes to the debug log.
#pragma once

#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "menus/UIMasterStatus.h"

class GUIHome : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIHome* cs;
    // No further cached login is started: set by a login answer with an account id above 0, and from
    // creation in the voxel kind.
    static bool stopauth;
    // Players online as last sent by the master; below 0 until then.
    static int playercount;
    // The hard currency last received.
    static int client_hard;
    // The profile screen is shown.
    static bool show;

    // the other currency and the gear last received
    int client_soft = 0;
    int client_gear = 0;
    Color namecolor{1, 1, 1, 1};  // the player name's colour
    // The statistics panel: its heading, the kill/death ratio and the rating word shown.
    std::string statsheading, statskd, statsrating;
    bool statsfull = false;  // the level progress is shown
    // A quick join waits for the closing server list, then picks a server of this mode.
    bool quickplay = false;
    int quickplaymode = 0;
    // The master connection badge on the menu canvas, once the screen has placed it.
    Ref<UIMasterStatus> srvStatsus;

    void Awake() override;
    void OnDestroy() override;

    // kind 0 connecting (yellow), 1 connected (with the online count when known), 2 failed (red).
    static void SetMasterStatus(int kind, std::string_view text);
    // Shows or hides the profile screen with the menu's event system.
    static void SetActive(bool val);
    static void StartAuth();
    static bool LoginFromCache();
    static void LocalAuth();
    static void StartLocalAuth();
    static void DestroyAuth(float seconds);
    static void UpdatePlayerName(std::string_view name, int id);
    static void UpdatePlayerAvatarDev();
    // A timed pop-up; kind 255 shows the text itself at once. Until the pop-ups exist the text goes
    // to the debug log.
    static void SetNotification(int kind, int value, std::string_view text, bool cache);
    void UpdateMoney(int hard, int soft);
    void UpdatePlayerNameColor(const Color& colour);
    void UpdatePlayerStats(int exp, int f, int d, int a, int h, int pts, int level, std::string_view hash,
                           bool full);
    // Mode 0 or more: that mode's heading and, with request, asks the master for its statistics; below
    // 0: the first heading again.
    void GetGStats(int mode, bool request);
    void QuickPlayContinue();

    // The device login key: MD5 of the device id, "." and the device name, then "." and Unix seconds.
    static std::string DeviceKey();
};
