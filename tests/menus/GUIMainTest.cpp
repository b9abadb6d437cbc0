// The main menu's shell on the start scene: what its first frame shows, the splash's timetable, tab
// switching, the pause menu's switches, the way back from a match and what it clears, the
// end-of-match timeline, the offline start, the backdrop strip and the device model sent.
#include <gtest/gtest.h>

#include "combat/DeathCam.h"
#include "core/Console.h"
#include "core/GUIM.h"
#include "core/Game.h"
#include "core/Main.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/HUD.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDWeapon.h"
#include "hud/MatchScreens.h"
#include "inventory/GUIInv.h"
#include "match/CEntities.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/SV.h"
#include "menus/GUIChangeAvatar.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/GUIPlay.h"
#include "menus/MusicPlayer.h"
#include "menus/UIHomeWidgets.h"
#include "net/Client.h"
#include "social/AdsMediation.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/HudNotices.h"
#include "tests/support/Pixels.h"
#include "world/Map.h"

TEST(GUIMain, DeviceModelKeepsLettersDigitsUnderscoreAndBlank) {
    struct Case {
        const char* model;
        const char* sent;
    };
    for (auto c : std::vector<Case>{{"Pixel 7 Pro", "Pixel 7 Pro"},
                                    {"SM-G991B/DS", "SM_G991B_DS"},
                                    {"Xiaomi (Redmi_9)", "Xiaomi _Redmi_9_"},
                                    {"Телефон 2", "_______ 2"},
                                    {"Pixel-7 (x)/ü", "Pixel_7 _x___"},
                                    {"", ""}})
        EXPECT_EQ(GUIMain::CleanModel(c.model), c.sent) << c.model;
}

namespace {

class MenuShell : public testsupport::EngineFixture {
protected:
    // The start scene up to the end of its first frame; the menu camera's aspect is set before.
    void Start(float aspect = 0) {
        ASSERT_TRUE(LoadScene("start"));
        if (aspect > 0 && Main::camMenuCamera) Main::camMenuCamera->SetAspect(aspect);
        Step();
        ASSERT_NE(GUIMain::cs, nullptr);
    }
    // Past the splash and the start sequence (the music player comes at 4.1 s).
    void StartPastSplash() {
        Start();
        StepSeconds(4.5f);
    }
    static float Alpha(const Ref<GameObject>& go) { return go->GetComponent<engine::Graphic>()->color.a; }
};

}  // namespace

TEST_F(MenuShell, FirstFrameShowsTheMenuWithItsTabsAndTheSplash) {
    Start();
    GUIMain* m = GUIMain::cs;
    EXPECT_TRUE(GUIMain::show);
    EXPECT_TRUE(GUIHome::show);
    EXPECT_TRUE(Main::goCanvasMenu->activeSelf());
    EXPECT_TRUE(m->goMenuPanel->activeSelf());
    EXPECT_FALSE(Main::goCanvas->activeSelf());
    EXPECT_FALSE(GUIMain::goIngame->activeSelf());
    EXPECT_FALSE(Main::goCanvasGDPR) << "the consent root is gone";
    EXPECT_TRUE(m->bLoading);
    EXPECT_FALSE(m->useGUILayout);
    EXPECT_FALSE(m->iPad);
    for (auto& tex : {m->tMenuBack, m->tButtonPlay, m->tButtonOptions, m->tButtonExit, m->tReturn})
        EXPECT_TRUE(tex);
    // The tabs slide in from x -144 to 144.
    for (auto& rt : m->rMenuNewGui) {
        ASSERT_TRUE(rt);
        EXPECT_LT(rt->anchoredPosition.x, 0);
    }
    StepSeconds(0.3f);
    for (auto& rt : m->rMenuNewGui) EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 144);
    // The master's badge came with the first status on the shown menu.
    ASSERT_TRUE(GUIHome::cs->srvStatsus);
    EXPECT_EQ(GUIHome::cs->srvStatsus->gameObject()->transform()->parent(), Main::goCanvasMenu->transform());
}

TEST_F(MenuShell, TabletBelowAspect135Only) {
    struct Case {
        float aspect;
        bool tablet;
    };
    for (auto c : {Case{1.34f, true}, Case{1.35f, false}, Case{16.0f / 9, false}}) {
        Start(c.aspect);
        EXPECT_EQ(GUIMain::cs->iPad, c.tablet) << c.aspect;
        EXPECT_FLOAT_EQ(GUIMain::cs->baseScale, c.tablet ? 0.7f : 1.0f) << c.aspect;
    }
}

