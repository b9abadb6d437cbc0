// The profile screen on the start scene: the statistics panel and its skill label, the currency
// group, the name block and avatar, the version label, the pop-ups and their waiting list, the
// master badge and info button, the login panel, logout, and a fresh client's whole login against a
// scripted master, with the home screen's picture and a quick play that reaches the game server.
#include <gtest/gtest.h>

#include <clocale>
#include <regex>

#include "core/Console.h"
#include "core/DataPack.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/KeyStore.h"
#include "engine/io/Settings.h"
#include "engine/render/Screenshot.h"
#include "engine/sdk/PlatformSignIn.h"
#include "engine/ui/RectTransform.h"
#include "match/Controll.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIPlay.h"
#include "menus/UIHomeMoneyStats.h"
#include "menus/UIHomeWidgets.h"
#include "net/MasterClient.h"
#include "net/NET.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pixels.h"
#include "tests/support/ScriptedTcpPeer.h"

using testsupport::ScriptedTcpPeer;

namespace {

class Home : public testsupport::EngineFixture {
protected:
    // The start scene after its first frame: the menu and the profile screen are shown.
    void Start() {
        ASSERT_TRUE(LoadScene("start"));
        Step();
        ASSERT_NE(GUIHome::cs, nullptr);
        home = GUIHome::cs;
    }
    // Game time until the start-up splash over the menu has gone and the screen takes taps.
    void PastSplash() {
        if (GameObject::Find("CanvasMenu/Loading", true)) StepSeconds(4.5f, 0.1f);
    }
    // The pop-ups on the damage canvas.
    static std::vector<GameObject*> Popups() {
        std::vector<GameObject*> out;
        if (!Main::goCanvasDamage) return out;
        for (Transform* t : Main::goCanvasDamage->transform()->children())
            if (t->gameObject()->name.rfind("popup_", 0) == 0 && !t->gameObject()->IsDestroyPending())
                out.push_back(t->gameObject());
        return out;
    }
    static std::string ChildText(GameObject* go, const char* child) {
        Transform* t = go->transform()->Find(child);
        return t ? t->gameObject()->GetComponent<engine::Text>()->text : "<none>";
    }
    static bool ChildShown(GameObject* go, const char* child) {
        Transform* t = go->transform()->Find(child);
        return t && t->gameObject()->activeSelf();
    }
    static bool Consoled(const std::string& line) {
        return std::find(Console::loglist.begin(), Console::loglist.end(), line) != Console::loglist.end();
    }
    GUIHome* home = nullptr;
};

}  // namespace

TEST_F(Home, SkillLabelFollowsKillsAndRatio) {
    Start();
    struct Case {
        int f, d;
        const char* kd;
        const char* label;  // nullptr: left as it was
    };
    for (auto c : std::vector<Case>{{100, 10, "10.00", nullptr},
                                    {101, 0, "0.00", nullptr},
                                    {400, 133, "3.01", "SKILLED"},
                                    {110, 200, "0.55", "BEGINNER"},
                                    {130, 100, "1.30", "AVERAGE"},
                                    {700, 400, "1.75", "MASTER"},
                                    {600, 200, "3.00", nullptr},
                                    {1125, 500, "2.25", "- PRO -"},
                                    {3, 2, "1.50", nullptr}}) {
        home->tKDRate->text = "before";
        home->UpdatePlayerStats(0, c.f, c.d, 7, 0, 0, 1, "", false);
        EXPECT_EQ(home->tKD->text, c.kd) << c.f << "/" << c.d;
        EXPECT_EQ(home->tKDRate->text, c.label ? c.label : "before") << c.f << "/" << c.d;
        EXPECT_EQ(home->tF->text, std::to_string(c.f));
        EXPECT_EQ(home->tD->text, std::to_string(c.d));
        EXPECT_FLOAT_EQ(home->imgBarValue->fillAmount, static_cast<float>(c.f) / (c.f + c.d));
    }
    // A locale with a decimal comma changes nothing.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "ru_RU.UTF-8")) {
        std::locale::global(std::locale(std::setlocale(LC_ALL, nullptr)));
        home->UpdatePlayerStats(0, 3, 2, 0, 0, 0, 1, "", false);
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
        EXPECT_EQ(home->tKD->text, "1.50");
    }
    EXPECT_EQ(GUIHome::FormatKD(1.5f), "1.50");

    // The panel slides in; with `full` the level and experience bar are filled.
    StepSeconds(0.4f);
    EXPECT_TRUE(home->goStats->activeSelf());
    EXPECT_FLOAT_EQ(home->goStats->GetComponent<engine::RectTransform>()->anchoredPosition.y, -120.0f);
    home->UpdatePlayerStats(150, 3, 2, 0, 0, 0, 4, "", true);
    StepSeconds(0.8f);
    auto* p = home->Playername.get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tLVLValueInt->text, "4");
    EXPECT_TRUE(p->goLVL->activeSelf());
    EXPECT_NE(p->tProgressValue->text.find(" XP"), std::string::npos);
}

