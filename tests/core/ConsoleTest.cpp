// The console: splitting and numbers, the two parsers and the gate on typed lines, the log and
// history limits, the engine log levels it keeps, the give-weapon word and the input line's keys.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Console.h"
#include "core/GUIM.h"
#include "core/Items.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/TEX.h"
#include "core/WeaponSkin.h"
#include "devtools/GUIDevPlayerData.h"
#include "devtools/GUIDevSkinView.h"
#include "engine/gui/GUI.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "hud/HUDInv.h"
#include "inventory/GUIBuyMoney.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "menus/GUIHome.h"
#include "menus/GUIOptions.h"
#include "menus/GUIPlay.h"
#include "net/Client.h"
#include "net/DemoRec.h"
#include "tests/engine/GuiTestUtil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeWeaponModel.h"
#include "weapons_data/WSkin.h"

using engine::KeyCode;

namespace {

class ConsoleTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TEX::Init();
        Application::SetTargetFrameRate(60);
        go = GameObject::Create("Core");
        console = go->AddComponent<Console>();
        go->BroadcastMessage("LoadEnd");
    }
    void OpenGate() {
        Main::prime = 1;
        GUIHome::client_hard = 1000;
    }
    bool InLog(const std::string& line) const {
        return std::find(Console::loglist.begin(), Console::loglist.end(), line) != Console::loglist.end();
    }

    GameObject* go = nullptr;
    Console* console = nullptr;
};

TEST_F(ConsoleTest, SplitKeepsEmptyWordsAndNumbersParseStrictly) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Console::Split("fps_max 60"), (V{"fps_max", "60"}));
    EXPECT_EQ(Console::Split("fps_max  60"), (V{"fps_max", "", "60"}));
    EXPECT_EQ(Console::Split(" quit"), (V{"", "quit"}));
    EXPECT_EQ(Console::Split("log 1 "), (V{"log", "1", ""}));
    EXPECT_EQ(Console::Split(""), (V{""}));

    struct Case {
        const char* word;
        std::optional<int> value;
    };
    for (const Case& c : std::vector<Case>{{"60", 60},
                                           {"-3", -3},
                                           {"+4", 4},
                                           {"007", 7},
                                           {"2147483647", 2147483647},
                                           {"2147483648", std::nullopt},
                                           {"1x", std::nullopt},
                                           {"", std::nullopt},
                                           {"+", std::nullopt},
                                           {"++1", std::nullopt},
                                           {"1.5", std::nullopt},
                                           {"0x10", std::nullopt}})
        EXPECT_EQ(Console::ParseInt(c.word), c.value) << c.word;

    // A doubled space makes three words: neither parser takes it.
    Console::Command("fps_max  40");
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Words match case and all.
    Console::Command("FPS_MAX 40");
    EXPECT_EQ(Application::targetFrameRate(), 60);
    Console::Command("fps_max 40");
    EXPECT_EQ(Application::targetFrameRate(), 40);
}

TEST_F(ConsoleTest, SendAndEnterRunTheParsersInTheirOrderBehindTheGate) {
    struct Case {
        const char* line;
        bool enter;  // Enter key instead of the SEND button
        int prime, hard;
        int fps;     // target frame rate after
        int stored;  // lines in the history after
        int pref;    // "qvx_targetfps" after (-1: not written)
    };
    const Case cases[] = {
        {"fps_max 20", false, 1, 1000, 30, 1, 30},  // user parser handles it; the full one does not run
        {"fps_max 500", false, 1, 1000, 250, 1, 250},
        {"fps_max 500", true, 1, 1000, 250, 2, 250},  // full parser (500), then the user parser (250)
        {"fps_max 500", true, 0, 1000, 250, 1, 250},  // gate shut: only the user parser
        {"devmap dust", false, 0, 5000, 60, 1, -1},   // no premium
        {"devmap dust", false, 1, 999, 60, 1, -1},    // not enough hard currency
        {"devmap dust", false, 1, 1000, 60, 2, -1},   // both parsers saw it
        {"fps_max 1x", false, 1, 1000, 60, 2, -1},    // not a number: nothing happens in either
        {"log 1", true, 0, 0, 60, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.enter ? " (Enter)" : " (SEND)"));
        Console::ResetStatic();
        Prefs::DeleteAll();
        Application::SetTargetFrameRate(60);
        Main::prime = c.prime;
        GUIHome::client_hard = c.hard;
        console->command = c.line;
        if (c.enter)
            console->Enter();
        else
            console->Send();
        EXPECT_TRUE(console->command.empty());
        EXPECT_EQ(Application::targetFrameRate(), c.fps);
        EXPECT_EQ(static_cast<int>(Console::cmdlist.size()), c.stored);
        EXPECT_EQ(Prefs::GetInt("qvx_targetfps", -1), c.pref);
        EXPECT_EQ(InLog("WARNING: abuse of commands can lead to your account being blocked"), !c.enter);
    }
    // The script hook has no gate.
    Console::Command("log 1");
    EXPECT_TRUE(Log::active);
}