TEST_F(MenuShell, SplashFollowsItsTimetableAndIsGoneAt4s) {
    Start();
    GUIMain* m = GUIMain::cs;
    auto& e = m->goLoadingElement;
    for (auto& go : e) ASSERT_TRUE(go);
    StepSeconds(1.3f);
    EXPECT_GT(Alpha(e[5]), 0) << "full_b fades in from 1.2 s";
    EXPECT_EQ(Alpha(e[6]), 0) << "full_p waits for 1.6 s";
    StepSeconds(1.1f);  // 2.4 s
    EXPECT_GT(Alpha(e[2]), 0.9f) << "b is in";
    EXPECT_LT(Alpha(e[5]), 0.1f) << "full_b is out";
    EXPECT_TRUE(e[1]->activeSelf());
    StepSeconds(0.7f);  // 3.1 s: the last second switches the flashes off
    for (int i : {1, 5, 6, 7}) EXPECT_FALSE(e[i]->activeSelf()) << i;
    EXPECT_TRUE(e[2]->activeSelf());
    ASSERT_TRUE(m->goLoading);
    StepSeconds(1.0f);  // 4.1 s
    EXPECT_FALSE(m->bLoading);
    EXPECT_FALSE(m->goLoading) << "the splash root is destroyed";
}

TEST_F(MenuShell, SelectMenuSwitchesTabsAndRefusesOthers) {
    StartPastSplash();
    GUIMain* m = GUIMain::cs;
    // Refused: nothing is hidden, not even the profile.
    for (int val : {7, -1}) {
        m->SelectMenu(val);
        EXPECT_TRUE(GUIHome::show) << val;
    }
    GUIPlay::inConnect = true;
    Click("CanvasMenu/Menu/Options");
    EXPECT_TRUE(GUIHome::show);
    EXPECT_FALSE(GUIOptions::show);
    GUIPlay::inConnect = false;

    // The tab buttons, as a player taps them.
    struct Case {
        const char* tab;
        const bool* shown;
    };
    for (auto c : {Case{"Play", &GUIPlay::show}, Case{"Inventory", &GUIInv::show},
                   Case{"Options", &GUIOptions::show}, Case{"Profile", &GUIHome::show}}) {
        GUIMain::devmenu = true;
        Click(std::string("CanvasMenu/Menu/") + c.tab);
        EXPECT_TRUE(*c.shown) << c.tab;
        for (const bool* other : {&GUIPlay::show, &GUIInv::show, &GUIOptions::show, &GUIHome::show}) {
            if (other != c.shown) {
                EXPECT_FALSE(*other) << c.tab;
            }
        }
        EXPECT_FALSE(GUIMain::devmenu) << "every switch disarms the console button";
        EXPECT_TRUE(Main::goEventSystem->activeSelf()) << "the screen shown last keeps the pointer input on";
    }
    // The play tab covers the menu world with the full backdrop; the profile gives the strip back.
    auto* image = GUIMain::goCanvasMenu_Image->GetComponent<engine::Image>();
    Click("CanvasMenu/Menu/Play");
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
    Click("CanvasMenu/Menu/Profile");
    EXPECT_LT(image->fillAmount, 1);
}

TEST_F(MenuShell, BackdropStripFill) {
    StartPastSplash();
    GUIMain* m = GUIMain::cs;
    auto* image = GUIMain::goCanvasMenu_Image->GetComponent<engine::Image>();
    struct Case {
        int w, h;
        float fill;
    };
    for (auto c : {Case{1280, 720, (2880.0f - 1280) / 2880 * 0.5f + 144.0f / 2880}, Case{2881, 720, 0},
                   Case{2880, 720, 144.0f / 2880}}) {
        engine::Screen::SetSize(c.w, c.h);
        m->SetFill();
        EXPECT_NEAR(image->fillAmount, c.fill, 1e-5f) << c.w;
    }
    Main::goCanvasGDPR = GameObject::Create("CanvasGDPR");
    m->SetFill();
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
}