TEST_F(Home, SelectorHidesTheSideButtonsWhileOpen) {
    Start();
    Main::gid = 5;
    UIHomeFriends::SetActive(true);
    UIHomeDaily::SetActive(true);
    ASSERT_NE(UIHomeFriends::Instance, nullptr);
    PastSplash();
    home->UpdatePlayerStats(0, 1, 1, 0, 0, 0, 1, "", false);  // the master's statistics show the panel
    StepSeconds(0.4f);
    Click(home->goGStats.get());
    EXPECT_TRUE(home->goStatsGamemode[2]->activeSelf());
    EXPECT_FALSE(UIHomeFriends::Instance->gameObject()->activeSelf());
    EXPECT_FALSE(UIHomeDaily::Instance->gameObject()->activeSelf());
    Click(home->goStatsGamemode[2].get());  // mode 1
    EXPECT_FALSE(home->goStatsGamemode[2]->activeSelf());
    EXPECT_TRUE(UIHomeFriends::Instance->gameObject()->activeSelf());
    EXPECT_TRUE(UIHomeDaily::Instance->gameObject()->activeSelf());
    EXPECT_EQ(home->tGStats->text, "SNIPER");
    // All modes: the stored own statistics, with the level.
    DataPack::f = 30;
    DataPack::d = 10;
    DataPack::level = 9;
    Click(home->goGStats.get());
    Click(home->goStatsGamemode[0].get());
    EXPECT_EQ(home->tKD->text, "3.00");
    EXPECT_EQ(home->Playername->tLVLValueInt->text, "9");
    EXPECT_EQ(home->tGStats->text, home->tModeA->text);
}