TEST_F(ConsoleTest, RconJoinsItsWordsWithoutATrailingSpace) {
    // "cmd" (sent to a scripted game server in ConsoleNetTest) ends every word with a space.
    EXPECT_EQ(Console::RconText({"rcon", "kick", "3"}), "kick 3");
    EXPECT_EQ(Console::CmdText({"cmd", "kick", "3"}), "kick 3 ");
    EXPECT_EQ(Console::RconText({"rcon", "a", "", "b"}), "a  b");
    // No master connection: nothing is sent and nothing fails.
    Console::Command("rcon");
    Console::Command("rcon kick 3");
    EXPECT_EQ(Console::cmdlist.size(), 2u);
}

TEST_F(ConsoleTest, LogAndHistoryAreBounded) {
    for (int i = 0; i < 101; ++i) Console::LogMessage("line " + std::to_string(i));
    ASSERT_EQ(Console::loglist.size(), 100u);
    EXPECT_EQ(Console::loglist.front(), "line 1");
    EXPECT_EQ(Console::loglist.back(), "line 100");

    for (int i = 0; i < 31; ++i) Console::LogStoreCmd("netstatus " + std::to_string(i));
    ASSERT_EQ(Console::cmdlist.size(), 30u);
    EXPECT_EQ(Console::cmdlist.front(), "netstatus 1");
    EXPECT_EQ(Console::loglist.size(), 100u);

    // HandleLog's three lines also keep the bound.
    Debug::LogError("boom");
    EXPECT_EQ(Console::loglist.size(), 100u);
    EXPECT_EQ(Console::loglist.back(), "");  // the (empty) stack trace comes last
}

TEST_F(ConsoleTest, EngineLogKeepsErrorsWarningsAndExceptionsOnly) {
    using engine::LogType;
    struct Case {
        LogType type;
        bool kept;
    };
    for (const Case& c :
         {Case{LogType::Log, false}, Case{LogType::Assert, false}, Case{LogType::Warning, true},
          Case{LogType::Error, true}, Case{LogType::Exception, true}}) {
        SCOPED_TRACE(engine::LogTypeName(c.type));
        Console::ResetStatic();
        Debug::Write(c.type, "something failed", "at Frame()");
        if (c.kept)
            EXPECT_EQ(Console::loglist, (std::deque<std::string>{"something failed", "", "at Frame()"}));
        else
            EXPECT_TRUE(Console::loglist.empty());
    }
    // Disabled, the console takes no more lines.
    console->SetEnabled(false);
    Console::ResetStatic();
    Debug::LogError("after");
    EXPECT_TRUE(Console::loglist.empty());
}

