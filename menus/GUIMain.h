// The main menu. So far what start-up needs of it and the master connect driver: one connect attempt
// at a time with retries, reconnects after a lost connection (at most four until the next login) and
// rotation from the primary master host to mirror 1 and mirror 2. Its first run starts the master
// connection. Also the way back from a match (ExitToMenu), the error line and the pause-menu flag
// that the game client uses.
#pragma once

#include <string>
#include <string_view>

#include "core/EngineNames.h"

class GUIMain : public Component {
public:
    GUIMain();
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIMain* cs;
    static Ref<GameObject> goDLight;
    // 0 at start, -1 after a failed connect, 1 after a successful login; never reset on a disconnect.
    static int auth;
    // 0 once a game connection was opened, 1 once the server accepted the join.
    static int clientauth;
    static bool show;        // the main menu is shown
    static bool showingame;  // the in-match pause menu is open
    int adstatus = 0;        // the advertising status the master gave

    // The connect driver.
    int connect_mirror = 0;   // host in use: 0 primary, 1 mirror 1, 2 mirror 2
    int connect_count = 0;    // attempts started on the current host
    int connect_eu = 0;       // 1 while mirror 2 is used
    int reconnect_count = 0;  // reconnects started since the last successful login
    bool reconnect_active = false;

    // Called by start-up before the roots are kept across loads: registers the singleton, turns the
    // GUI layout pass on and finds the menu light.
    void PostAwake();
    void Start() override;
    void OnDestroy() override;

    // One connect attempt after `delay` seconds, with the retry bookkeeping and mirror rotation.
    void cStartMasterConnect(float delay);
    // The timed steps of one attempt.
    Routine StartMasterConnect(float delay);
    void TryReconnect();
    void ResetReconnect();
    // Tells the master the build and the device model (not in the voxel kind).
    void GetInfo();
    // The device model as sent: every character other than letters, digits, '_' and blank becomes '_'.
    static std::string CleanModel(std::string_view model);
    // Adds the advertising wrapper to the Core root unless it has one.
    void InitAD();

    // The one way back to the main menu from a match.
    static void ExitToMenu();
    // The match clean-up: so far it closes the game connection without its event.
    static void GameClear();
    // Shows the text as the menu's error line for 10 s.
    static void SetError(std::string_view text);
    static void SetActive(bool val);
    // Starts an offline game on the named map.
    static void DevLoadMap(std::string_view name);
    // Hides every screen of the main menu.
    static void HideAll();
    static void SetActiveIngame(bool on);
};