TEST_F(MenuShell, PauseMenuSwitchesTheCanvases) {
    StartPastSplash();
    GUIMain::SetActive(false);
    ASSERT_TRUE(Main::goCanvas->activeSelf());
    GUIMain::SetActiveIngame(true);
    EXPECT_TRUE(GUIMain::showingame);
    EXPECT_FLOAT_EQ(GUIMain::tshowingame, Time::time());
    EXPECT_FALSE(Main::goCanvas->activeSelf());
    EXPECT_FALSE(Main::goCanvasCrosshair->activeSelf());
    EXPECT_TRUE(Main::goCanvasMenu->activeSelf());
    EXPECT_TRUE(GUIMain::goIngame->activeSelf());
    EXPECT_FALSE(GUIMain::goCanvasMenu_Image->activeSelf());
    EXPECT_FALSE(GUIMain::cs->goMenuPanel->activeSelf());
    // The options over the pause menu keep the match visible and close with the menu canvas.
    GUIOptions::SetActive(true);
    EXPECT_TRUE(Main::goCanvasMenu->activeSelf());
    EXPECT_FALSE(GUIMain::goIngame->activeSelf());
    EXPECT_FLOAT_EQ(GUIMain::goCanvasMenu_Image->GetComponent<engine::Image>()->fillAmount, 0);
    GUIOptions::SetActive(false);
    EXPECT_FALSE(Main::goCanvasMenu->activeSelf());
    GUIMain::SetActiveIngame(false);
    EXPECT_TRUE(Main::goCanvas->activeSelf());
    EXPECT_FALSE(Main::goCanvasMenu->activeSelf());
    EXPECT_FALSE(GUIMain::goIngame->activeSelf());
    EXPECT_TRUE(GUIMain::goCanvasMenu_Image->activeSelf());
}

TEST_F(MenuShell, ChatToggleFlipsTheOption) {
    StartPastSplash();
    GUIMain* m = GUIMain::cs;
    auto* image = m->goChatButton->transform()->Find("Image")->gameObject()->GetComponent<engine::Graphic>();
    auto* dot =
        m->goChatButton->transform()->Find("Dot")->gameObject()->GetComponent<engine::RectTransform>();
    // The toggle is part of the pause menu.
    GUIMain::SetActive(false);
    GUIMain::SetActiveIngame(true);
    Click(m->goChatButton.get());
    StepSeconds(0.2f);
    EXPECT_EQ(GUIOptions::disable_chat, 1);
    EXPECT_EQ(image->color, Color(1, 0.45f, 0, 1));
    EXPECT_FLOAT_EQ(dot->anchoredPosition.x, -26);
    Click(m->goChatButton.get());
    StepSeconds(0.2f);
    EXPECT_EQ(GUIOptions::disable_chat, 0);
    EXPECT_FLOAT_EQ(dot->anchoredPosition.x, -58);
}

namespace {

// A match in full swing: players, a planted bomb with its marker, the HUD's pieces, the controls,
// the offline server, the pause menu and a theme.
struct MatchState {
    Ref<GameObject> bomb, marker;
    void Make() {
        PLH::Add(3, "enemy", 1, 0, 1, 0, 0);
        bomb = GameObject::Create("bomb");
        bomb->AddComponent<CEntBomb>();
        marker = GameObject::Create("bomb_marker");
        bomb->GetComponent<CEntBomb>()->goUI = marker;
        HUDIndicator::SetShield(5);
        HUDIndicator::SetDeathMsg(3, 3, 1, 5);
        HUDIndicator::SetChatMsg(3, 0, "gg");
        HUDIndicator::SetDefuse(0);
        HUDScore::SetActive(true);
        HUDScore::AddLoadingBar(10);
        HUDWeapon::Show(true);
        HUDWeapon::OnSelectorCreate(3);
        Controll::active = true;
        ControllTouch::active = true;
        Game::gamestate_ending = true;
        DeathCam::Mode = DeathCam::DeathCamMode::SpecCam;
        Game::theme = 1;
        GUITeam::SetActive(true);
        if (!SV::cs) Main::goCore->AddComponent<SV>();
        GUIMain::SetActive(false);
        GUIMain::SetActiveIngame(true);
    }
};

}  // namespace