TEST_F(ConsoleTest, DemoRecordingFlagFallsBackToItsPreference) {
    Console::Command("demorec 1");
    EXPECT_TRUE(DemoRec::active);
    EXPECT_EQ(Prefs::GetInt("qv_demorec", -1), 1);
    EXPECT_EQ(Console::loglist.back(), "DEMOREC ENABLED");

    Prefs::SetInt("qv_demorec", 0);
    Console::Command("demorec");
    EXPECT_FALSE(DemoRec::active);
    EXPECT_EQ(Console::loglist.back(), "DEMOREC DISABLED");

    Prefs::SetInt("qv_demorec", 3);
    Console::Command("demorec 0 extra");  // three words: the stored value counts
    EXPECT_TRUE(DemoRec::active);
    Prefs::DeleteKey("qv_demorec");
    Console::Command("demorec");  // nothing stored reads as 0
    EXPECT_FALSE(DemoRec::active);

    Prefs::SetInt("qv_demorec", 1);
    Console::Command("demorec on");  // two words that are no number: nothing at all
    EXPECT_FALSE(DemoRec::active);
    EXPECT_EQ(Console::loglist.back(), "demorec on");

    Console::Command("demolimit -5");
    EXPECT_EQ(Prefs::GetInt("qv_demolimit", -1), 0);
    Console::Command("demolimit 12");
    EXPECT_EQ(Prefs::GetInt("qv_demolimit", -1), 12);
}

TEST_F(ConsoleTest, StatusWordsReportTheGameConnection) {
    Console::Command("netstatus");
    EXPECT_EQ(Console::loglist.back(), "NETWORK STATUS: False");
    auto* client = GameObject::Create("Client")->AddComponent<Client>();
    client->SetOffline();
    Console::Command("clientstatus");
    EXPECT_EQ(Console::loglist.back(), "client status: isConnected False isOffline True");
    // Ignored words and unknown words leave only the stored line.
    for (const char* word : {"sens 5", "day", "nosuchword", ""}) {
        const size_t before = Console::loglist.size();
        Console::Command(word);
        EXPECT_EQ(Console::loglist.size(), before + 1) << word;
    }
}

TEST_F(ConsoleTest, FrameRateMeterRunsOnlyWithTheStatisticsOption) {
    GUIOptions::d_stats = 0;
    Step(40, 1.0f / 50.0f);
    EXPECT_EQ(Console::fps, 0);
    GUIOptions::d_stats = 1;
    Step(1, 0.0f);  // a frame of no time counts for nothing
    Step(60, 1.0f / 50.0f);
    EXPECT_EQ(Console::fps, 50);
    Step(60, 1.0f / 25.0f);
    EXPECT_EQ(Console::fps, 25);
    GUIOptions::d_stats = 0;
}

TEST_F(ConsoleTest, DeveloperWordsAndTheNamesTheyPassOn) {
    // Panels go on the console's own object, once each; the money page only while the menu shows.
    Console::Command("plinfo");
    EXPECT_NE(go->GetComponent<GUIDevPlayerData>(), nullptr);
    Console::Command("skinview");
    Console::Command("skinview");
    EXPECT_EQ(go->GetComponents<GUIDevSkinView>().size(), 1u);
    Console::Command("buymoney");
    EXPECT_EQ(go->GetComponent<GUIBuyMoney>(), nullptr);
    Main::goCanvasMenu = Ref<GameObject>(GameObject::Create("CanvasMenu"));
    Console::Command("buymoney");
    Console::Command("buymoney");
    EXPECT_EQ(go->GetComponents<GUIBuyMoney>().size(), 1u);
    Main::goCanvasMenu = Ref<GameObject>();

    GUIOptions::r_bullethole = 1;
    Console::Command("r_bullethole");
    EXPECT_EQ(GUIOptions::r_bullethole, 0);
    EXPECT_EQ(Console::loglist.back(), "value: 0");

    ControllTouch::debug = false;
    Console::Command("debugjoy");
    EXPECT_TRUE(ControllTouch::debug);
    Log::SetActive(true);
    PLH::debug = GUIPlay::debug = true;
    Console::Command("preview");
    EXPECT_FALSE(ControllTouch::debug || PLH::debug || GUIPlay::debug || Log::active);

    // Names handed to loaders are plain names; anything with a path in it goes nowhere.
    EXPECT_TRUE(Console::IsPlainName("dust_2.v1"));
    for (const char* bad : {"", "../x", "a/b", "a\\b", "..", "x.."})
        EXPECT_FALSE(Console::IsPlainName(bad)) << bad;
    Console::Command("skin red");
    EXPECT_EQ(Console::loglist.back(), "cant load skin skins/red.png");
    Console::Command("skin ../red");
    EXPECT_EQ(Console::loglist.back(), "skin ../red");
}

