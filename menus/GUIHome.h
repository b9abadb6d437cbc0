// The home screen. So far the pieces of it that the master login uses: the master status line, the
// sign-in steps (from the cached credentials, the platform sign-in, or the device login of the voxel
// kind) and the player's name and avatar after a login answer. The widgets themselves come with the
// rest of the screen; until then the status line goes to the debug log.
#pragma once

#include <string>
#include <string_view>

#include "core/EngineNames.h"

class GUIHome : public Component {
public:
    static GUIHome* cs;
    // No further cached login is started: set by a login answer with an account id above 0, and from
    // creation in the voxel kind.
    static bool stopauth;
    // Players online as last sent by the master; below 0 until then.
    static int playercount;
    // The hard currency last received.
    static int client_hard;

    void Awake() override;
    void OnDestroy() override;

    // kind 0 connecting (yellow), 1 connected (with the online count when known), 2 failed (red).
    static void SetMasterStatus(int kind, std::string_view text);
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
    // The device login key: MD5 of the device id, "." and the device name, then "." and Unix seconds.
    static std::string DeviceKey();
};