TEST_F(Home, CurrencyGroupAndGear) {
    Start();
    UIHomeMoneyStats::cs = nullptr;
    home->UpdateMoneyInc(0, 0, 5);
    EXPECT_EQ(home->client_gear, 5);
    EXPECT_FALSE(home->MoneyStats) << "gear alone makes no group";

    home->UpdateMoney(12, 3400);
    ASSERT_TRUE(home->MoneyStats);
    GameObject* group = home->goMoney.get();
    EXPECT_EQ(group->name, "StatusGroup" + std::to_string(group->GetInstanceID()));
    EXPECT_EQ(home->MoneyStats->HardTextValue->text, "12");
    EXPECT_EQ(home->MoneyStats->SoftTextValue->text, "3400");
    home->UpdateMoney(13, 3500);
    EXPECT_EQ(home->goMoney.get(), group) << "made once";
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(group->GetComponent<engine::RectTransform>()->anchoredPosition.x, -24.0f);

    // Gear only: the gear row, and the totals are not redrawn.
    home->MoneyStats->HardTextValue->text = "h";
    home->MoneyStats->SoftTextValue->text = "s";
    home->UpdateMoneyInc(0, 0, 5);
    EXPECT_EQ(home->client_gear, 10);
    EXPECT_EQ(home->MoneyStats->HardTextValue->text, "h");
    EXPECT_EQ(home->MoneyStats->SoftTextValue->text, "s");
    ASSERT_TRUE(home->MoneyStats->goGear);
    EXPECT_EQ(home->MoneyStats->goGear->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(home->MoneyStats->tGearCount->text, "10");
    EXPECT_NE(home->MoneyStats->tGearCount.get(), home->MoneyStats->SoftTextValue.get());
    home->UpdateMoneyInc(1, 0, 0);
    EXPECT_EQ(home->MoneyStats->HardTextValue->text, "14");
    EXPECT_EQ(home->MoneyStats->SoftTextValue->text, "3500");
}

TEST_F(Home, NameBlockAndAvatar) {
    Start();
    auto* p = home->Playername.get();
    ASSERT_NE(p, nullptr);
    const Vector2 before = p->goRt->anchoredPosition;
    GUIHome::UpdatePlayerName("Guest", 0);
    EXPECT_EQ(p->tPlayerName->text, "Guest");
    EXPECT_EQ(p->tPlayerID->text, "");
    StepSeconds(0.3f);
    EXPECT_EQ(p->goRt->anchoredPosition, before) << "no slide without an id";

    GUIHome::UpdatePlayerName("Ann", 812);
    EXPECT_EQ(p->tPlayerID->text, "ID 812");
    EXPECT_EQ(p->goRt->anchoredPosition, Vector2(40, 100));
    StepSeconds(0.3f);
    EXPECT_EQ(p->goRt->anchoredPosition, Vector2(40, -24));

    Main::gid = 812;
    Prefs::SetInt("qvx_avatar_812", 2);
    GUIHome::UpdatePlayerAvatarDev();
    EXPECT_EQ(Main::avatar, 2);
    EXPECT_TRUE(p->AvatarRaw->texture);
    Prefs::DeleteKey("qvx_avatar_812");
    for (int i = 0; i < 20; ++i) {
        GUIHome::UpdatePlayerAvatarDev();
        EXPECT_TRUE(Main::avatar == 1 || Main::avatar == 2) << Main::avatar;
    }
    EXPECT_FALSE(Prefs::HasKey("qvx_avatar_812")) << "a random avatar is not stored";
}

TEST_F(Home, VersionLabelIsMadeOnce) {
    Start();
    ASSERT_TRUE(GUIHome::goDevInfo);
    const std::string first = GUIHome::version;
    EXPECT_EQ(first.rfind("GRIMSTAKE MOBILE [QVX] <color=orange>BETA</color> V", 0), 0u) << first;
    Main::lumo = true;
    GUIHome::SetActive(false);
    GUIHome::SetActive(true);
    Main::lumo = false;
    EXPECT_EQ(GUIHome::version, first);
    int labels = 0;
    for (Transform* t : Main::goCanvasMenu->transform()->children())
        labels += t->gameObject() == GUIHome::goDevInfo.get();
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(GUIHome::goDevInfo->GetComponent<engine::Text>()->text, first);
}

TEST_F(Home, PopupsWaitWhileHiddenAndStack) {
    Start();
    // Held back while hidden; shown with the screen, the soft total growing then.
    GUIHome::SetActive(false);
    home->client_soft = 100;
    GUIHome::SetNotification(0, 50, "", true);
    GUIHome::SetNotification(2, 7, "", false);  // not held back
    EXPECT_TRUE(Popups().empty());
    ASSERT_EQ(GUIHome::cnlist.size(), 1u);
    EXPECT_EQ(home->client_soft, 100);
    GUIHome::SetActive(true);
    EXPECT_TRUE(GUIHome::cnlist.empty());
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(ChildText(Popups()[0], "Text"), "50");
    EXPECT_TRUE(ChildShown(Popups()[0], "IconSoft"));
    EXPECT_EQ(home->client_soft, 150);
    EXPECT_EQ(home->MoneyStats->SoftTextValue->text, "150");

    // A master that keeps sending while the profile is hidden (a long match) grows the waiting
    // list only so far; the newest stay.
    GUIHome::SetActive(false);
    for (int i = 0; i < 5000; ++i) GUIHome::SetNotification(0, i, "", true);
    ASSERT_EQ(GUIHome::cnlist.size(), GUIHome::kMaxWaiting);
    EXPECT_EQ(GUIHome::cnlist.back().v, 4999);
    EXPECT_EQ(GUIHome::cnlist.front().v, 5000 - static_cast<int>(GUIHome::kMaxWaiting));
    GUIHome::cnlist.clear();
    GUIHome::SetActive(true);

    // Hidden twice before a show: dropped.
    GUIHome::SetActive(false);
    GUIHome::SetNotification(0, 50, "", true);
    GUIHome::SetActive(false);
    GUIHome::SetActive(true);
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_EQ(home->client_soft, 150);

    // A text shows at once even while hidden.
    GUIHome::SetActive(false);
    GUIHome::SetNotification(255, 0, "SERVER IS FULL", true);
    EXPECT_TRUE(GUIHome::cnlist.empty());
    ASSERT_EQ(Popups().size(), 2u);
    GameObject* info = Popups()[1];
    EXPECT_EQ(ChildText(info, "TextInfo"), "SERVER IS FULL");
    EXPECT_TRUE(ChildShown(info, "IconInfo"));
    EXPECT_FALSE(ChildShown(info, "IconReward"));
    EXPECT_FALSE(ChildShown(info, "Text"));
    EXPECT_FALSE(ChildShown(info, "Bonus"));

    // Eight places: the ninth is dropped. Each rests 90 higher than the one before.
    GUIHome::SetActive(true);
    for (int i = 0; i < 9; ++i) GUIHome::SetNotification(255, 0, "n", false);
    EXPECT_EQ(Popups().size(), 8u);
    StepSeconds(0.6f);
    std::vector<float> ys;
    for (auto& slot : home->npopup_arr)
        ys.push_back(slot->GetComponent<engine::RectTransform>()->anchoredPosition.y);
    EXPECT_EQ(ys, (std::vector<float>{330, 240, 150, 60, -30, -120, -210, -300}));
    // They go after 10.2 s and their places are free again.
    StepSeconds(10.0f);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(Home, NewPopupTakesTheLastFreePlace) {
    Start();
    Ref<GameObject> a = GameObject::Create("a"), b = GameObject::Create("b");
    home->npopup_arr[0] = a;
    home->npopup_arr[1] = b;
    GUIHome::SetNotification(2, 5, "", false);
    ASSERT_TRUE(home->npopup_arr[7]);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(home->npopup_arr[7]->GetComponent<engine::RectTransform>()->anchoredPosition.y, -120.0f);
    EXPECT_EQ(ChildText(home->npopup_arr[7].get(), "TextInfo"), "VIEW REWARD");
}

TEST_F(Home, BadgeIsMadeOnceAndOnlyWithTheMenuCanvasUp) {
    ASSERT_TRUE(LoadScene("start"));
    // Before the first frame the menu canvas is not up yet: a status then is dropped.
    const bool up = Main::goCanvasMenu->activeInHierarchy();
    Main::goCanvasMenu->SetActive(false);
    GUIHome::SetMasterStatus(0, "early");
    EXPECT_FALSE(GUIHome::goMasterStatus);
    Main::goCanvasMenu->SetActive(up);
    Step();
    ASSERT_TRUE(GUIHome::goMasterStatus);
    GameObject* badge = GUIHome::goMasterStatus.get();
    home = GUIHome::cs;
    // Status 1 before a login with an account makes no info button.
    GUIHome::SetMasterStatus(1, "NET_OK");
    EXPECT_FALSE(home->InfoButton);
    Main::gid = 9;
    GUIHome::SetMasterStatus(1, "NET_OK");
    ASSERT_TRUE(home->InfoButton);
    UIHomeInfoButton* info = home->InfoButton.get();
    GUIHome::SetMasterStatus(1, "NET_OK");
    EXPECT_EQ(home->InfoButton.get(), info);
    EXPECT_EQ(GUIHome::goMasterStatus.get(), badge);
    int badges = 0;
    for (Transform* t : Main::goCanvasMenu->transform()->children())
        badges += t->gameObject()->GetComponent<UIMasterStatus>() != nullptr;
    EXPECT_EQ(badges, 1);

    // The info menu opens on the account entry only; logout forgets the login and says so.
    Step();
    PastSplash();
    Click(info->goButton->gameObject());
    EXPECT_TRUE(info->goAccount->activeSelf());
    EXPECT_FALSE(info->goLogout->activeSelf());
    Prefs::SetString("qvx_auth_id", "9");
    ASSERT_TRUE(engine::KeyStore::SetProtectedString("qvx_auth_key", "k"));
    Main::gamekey = "k";
    info->Logout();
    EXPECT_FALSE(info->goAccount->activeSelf());
    EXPECT_FALSE(Prefs::HasKey("qvx_auth_id"));
    EXPECT_FALSE(Prefs::HasKey("qvx_auth_key"));
    EXPECT_EQ(Main::gid, 9) << "the identity stays until restart";
    EXPECT_EQ(Main::gamekey, "k");
    ASSERT_FALSE(Popups().empty());
    EXPECT_EQ(ChildText(Popups().back(), "TextInfo"), "PLEASE RESTART GAME FOR NEW AUTHORIZATION");
}

TEST_F(Home, VoxelKindBlocksTheLoginButton) {
    Controll::voxelplayer = true;
    Start();
    EXPECT_TRUE(GUIHome::stopauth);
    ASSERT_TRUE(home->auth);
    engine::PlatformSignIn::SetToken(std::string("tok"));
    PastSplash();
    Click(home->auth->goButton->gameObject());
    EXPECT_FALSE(Consoled("start auth"));
    EXPECT_TRUE(home->auth->goBaseLock->activeSelf());
}

TEST_F(Home, LoginFromTheCacheNeedsBothKeys) {
    Start();
    auto authenticated = [] {
        const auto& calls = engine::PlatformSignIn::Calls();
        return std::count(calls.begin(), calls.end(), "Authenticate");
    };
    // One key alone: no cached login; the button goes to the platform sign-in.
    Prefs::SetString("qvx_auth_id", "77");
    GUIHome::StartAuth();
    EXPECT_FALSE(Consoled("auth from store"));
    EXPECT_EQ(authenticated(), 1);
    EXPECT_TRUE(home->auth);

    // Both: the stored values, and the panel goes at once.
    ASSERT_TRUE(engine::KeyStore::SetProtectedString("qvx_auth_key", "cached-key-41c2"));
    GUIHome::StartAuth();
    EXPECT_TRUE(Consoled("auth from store"));
    EXPECT_EQ(authenticated(), 1);
    EXPECT_EQ(Main::gameid, "77");
    EXPECT_EQ(Main::gamekey, "cached-key-41c2");
    Step();
    EXPECT_FALSE(home->auth);

    // After a login with an account the button does nothing.
    Console::loglist.clear();
    GUIHome::stopauth = true;
    GUIHome::StartAuth();
    EXPECT_FALSE(Consoled("start auth"));
}

TEST(GUIHomeToken, DeviceLoginToken) {
    const std::string a = GUIHome::DeviceKey();
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{32}\\.[0-9]+"))) << a;
    const std::string b = GUIHome::DeviceKey();
    EXPECT_EQ(a.substr(0, 33), b.substr(0, 33)) << "only the seconds may differ";
}

namespace {

class HomeMaster : public Home {
protected:
    std::optional<std::vector<uint8_t>> NextFrame(ScriptedTcpPeer& peer, int ms = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            Step(1, 0.0f);
            if (auto f = peer.ReceiveFrame(5)) return f;
        }
        return std::nullopt;
    }
    // The next frame of that id, skipping others; its payload after the marker and id.
    std::optional<std::vector<uint8_t>> Expect(ScriptedTcpPeer& peer, int id, int ms = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline)
            if (auto f = NextFrame(peer, 100))
                if ((*f)[1] == id) return f;
        return std::nullopt;
    }
    void Send(
        ScriptedTcpPeer& peer, uint8_t id, const std::function<void()>& payload = [] {}) {
        NET::BEGIN_WRITE(MasterClient::kMarker, id);
        payload();
        NET::END_WRITE();
        auto data = NET::WRITE_DATA();
        ASSERT_TRUE(peer.Send(std::span<const uint8_t>(data.data(), static_cast<size_t>(NET::WRITE_LEN()))));
    }
    bool Until(const std::function<bool()>& done, int ms = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < deadline) Step(1, 0.0f);
        return done();
    }
    static bool Contains(const std::vector<uint8_t>& f, std::string_view s) {
        return std::search(f.begin(), f.end(), s.begin(), s.end()) != f.end();
    }
};

}  // namespace