TEST_F(MenuShell, ExitToMenuLeavesNothingOfTheMatch) {
    StartPastSplash();
    MatchState match;
    match.Make();
    ASSERT_TRUE(PLH::player[3]);
    ASSERT_EQ(testsupport::FeedRows().size(), 1u);
    ASSERT_EQ(testsupport::ChatLines().size(), 1u);
    ASSERT_EQ(testsupport::TimerRing(), "5 protect");
    ASSERT_EQ(testsupport::DefuseBar(), "running");
    GUIMain::ExitToMenu();
    Step();
    EXPECT_FALSE(PLH::player[3]);
    EXPECT_FALSE(match.bomb);
    EXPECT_FALSE(match.marker);
    EXPECT_EQ(testsupport::TimerRing(), "");
    EXPECT_TRUE(testsupport::FeedRows().empty());
    EXPECT_TRUE(testsupport::ChatLines().empty());
    EXPECT_EQ(testsupport::DefuseBar(), "hidden");
    EXPECT_FALSE(HUDScore::show);
    EXPECT_FALSE(HUDScore::goBar);
    EXPECT_FALSE(HUDWeapon::show);
    EXPECT_TRUE(!HUDWeapon::cs || !HUDWeapon::cs->bGenerated) << "the presets are forgotten";
    EXPECT_FALSE(Controll::active);
    EXPECT_FALSE(ControllTouch::active);
    EXPECT_FALSE(Game::gamestate_ending);
    EXPECT_EQ(Game::theme, 0);
    EXPECT_FALSE(GUITeam::show);
    EXPECT_FALSE(GUIMain::showingame);
    EXPECT_EQ(SV::cs, nullptr);
    EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::None);
    // Back in the menu, with the menu camera.
    EXPECT_TRUE(GUIMain::show);
    EXPECT_TRUE(GUIHome::show);
    EXPECT_TRUE(Main::goCanvasMenu->activeSelf());
    EXPECT_TRUE(Main::goEventSystem->activeSelf());
    EXPECT_TRUE(Main::goMenuCamera->activeSelf());
    EXPECT_FALSE(Main::goCanvas->activeSelf());
    // The match's map is unloaded before the menu world loads, so the menu world is what stays.
    StepSeconds(1.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, Game::menumap);
    EXPECT_EQ(Map::mapname, Game::menumap);
}

TEST_F(MenuShell, InterstitialOnlyEvery90sAndOnlyWhenSignedOut) {
    Start();
    auto* ads = Main::goCore->AddComponent<AdsMediation>();
    struct Step_ {
        float at;  // seconds after the first frame
        int gid;
        int interstitials;
    };
    float t0 = Time::time();
    for (auto s : {Step_{60, 0, 0}, Step_{91, 0, 1}, Step_{101, 0, 1}, Step_{200, 7, 1}, Step_{300, 0, 2}}) {
        StepSeconds(t0 + s.at - Time::time(), 0.25f);
        Main::gid = s.gid;
        GUIMain::ExitToMenu();
        EXPECT_EQ(ads->interstitials, s.interstitials) << s.at;
    }
}

TEST_F(MenuShell, GameEndTimeline) {
    struct Case {
        int winteam;
        bool tinted;
    };
    for (auto c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        StartPastSplash();
        ASSERT_NE(MusicPlayer::cs, nullptr);
        auto* cam = GameObject::Create("PlayerCamera");
        Controll::goCamera = cam;
        Color before = Main::camMenuCamera->backgroundColor;
        GUIMain::SetActive(false);
        Game::winteam = c.winteam;
        Controll::active = true;
        GUIMain::cs->DelayGameEnd(10);
        StepSeconds(0.4f);
        EXPECT_FALSE(cam->GetComponent<engine::AudioSource>()) << c.winteam;
        StepSeconds(0.2f);  // 0.6 s
        EXPECT_TRUE(cam->GetComponent<engine::AudioSource>()) << "the end music at 0.5 s";
        StepSeconds(5.8f);  // 6.4 s
        EXPECT_FALSE(HUDScore::show);
        StepSeconds(0.2f);  // 6.6 s
        EXPECT_TRUE(HUDScore::show);
        EXPECT_TRUE(HUDScore::goBar) << "the next-map bar";
        EXPECT_EQ(Main::camMenuCamera->backgroundColor,
                  c.tinted ? GameEnd::teamcolor[static_cast<size_t>(c.winteam)] : before)
            << c.winteam;
        StepSeconds(9.8f);  // 16.4 s
        EXPECT_TRUE(Controll::active);
        StepSeconds(0.2f);  // 16.6 s: cleared, the end-of-match menu world loads
        EXPECT_FALSE(Controll::active);
        EXPECT_EQ(Map::mapname, Game::menumap);
        GUIMain::ExitToMenu();
        Game::winteam = -1;
    }
}

