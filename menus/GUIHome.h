// The profile tab, the first screen of the main menu: the player's name, id and avatar, level and
// experience bar, the currency totals, the kill/death statistics with a skill label per game mode,
// the info button with logout and the account panel, quick play and the version label. It also owns
// the notification pop-ups (held back while the screen is hidden), the login start and the master
// status badge.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "core/MoneyUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "menus/UIMasterStatus.h"

class UIHomeAuth;
class UIHomeInfoButton;
class UIHomeMoneyStats;
class UIHomePlayername;

class GUIHome : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIHome* cs;
    // The login start is blocked: from creation in the voxel kind, and after a login answer with an
    // account id above 0.
    static bool stopauth;
    // Players online as last sent by the master; below 0 until then.
    static int playercount;
    // The hard currency as last shown.
    static int client_hard;
    // The profile screen is shown.
    static bool show;
    // The version label's text and object, made once on the first show with the menu canvas up.
    static std::string version;
    static Ref<GameObject> goDevInfo;
    // The master status badge, made once.
    static Ref<GameObject> goMasterStatus;
    // Notifications that arrived while the screen was hidden, in arrival order.
    static std::vector<GameClass::CachedNotification> cnlist;

    static constexpr int kPopupPlaces = 8;
    // The waiting list keeps the newest this many: a long match's rewards come last, and a master
    // that sends without end cannot grow it without bound.
    static constexpr size_t kMaxWaiting = 256;

    // the soft currency and the gear coins as last shown
    int client_soft = 0;
    int client_gear = 0;
    // 1 once the master sent the player's own full statistics, 0 after another player's.
    int meAuth = 0;
    // The home screen is shown.
    bool showReward = false;
    // A quick play waits for the end of the server list.
    bool inQuickPlay = false;

    Ref<GameObject> goMenuActive;
    Ref<GameObject> goPlayerName;
    Ref<UIHomePlayername> Playername;
    Ref<GameObject> goMoney;
    Ref<UIHomeMoneyStats> MoneyStats;
    Ref<UIHomeInfoButton> InfoButton;
    Ref<UIHomeAuth> auth;
    Ref<UIMasterStatus> srvStatsus;
    Ref<GameObject> goStats, goGStats;
    std::array<Ref<GameObject>, 4> goStatsGamemode;  // all modes, mode 0, mode 1, mode 2
    Ref<engine::RawImage> imgGStatsIcon;
    Ref<engine::Image> imgBarValue;
    Ref<engine::Text> tProfStats, tKDHeader, tKD, tF, tD, tA, tKDRate, tGStats, tRating, tModeA, tMode0,
        tMode1, tMode2;
    Ref<GameObject> pgoNPopup;
    std::array<Ref<GameObject>, kPopupPlaces> npopup_arr;

    GUIHome();
    void Awake() override;
    void OnDestroy() override;

    // Shows or hides the profile screen with the menu's event system, then releases the waiting
    // notifications (shown on a show, dropped on a hide).
    static void SetActive(bool val);
    void ChangeName();
    void ChangeAvatar();

    static void UpdatePlayerName(std::string_view playername, int gid);
    void UpdatePlayerNameColor(const Color& c);
    static void UpdatePlayerAvatarDev();

    void UpdateMoney(int hard, int soft);
    void UpdateMoneyInc(int hard, int soft, int gear);
    void BuyMoney();
    void InfoSoft();
    void InfoHard();

    void UpdatePlayerStats(int exp, int f, int d, int a, int h, int pts, int level, std::string_view hash,
                           bool full);
    // -1 all modes (from the stored own statistics), 0..2 one game mode (asked of the master).
    void GetGStats(int val, bool request);
    void OpenGStats(bool forceclose);
    void OpenRating();
    void OpenRewardCase();

    void QuickPlay();
    // The master's server list is complete: a waiting quick play joins a server of mode 0.
    void QuickPlayContinue();
    void LangUpdateText();

    // Login start and master status.
    static void StartAuth();
    static bool LoginFromCache();
    static void StartLocalAuth();
    static void LocalAuth();
    static void DestroyAuth(float t);
    // 0 connecting, 1 connected, 2 error.
    static void SetMasterStatus(int val, std::string_view s);
    // The device login token: MD5 of the device id, "." and the device name, then "." and Unix seconds.
    static std::string DeviceKey();

    // Pop-ups: kinds 0 (fight reward), 1 (experience), 2 (view reward), 255 (a text, never held back).
    static void SetNotification(int t, int value, std::string_view msg, bool cachemsg);
    void GetBonus(GameObject* goBonus);
    void rewardedBreakComplete(bool) {}

    // The K/D text: two decimals with a point whatever the locale.
    static std::string FormatKD(float kd);

private:
    void CreateAuth();
    void FindStats();
    void ShowNotification(int t, int value, std::string_view msg);
    static void ReleaseWaiting();
};