// The give-weapon word, with a small catalogue: slot by weapon class, the default scope of the
// marked rifles, a saved scope, a saved skin, and the cases that give nothing.
class GiveWeaponTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        TEX::Init();                // the skin's missing picture shows as the grey texture
        Items::catoffset[4] = 100;  // first scope
        for (auto [id, cls] : std::vector<std::pair<int, int>>{
                 {1, 0}, {35, 3}, {51, 4}, {60, 6}, {61, 7}, {62, 8}, {63, 9}, {64, 12}}) {
            auto item = std::make_shared<GameClass::BaseItemInfo>(id, 0, "w" + std::to_string(id));
            item->subid = cls;
            item->pgo = testsupport::FakeWeaponModel();
            Items::iteminfo[static_cast<size_t>(id)] = item;
        }
        for (int id : {107, 106})
            Items::iteminfo[id] = std::make_shared<GameClass::BaseItemInfo>(id, 4, "scope");
        WSkin::skin.assign(10, nullptr);
        WSkin::skin[9] = std::make_shared<GameClass::WeaponSkin>(9, Items::iteminfo[60], "s", "nosuch", 0, 0);
        client = GameObject::Create("Client")->AddComponent<Client>();
        GameObject::Create("Shooter")->AddComponent<Shooter>();
        HUDInv::ClearWeapons();
    }
    // What the slots hold: "slot S item I uid U scope C skinned K" for the one filled slot.
    static std::string Given() {
        for (int i = 0; i < 6; ++i) {
            const auto& w = HUDInv::wpn[i];
            const auto& fw = Shooter::weapon[i];
            if (!w || !fw) continue;
            auto m = fw->mrWeapon ? fw->mrWeapon->material() : nullptr;
            return fmt::format("slot {} item {} uid {} scope {} skinned {}", i, w->info->id, w->uid,
                               fw->ait[3] ? fw->ait[3]->id : 0, m && m->mainTexture() ? 1 : 0);
        }
        return {};
    }
    Client* client = nullptr;
};

