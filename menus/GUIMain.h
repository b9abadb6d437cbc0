// The main menu's shell, on the persistent GUI root. At creation it finds the splash and the menu's
// widgets; on its first frame it loads the shared catalogues, starts the master connection, shows the
// menu and plays the four-second splash. It switches the menu's tabs, draws the in-match pause menu
// and the menu's error line in the GUI pass, starts offline games, and is the one way back from a
// match (ExitToMenu) with the one place that clears a match (GameClear). It also holds the master
// connect driver: one attempt at a time with retries, reconnects after a lost connection (at most
// four until the next login) and rotation from the primary master host to mirror 1 and mirror 2.
// Main thread only; missing widgets are skipped.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

class GUIMain : public Component {
public:
    using Rect = engine::Rect;
    using TexPtr = std::shared_ptr<engine::Texture2D>;

    // A menu camera aspect below this is a tablet.
    static constexpr float kTabletAspect = 1.35f;
    // Seconds between two interstitial checks, and before the first one.
    static constexpr float kAdInterval = 90.0f;
    // The splash runs this long after creation.
    static constexpr float kSplashSeconds = 4.0f;

    GUIMain();
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIMain* cs;
    static Ref<GameObject> goDLight;
    // 0 at start, -1 after a failed connect, 1 after a successful login; never reset on a disconnect.
    static int auth;
    // 0 once a game connection was opened, 1 once the server accepted the join.
    static int clientauth;
    static bool show;                           // the main menu is shown
    static bool showingame;                     // the in-match pause menu is open
    static bool showerror;                      // the error line is shown
    static bool devmenu;                        // the hidden console button is armed
    static float tshowingame;                   // game time the pause menu was last opened
    static float tlastad;                       // no interstitial before this game time
    static Ref<GameObject> goIngame;            // "CanvasMenu/InGame"
    static Ref<GameObject> goCanvasMenu_Image;  // "CanvasMenu/Image"

    bool iPad = false;
    float baseScale = 1.0f;

    // The splash.
    bool bLoading = false;
    float tLoading = 0.0f;
    Ref<GameObject> goLoading;
    Ref<engine::RectTransform> rtLoading;
    std::array<Ref<GameObject>, 8> goLoadingElement;

    // The tab column and its five buttons: profile, play, inventory, shop, options.
    Ref<GameObject> goMenuPanel;
    std::array<Ref<GameObject>, 5> goMenuCanUI;
    std::array<Ref<engine::Button>, 5> bMenu;
    std::array<Ref<engine::RectTransform>, 5> rMenuNewGui;

    Ref<GameObject> goChatButton;
    Ref<engine::Text> tchat;

    TexPtr tMenuBack, tButtonPlay, tButtonOptions, tButtonExit, tReturn;

    std::array<Rect, 5> rMenuButton{};
    std::array<Rect, 3> rIngameButton{}, rIngameButtonIcon{}, _rIngameButtonIcon{};
    Rect rError;
    std::string sError = "NO ERROR";
    float tError = 0.0f;
    Rect rDevMenu;

    int adstatus = 0;  // the advertising status the master gave

    // The connect driver.
    int connect_mirror = 0;   // host in use: 0 primary, 1 mirror 1, 2 mirror 2
    int connect_count = 0;    // attempts started on the current host
    int connect_eu = 0;       // 1 while mirror 2 is used
    int reconnect_count = 0;  // reconnects started since the last successful login
    bool reconnect_active = false;

    void Awake() override;
    // Called by start-up before the roots are kept across loads: registers the singleton and finds
    // the menu light.
    void PostAwake();
    void Start() override;
    void Update() override;
    void OnGUI() override;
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

    // Tabs 0 profile, 1 play, 2 inventory, 3 shop, 4 options, 5 friends, 6 market; refused while
    // the play screen connects and outside 0..6.
    void SelectMenu(int val);
    // The menu's backdrop strip behind the tab column.
    void SetFill();
    // The end-of-match timeline ("cGameEnd"); its delays are fixed.
    void DelayGameEnd(float sec);
    Routine cGameEnd();
    // The pause-menu rectangles, computed when the screen width changes.
    void OnResize();
    void ToggleChat();
    // A developer-tools button with a hover look; true when clicked in this pass.
    static bool DrawDevButton(const Rect& r, std::string_view text);

    // The one way back to the main menu from a match.
    static void ExitToMenu();
    // Clears every piece of match state, in an order other subsystems rely on.
    static void GameClear();
    // Shows the text as the menu's error line for 10 s.
    static void SetError(std::string_view text);
    static void SetActive(bool val);
    // Starts an offline game on the named map.
    static void DevLoadMap(std::string_view name);
    // Hides every screen of the main menu.
    static void HideAll();
    static void SetActiveIngame(bool val);
    static void HideBackgroundScene();
    static void ShowBackgroundScene();

private:
    void FindWidgets();
    void StartSplash();
    void UpdateSplash();
    void DrawIngame();
    void UpdateChatToggle();
};