// A fresh client (no cached login) signs in through the platform, gets its account from the master,
// shows it on the home screen and quick-plays onto the listed game server.
TEST_F(HomeMaster, FreshClientLogsInShowsTheProfileAndQuickPlays) {
    const bool pictures = StartPictureEngine(1280, 720);
    ScriptedTcpPeer master;
    ScriptedTcpPeer game;
    engine::Settings::Set(MasterClient::kHostSetting, "127.0.0.1:" + std::to_string(master.Port()));
    engine::PlatformSignIn::SetToken(std::string("platform-token-5a"));
    Start();
    StepSeconds(0.15f);
    ASSERT_TRUE(master.Accept());
    ASSERT_TRUE(Expect(master, 100));
    Send(master, 100);
    ASSERT_TRUE(Expect(master, 0));
    // Nothing cached: the connect driver starts no login, the panel's button does.
    StepSeconds(4.0f, 0.05f);
    ASSERT_TRUE(home->auth);
    EXPECT_FALSE(Consoled("auth from store"));
    Click(home->auth->goButton->gameObject());
    EXPECT_TRUE(Consoled("start auth"));
    EXPECT_TRUE(home->auth->goBaseWait->activeSelf());
    EXPECT_FALSE(home->auth->goBaseLock->activeSelf());
    auto signin = Expect(master, 202);
    ASSERT_TRUE(signin);
    EXPECT_TRUE(Contains(*signin, "platform-token-5a"));

    Send(master, 202, [] {
        NET::WRITE_STRING("812");
        NET::WRITE_STRING("issued-key-77");
    });
    auto login = Expect(master, 6);
    ASSERT_TRUE(login);
    EXPECT_TRUE(Contains(*login, "issued-key-77"));
    EXPECT_TRUE(engine::KeyStore::IsProtected(Prefs::GetString("qvx_auth_key"))) << "sealed at rest";
    EXPECT_FALSE(Logged("issued-key-77")) << "never logged";
    StepSeconds(0.2f, 0.05f);
    EXPECT_FALSE(home->auth) << "the panel goes 0.1 s after the answer";

    Send(master, 0, [] {
        NET::WRITE_BYTE(0);
        NET::WRITE_LONG(812);
        NET::WRITE_STRING("Ann");
        NET::WRITE_STRING("sig");
    });
    Send(master, 3, [] {
        NET::WRITE_BYTE(255);
        for (int v : {1200, 300, 200, 40, 9, 777}) NET::WRITE_LONG(v);
        NET::WRITE_BYTE(12);
        NET::WRITE_STRING("h4sh");
    });
    Send(master, 7, [] {
        NET::WRITE_LONG(25);
        NET::WRITE_LONG(14000);
    });
    Send(master, 27, [] {
        NET::WRITE_SHORT(4021);
        NET::WRITE_SHORT(0);
    });
    ASSERT_TRUE(Until([this] { return home->MoneyStats && GUIHome::playercount == 4021; }));
    EXPECT_TRUE(GUIHome::stopauth);
    EXPECT_EQ(home->Playername->tPlayerName->text, "Ann");
    EXPECT_EQ(home->Playername->tPlayerID->text, "ID 812");
    EXPECT_EQ(home->Playername->tLVLValueInt->text, "12");
    EXPECT_EQ(home->tKD->text, "1.50");
    EXPECT_EQ(home->tKDRate->text, "SKILLED");
    EXPECT_EQ(home->MoneyStats->SoftTextValue->text, "14000");
    EXPECT_EQ(home->MoneyStats->HardTextValue->text, "25");
    EXPECT_TRUE(home->InfoButton) << "status 1 after a login with an account";

    // A kind-1 notification asks for the full statistics once per pop-up shown, not while waiting.
    while (NextFrame(master, 300)) {
    }  // the login answer's own requests
    GUIHome::SetActive(false);
    GUIHome::SetNotification(1, 30, "", true);
    EXPECT_FALSE(Expect(master, 16, 300));
    GUIHome::SetActive(true);
    EXPECT_TRUE(Expect(master, 16));

    // The gear coins get a row of their own beside the two currencies, clear of both.
    Send(master, 39, [] { NET::WRITE_LONG(37); });
    ASSERT_TRUE(Until([this] { return home->MoneyStats->goGear; }));
    StepSeconds(1.0f);
    EXPECT_EQ(home->MoneyStats->tGearCount->text, "37");
    auto rectOf = [](GameObject* go) { return go->GetComponent<engine::RectTransform>()->WorldRect(); };
    const engine::Rect gear = rectOf(home->MoneyStats->goGear.get());
    for (GameObject* row : {home->MoneyStats->SoftRt->gameObject(), home->MoneyStats->HardGo.get()}) {
        const engine::Rect r = rectOf(row);
        EXPECT_TRUE(gear.xMax() <= r.xMin() || gear.xMin() >= r.xMax()) << row->name << " under the gear row";
    }
    if (pictures) {
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, "menu_home.png");
        // The rows' figures read on their backings.
        for (GameObject* row : {home->MoneyStats->goGear.get(), home->MoneyStats->SoftRt->gameObject()}) {
            const engine::Rect r = rectOf(row->transform()->Find("Text_Value")->gameObject());
            const engine::Rect gui(r.x, static_cast<float>(shot->height()) - r.yMax(), r.width, r.height);
            const auto l = testsupport::MeasureText(*shot, gui);
            EXPECT_GE(l.ratio(), 3.0) << row->name << ": text " << l.text << " on " << l.backing;
        }
    }

    // The master names its regions and one extra mode, zombie deathmatch; the play screen shows
    // them, the mode's tile under its name.
    Send(master, 35, [] {
        NET::WRITE_LONG(3);
        NET::WRITE_STRING("EU|US");
    });
    Send(master, 43, [] {
        NET::WRITE_BYTE(6);
        NET::WRITE_STRING("zdm");
        NET::WRITE_BYTE(4);
    });
    ASSERT_TRUE(Until([] { return GUIPlay::cs && GUIPlay::cs->gamemodelist.size() == 1; }));

    // Quick play: the play screen, then a server of mode 0 from the list that just ended.
    home->QuickPlay();
    EXPECT_TRUE(home->inQuickPlay);
    const int port = game.Port();
    Send(master, 41, [port] {
        NET::WRITE_BYTE(1);
        NET::WRITE_BYTE(1);
        for (int o : {127, 0, 0, 1}) NET::WRITE_BYTE(o);
        NET::WRITE_BYTE(port >> 8);
        NET::WRITE_BYTE(port & 0xff);
        NET::WRITE_BYTE(0);  // mode
        NET::WRITE_BYTE(1);  // status
        NET::WRITE_BYTE(3);  // players
        NET::WRITE_BYTE(10);
        NET::WRITE_BYTE(0);  // region
        NET::WRITE_BYTE(3);  // server mode
        NET::WRITE_BYTE(1);  // password
        NET::WRITE_STRING("OFFICIAL");
        NET::WRITE_STRING("map_a");
        NET::WRITE_BYTE(1);  // visible
        NET::WRITE_BYTE(0);  // premium only
        NET::WRITE_LONG(0);
    });
    Send(master, 41, [] { NET::WRITE_BYTE(2); });
    ASSERT_TRUE(Until([this] { return !home->inQuickPlay; }));
    EXPECT_TRUE(game.Accept());
    EXPECT_EQ(GUIPlay::sLog.rfind("SERVERS: 1\nCONNECTING TO #", 0), 0u) << GUIPlay::sLog;
    ASSERT_TRUE(GUIPlay::cs->gamemodelist[0].tMode);
    EXPECT_EQ(GUIPlay::cs->gamemodelist[0].tMode->text, Lang::GetString("GAME_MODE6"));
    EXPECT_NE(GUIPlay::cs->gamemodelist[0].tMode->text, "GAME_MODE6") << "the language has its name";
    GameObject* region = GameObject::Find("CanvasMenu/Play/Header/Region/Text", true);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->GetComponent<engine::Text>()->text, "EU");
    StepSeconds(1.0f);
    if (pictures) {
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, "menu_play.png");
    }
}