TEST_F(MenuShell, LeavingStopsTheTimeline) {
    StartPastSplash();
    GUIMain::SetActive(false);
    GUIMain::cs->DelayGameEnd(10);
    StepSeconds(3);
    GUIMain::ExitToMenu();
    // A match started again after the exit: the stopped timeline clears nothing of it.
    GUIMain::SetActive(false);
    Controll::active = true;
    StepSeconds(15);
    EXPECT_FALSE(HUDScore::show);
    EXPECT_FALSE(HUDScore::goBar);
    EXPECT_TRUE(Controll::active);
}

TEST_F(MenuShell, TimelineEndsQuietlyWhenBackInTheMenu) {
    StartPastSplash();
    GUIMain::SetActive(false);
    GUIMain::cs->DelayGameEnd(10);
    StepSeconds(10);
    GUIMain::SetActive(true);  // the player came back by another way
    Controll::active = true;
    StepSeconds(7);
    EXPECT_TRUE(Controll::active) << "no GameClear after returning to the menu";
}

TEST_F(MenuShell, DevLoadMapStartsAnOfflineGame) {
    StartPastSplash();
    ASSERT_NE(HUD::cs, nullptr);
    HUD::SetScore(3, 4);
    GUIMain::DevLoadMap("yard");
    EXPECT_TRUE(Client::cs->offline);
    EXPECT_NE(SV::cs, nullptr);
    EXPECT_EQ(Map::mapname, "yard");
    EXPECT_EQ(testsupport::HudScores(), "0:0");
    EXPECT_EQ(testsupport::HudClock(), "00:00");
    ASSERT_EQ(HUD::cs->money.size(), 1u);
    EXPECT_TRUE(HUD::cs->money[0].active);
    EXPECT_EQ(HUD::cs->money[0].mt, 1);
    EXPECT_EQ(HUD::cs->money[0].ival, 16000);
    // A second start keeps the one offline server.
    SV* sv = SV::cs;
    GUIMain::DevLoadMap("yard");
    EXPECT_EQ(SV::cs, sv);
}

TEST_F(MenuShell, ErrorLineLasts10s) {
    StartPastSplash();
    GUIMain::SetActive(false);
    GUIMain::SetError("connect failed");
    EXPECT_EQ(GUIMain::cs->sError, "connect failed");
    StepSeconds(5);
    EXPECT_TRUE(GUIMain::showerror) << "not shown in a match, so still waiting";
    GUIMain::SetActive(true);
    StepSeconds(4);
    EXPECT_TRUE(GUIMain::showerror);
    StepSeconds(1.5f);
    EXPECT_FALSE(GUIMain::showerror);
}