TEST_F(GiveWeaponTest, SlotsScopesAndSkins) {
    client->SetOffline();
    Main::gid = 42;
    Prefs::SetInt("qv_inv_35_3_42", 107);             // a saved scope wins over the default
    Prefs::SetInt("qvx_inv_weaponskin_wid60_42", 9);  // a saved skin
    struct Case {
        const char* line;
        std::string given;  // empty: nothing given
    };
    const Case cases[] = {
        {"tw 51", "slot 0 item 51 uid 777 scope 106 skinned 0"},
        {"tw 35", "slot 0 item 35 uid 777 scope 107 skinned 0"},
        {"tw 1", "slot 1 item 1 uid 777 scope 0 skinned 0"},
        {"tw 60", "slot 2 item 60 uid 777 scope 0 skinned 1"},
        {"tw 61", "slot 5 item 61 uid 777 scope 0 skinned 0"},
        {"tw 62", "slot 3 item 62 uid 777 scope 0 skinned 0"},
        {"tw 63", "slot 4 item 63 uid 777 scope 0 skinned 0"},
        {"tw 64", "slot 0 item 64 uid 777 scope 0 skinned 0"},  // unknown class
        {"tw 2", ""},                                           // no entry
        {"tw -1", ""},
        {"tw 256", ""},
        {"tw 99999999999", ""},
        {"tw", ""},
        {"tw 51 1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        HUDInv::ClearWeapons();
        Console::Command(c.line);
        EXPECT_EQ(Given(), c.given);
        // The slot given is the slot selected.
        if (!c.given.empty()) {
            ASSERT_NE(Shooter::cs, nullptr);
            EXPECT_TRUE(Shooter::cs->currhudweapon == HUDInv::wpn[c.given[5] - '0']);
        }
    }
}

TEST_F(GiveWeaponTest, NothingWhileOnline) {
    log.clear();
    Console::Command("tw 51");
    EXPECT_EQ(Given(), "");
    client->cl.reset();
    GameObject::DestroyImmediate(client->gameObject());
    Console::Command("tw 51");  // no game client at all
    EXPECT_EQ(Given(), "");
}

// The input line through the GUI pass: the toggle key, Enter, the history recall and the filter.
TEST_F(ConsoleTest, KeysOfTheInputLine) {
    EXPECT_EQ(Console::version, "QVX V" + Application::version());
    EXPECT_EQ(Console::cs, console);
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    EXPECT_EQ(console->rblack, engine::Rect(0, 0, w, h * 0.5f));
    EXPECT_FLOAT_EQ(console->rSend.x, w - GUIM::YRES(200));

    // One press and release of F10 shows, the next hides: the two handlers never undo each other.
    PressKey(KeyCode::F10);
    Step();
    ReleaseKey(KeyCode::F10);
    Step();
    EXPECT_TRUE(Console::show);
    console->command = "half typed";
    PressKey(KeyCode::F10);
    Step();
    EXPECT_TRUE(Console::show);
    ReleaseKey(KeyCode::F10);
    Step();
    EXPECT_FALSE(Console::show);
    EXPECT_TRUE(console->command.empty());
    Console::SetActive(true);

    // Accented letters, slashes and exclamation marks are dropped as they are typed.
    engine::Input::QueueText("ab/c!\xC3\xA9 1-2.3_x");
    Step();
    EXPECT_EQ(console->command, "abc 1-2.3_x");

    console->command = "fps_max 45";
    PressKey(KeyCode::Return);
    Step();
    ReleaseKey(KeyCode::Return);
    Step();
    EXPECT_EQ(Application::targetFrameRate(), 45);
    EXPECT_TRUE(console->command.empty());
    Console::LogStoreCmd("netstatus");

    // Up recalls from the newest back, stopping at the oldest; the next stored line ends the recall.
    const std::string expect[] = {"netstatus", "fps_max 45", "fps_max 45", "fps_max 45"};
    // History now: "fps_max 45" (user parser), "netstatus"; the gate was shut so the full parser
    // did not store the Enter line a second time.
    ASSERT_EQ(Console::cmdlist.size(), 2u);
    for (int i = 0; i < 3; ++i) {
        PressKey(KeyCode::UpArrow);
        Step();
        ReleaseKey(KeyCode::UpArrow);
        Step();
        EXPECT_EQ(console->command, expect[i]) << i;
    }
    EXPECT_EQ(Console::cmdoffset, 1);
    Console::LogStoreCmd("quit now");
    EXPECT_EQ(Console::cmdoffset, -1);
}

TEST_F(ConsoleTest, F10TogglesAndTypesNothingWhileAnotherFieldHasTheKeyboard) {
    // A chat line of another screen holds the keyboard, as when a player types in it.
    std::string chat;
    guitest::MakeHook("chat", [&] {
        engine::GUI::SetNextControlName("chat");
        engine::GUI::TextField(engine::Rect(10, 600, 300, 24), chat);
        if (!Console::show) engine::GUI::FocusControl("chat");
    });
    Step();
    for (bool shown : {true, false}) {
        PressKey(KeyCode::F10);
        Step();
        ReleaseKey(KeyCode::F10);
        Step();
        EXPECT_EQ(Console::show, shown);
        EXPECT_EQ(chat, "") << "the toggle key types nothing";
    }
}

// The back-quote belongs to the in-game menu: it neither shows nor hides the console, nor clears
// or types into its line.
TEST_F(ConsoleTest, BackQuoteLeavesTheConsoleAlone) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        Console::show = shown;
        console->command = "half";
        Step();
        PressKey(KeyCode::BackQuote);
        engine::Input::QueueText("`");
        Step();
        ReleaseKey(KeyCode::BackQuote);
        Step();
        EXPECT_EQ(Console::show, shown);
        EXPECT_EQ(console->command, "half");
    }
}

}  // namespace