namespace {

class MenuPicture : public MenuShell {
protected:
    void SetUp() override {
        MenuShell::SetUp();
        if (!StartPictureEngine(640, 360)) GTEST_SKIP() << "no OpenGL on this machine";
    }
    std::shared_ptr<engine::Texture2D> Capture(const std::string& file) {
        Step(2);
        auto shot = engine::Screenshot::CaptureScreen();
        if (shot) SavePng(*shot, file);
        return shot;
    }
    static bool White(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
};

}  // namespace

// At 640 x 360 the reference lengths are halved: the pause tiles' icons are 100 px squares at
// y 130, the first at x 140, the return slot is (0, 0, 72, 72).
TEST_F(MenuPicture, MenuAndPauseMenuAreDrawn) {
    StartPastSplash();
    auto menu = Capture("menu_main.png");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(White(testsupport::GuiPixel(*menu, 36, 24))) << "the profile tab's icon";
    auto strip = testsupport::GuiPixel(*menu, 150, 100);
    EXPECT_LT(strip.r + strip.g + strip.b, 0.6f) << "the backdrop strip behind the tabs";
    bool badge = false;
    for (float x = 86; x < 200 && !badge; ++x)
        for (float y = 340; y < 356 && !badge; ++y) badge = White(testsupport::GuiPixel(*menu, x, y));
    EXPECT_TRUE(badge) << "the badge's text at the bottom left";

    GUIMain::SetActive(false);
    GUIMain::SetActiveIngame(true);
    StepSeconds(0.3f);
    auto pause = Capture("menu_pause.png");
    const engine::Vector2 icons[3] = {{188, 180}, {320, 160}, {450, 180}};  // play, options ring, exit
    for (auto p : icons) EXPECT_TRUE(White(testsupport::GuiPixel(*pause, p.x, p.y))) << p.x;
    EXPECT_FALSE(White(testsupport::GuiPixel(*pause, 22, 36))) << "no return button";

    // With the options open only the return button is drawn; it closes both.
    GUIOptions::SetActive(true);
    auto options = Capture("menu_pause_options.png");
    EXPECT_TRUE(White(testsupport::GuiPixel(*options, 22, 36)));
    for (auto p : icons) EXPECT_FALSE(White(testsupport::GuiPixel(*options, p.x, p.y))) << p.x;
}

// The hidden developer spot at the bottom middle arms the console button only over the avatar
// dialog; the armed button at the top middle then opens the console.
TEST_F(MenuShell, HiddenSpotArmsTheConsoleButtonOnlyOverTheAvatarDialog) {
    StartPastSplash();
    Main::gid = 812;
    const float h = static_cast<float>(engine::Screen::height());
    auto tap = [&](const engine::Rect& r) {  // a rectangle of the GUI pass, y down
        const Vector2 at(r.x + r.width / 2, h - (r.y + r.height / 2));
        engine::Input::QueueMouseMove(at);
        engine::Input::QueueMouseDown(at);
        Step();
        engine::Input::QueueMouseUp(at);
        Step();
    };
    tap(GUIMain::cs->rDevMenu);
    EXPECT_FALSE(GUIMain::devmenu) << "the profile screen does not arm it";

    Click(GUIHome::cs->Playername->AvatarButton->gameObject());
    ASSERT_TRUE(GUIChangeAvatar::show);
    tap(GUIMain::cs->rDevMenu);
    EXPECT_TRUE(GUIMain::devmenu);
    EXPECT_FALSE(GUIChangeAvatar::show) << "every screen is hidden";
    EXPECT_FALSE(GUIHome::show);
    EXPECT_TRUE(Main::goEventSystem->activeSelf());

    const bool console = Console::isActive();
    tap(engine::Rect(static_cast<float>(engine::Screen::width()) / 2 - GUIM::YRES(50), 0, GUIM::YRES(100),
                     GUIM::YRES(100)));
    EXPECT_NE(Console::isActive(), console);
}

// An offline start shows the player alive on the top bar: the slot's place holds its team's
// picture, not the death mark.
TEST_F(MenuPicture, OfflineStartShowsThePlayerAliveOnTheTopBar) {
    StartPastSplash();
    GUIMain::DevLoadMap("yard");
    for (int i = 0; i < 600 && !(Controll::active && PLH::player[0]); ++i) Step();
    ASSERT_TRUE(PLH::player[0]);
    StepSeconds(0.5f);
    auto shot = Capture("hud_offline_start.png");
    ASSERT_TRUE(shot);
    HUD* hud = HUD::cs;
    const int team = PLH::player[0]->team;
    const auto& places = team == 0 ? hud->player_left : hud->player_right;
    ASSERT_TRUE(places[0]);
    EXPECT_TRUE(places[0]->sprite);
    EXPECT_NE(places[0]->sprite, hud->icon_death);
    // The team pictures are light blue or light orange figures; the death mark is a dark cross.
    const engine::Rect r = places[0]->ScreenRect();
    const auto light = testsupport::FindPixels(*shot, r, [](const Color& c) {
        return std::max({c.r, c.g, c.b}) > 0.8f && std::min({c.r, c.g, c.b}) > 0.35f;
    });
    EXPECT_GT(light.count, 10) << "the team picture is drawn in its place";
}

// The menu world looks the same before a match and after one: the match's lighting goes with it.
TEST_F(MenuPicture, MenuWorldKeepsItsLightingAfterAMatch) {
    StartPastSplash();
    Step(10);
    // The wall at the top right shows the menu world: clear of the profile's widgets and of the
    // avatar, whose clothes follow the team of the last match.
    const engine::Rect world(540, 10, 90, 110);
    auto before = Capture("menu_world_fresh.png");
    ASSERT_TRUE(before);
    const double fresh = testsupport::MedianLuminance(*before, world);

    GUIMain::DevLoadMap("yard");
    for (int i = 0; i < 600 && !Controll::active; ++i) Step();
    ASSERT_TRUE(Controll::active);
    StepSeconds(0.5f);
    GUIMain::ExitToMenu();
    for (int i = 0; i < 600 && (Map::isMenuLoading || Map::mapname != Game::menumap); ++i) Step();
    Step(10);
    auto after = Capture("menu_world_after_match.png");
    ASSERT_TRUE(after);
    const double back = testsupport::MedianLuminance(*after, world);
    EXPECT_NEAR(back, fresh, 0.05 * fresh + 0.002) << "fresh " << fresh << ", after a match " << back;
}
