// The touch controls driven by scripted fingers on a 1280 x 720 screen (one reference unit is one
// pixel): the default layout and its stored copy, the weapon key's tap, drag and drop, the stick's
// dead zone and full value, which fingers turn the view, the buy menu and the in-game menu gating,
// the chat line's length and refusal counts, both drop paths, and the desktop keys (the in-game
// menu's Escape and back-quote among them) with the captured mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "combat/DeathCam.h"
#include "combat/Grenade.h"
#include "combat/ItemTools.h"
#include "combat/Shooter.h"
#include "core/AM.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/Console.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "hud/MatchScreens.h"
#include "match/CEntities.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/SmoothedMouseLook.h"
#include "menus/GUIMain.h"
#include "net/Client.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeWeaponModel.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/ScriptedTcpPeer.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchScreenKeyboard;
using testsupport::EngineFixture;
using CT = ControllTouch;

namespace {

constexpr float kH = 720.0f;

// Finger positions are given with the top-left origin the controls use.
void Down(int f, float x, float y) {
    Input::QueueTouchBegin(f, Vector2(x, kH - y));
}
void Move(int f, float x, float y) {
    Input::QueueTouchMove(f, Vector2(x, kH - y));
}
void Up(int f, float x, float y) {
    Input::QueueTouchEnd(f, Vector2(x, kH - y));
}

class Touches : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* go = GameObject::Create("Controls");
        controls = go->AddComponent<ControllTouch>();
        Step();
    }
    // A held weapon in slot 0 and the weapon controller.
    Shooter* Arm() {
        Shooter* sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        HUDInv::wpn[0] = testsupport::FakeCarriedWeapon(0);
        sh->currhudweapon = HUDInv::wpn[0];
        return sh;
    }
    // A finger that goes down, moves to (x1, y1) and lifts there; the key lets go a frame later.
    void Drag(int f, Vector2 from, Vector2 to) {
        Down(f, from.x, from.y);
        Step();
        Move(f, to.x, to.y);
        Step();
        Up(f, to.x, to.y);
        Step(2);
    }
    ControllTouch* controls = nullptr;
};

TEST_F(Touches, FirstLaunchHasTheDefaultTableAndItsRectangles) {
    const auto& k = CT::fKey;
    ASSERT_EQ(k.size(), 12u);
    ASSERT_EQ(CT::fBar.size(), 3u);
    struct Row {
        int idx;
        const char* name;
        int x, y, w, h, size, alpha, style, back, anchor;
        engine::Rect r;
    };
    const Row rows[] = {
        {0, "ATTACK", 0, 0, -1, 200, -1, -1, -1, -1, 9, {0, 0, 640, 200}},
        {1, "MOVE", 192, 556, 160, 160, 100, -1, -1, -1, 17, {0, 200, 640, 430}},
        {2, "LOOK", 1, 1, 1, 1, -1, -1, -1, -1, 0, {640, 0, 640, 720}},
        {3, "MENU", 0, 660, 50, 60, -1, -1, 0, 50, 7, {0, 660, 50, 60}},
        {4, "ATTACK2", 282, 498, 132, 132, 100, 50, -1, -1, 1, {998, 498, 132, 132}},
        {6, "JUMP", 136, 569, 132, 132, 100, 50, -1, -1, 1, {1144, 569, 132, 132}},
        {7, "WEAPON", 240, 50, 240, 120, 100, 100, 0, 0, 1, {1040, 50, 240, 120}},
        {9, "CHAT", 260, 660, 80, 60, -1, -1, 0, 50, 7, {260, 660, 80, 60}},
        {10, "BUYMENU", 1, 1, 100, 100, -1, -1, -1, -1, 1, {1180, 260, 100, 100}},
        {11, "DROP", 610, 520, 120, 120, 100, 50, -1, -1, 1, {670, 520, 120, 120}},
    };
    for (const Row& r : rows) {
        const auto& b = k[static_cast<size_t>(r.idx)];
        EXPECT_EQ(b.keyname, r.name);
        EXPECT_EQ(std::vector<int>({b.x, b.y, b.w, b.h, b.size, b.alpha, b.style, b.back, b.anchor}),
                  std::vector<int>({r.x, r.y, r.w, r.h, r.size, r.alpha, r.style, r.back, r.anchor}))
            << r.name;
        EXPECT_EQ(b.r, r.r) << r.name;
        EXPECT_EQ(b.fid, -1);
    }
    EXPECT_EQ(CT::fBar[2].keyname, "ChatZone");
    EXPECT_TRUE(CT::fBar[0].bar && CT::fBar[1].bar && CT::fBar[2].bar);
    EXPECT_EQ(CT::vMoveCenter, Vector2(192, 556));
    EXPECT_EQ(CT::rChatSelect, engine::Rect(260, 570, 80, 60));
}

TEST_F(Touches, SavedLayoutComesBackWithoutTheUnstoredKeysOrMinusOne) {
    auto& k = CT::fKey;
    k[CT::ATTACK].h = 260;
    k[CT::JUMP].x = 300;
    k[CT::JUMP].size = 75;
    k[CT::LOOK].x = 99;
    k[CT::DROP].y = 99;
    k[CT::BUYMENU].w = 99;
    CT::fBar[2].y = -300;
    CT::Save();
    EXPECT_EQ(Prefs::GetInt("qvx_c_JUMP_size", 0), 75);
    EXPECT_EQ(Prefs::GetInt("qvx_c_ATTACK_h", 0), 260);
    for (const char* gone : {"qvx_c_ATTACK_x", "qvx_c_ATTACK_w", "qvx_c_MOVE_alpha", "qvx_c_LOOK_x",
                             "qvx_c_DROP_y", "qvx_c_BUYMENU_w", "qvx_c_JUMP_style", "qvx_c_ChatZone_alpha"})
        EXPECT_FALSE(Prefs::HasKey(gone)) << gone;
    for (const auto& b : k)
        for (const char* f : {"_x", "_y", "_w", "_h", "_size", "_alpha", "_style", "_back"}) {
            std::string key = "qvx_c_" + b.keyname + f;
            if (Prefs::HasKey(key)) {
                EXPECT_NE(Prefs::GetInt(key, 0), -1) << key;
            }
        }

    // The next start: defaults first, then the stored layout.
    CT::InitSize();
    EXPECT_EQ(k[CT::JUMP].x, 136);
    CT::Load();
    CT::OnResizeButtons();
    EXPECT_EQ(k[CT::ATTACK].h, 260);
    EXPECT_EQ(k[CT::ATTACK].w, -1);
    EXPECT_EQ(k[CT::JUMP].x, 300);
    EXPECT_EQ(k[CT::JUMP].size, 75);
    EXPECT_EQ(k[CT::JUMP].alpha, 50);
    EXPECT_EQ(k[CT::LOOK].x, 1);
    EXPECT_EQ(k[CT::DROP].y, 520);
    EXPECT_EQ(k[CT::BUYMENU].w, 100);
    EXPECT_EQ(CT::fBar[2].y, -300);
    EXPECT_EQ(k[CT::ATTACK].r.height, 260);
}

TEST_F(Touches, RuntimeKeyIsStoredAndRaisesItsEvents) {
    int presses = 0, releases = 0;
    CT::AddButtonRuntime(
        12, "BLOCK", 260, 300, 120, 120, 100, 50, -1, -1, 1, [&] { ++presses; }, [&] { ++releases; });
    CT::AddButtonRuntime(5, "NOPE", 0, 0, 1, 1, -1, -1, -1, -1, 0, {}, {});  // a fixed key's place
    EXPECT_EQ(CT::fKey[CT::ZOOM].keyname, "ZOOM");
    EXPECT_EQ(CT::MAX_KEY_INC, 13);
    CT::OnResizeButtons();
    EXPECT_EQ(CT::fKey[12].r, engine::Rect(1020, 300, 120, 120));
    Down(3, 1030, 310);
    Step();
    EXPECT_EQ(presses, 1);
    Up(3, 1030, 310);
    Step(2);
    EXPECT_EQ(releases, 1);
    CT::fKey[12].x = 400;
    CT::Save();
    CT::fKey[12].x = 1;
    CT::InitSize();
    EXPECT_EQ(CT::fKey[12].x, 260) << "back to its creation values";
    CT::Load();
    EXPECT_EQ(CT::fKey[12].x, 400);
}

TEST_F(Touches, WeaponKeyTapReloadsDragChoosesDropOnTargetDrops) {
    HUD* hud = testsupport::MakeHud();
    ASSERT_NE(hud, nullptr);
    Shooter* sh = Arm();
    HUDInv::wpn[1] = testsupport::FakeCarriedWeapon(1);
    HUDInv::wpn[2] = testsupport::FakeCarriedWeapon(2);
    // A tap: shorter than 32 units.
    Drag(1, {1100, 100}, {1120, 110});
    EXPECT_EQ(sh->reloads, 1);
    EXPECT_EQ(sh->HeldSlot(), 0);
    EXPECT_FALSE(CT::inWeaponKey);

    // A drag picks by its bearing: right the secondary, left the melee, up the primary.
    Drag(1, {1100, 100}, {1150, 100});
    EXPECT_EQ(sh->HeldSlot(), 1);
    Drag(1, {1150, 100}, {1100, 100});
    EXPECT_EQ(sh->HeldSlot(), 2) << "towards the left";
    Drag(1, {1100, 100}, {1100, 20 + 10});
    EXPECT_EQ(sh->HeldSlot(), 0) << "upwards";
    EXPECT_EQ(sh->reloads, 1);
    HUDInv::wpn[1].reset();
    HUDInv::wpn[2].reset();

    // Released on DROP while the wheel is open (offline): the weapon goes.
    Client* client = GameObject::Create("Core")->AddComponent<Client>();
    client->SetOffline();
    HUDInv::wpn[0]->info = std::make_shared<GameClass::BaseItemInfo>(5, 0, "rifle");
    Down(1, 1100, 100);
    Step();
    CT::inWeaponSelect = true;
    Move(1, 700, 560);
    Step();
    EXPECT_EQ(hud->imgWeaponDrop->color, hud->dropcolor_hover);
    Up(1, 700, 560);
    Step(2);
    ASSERT_TRUE(ItemTools::temp) << "the weapon is thrown";
    Ref<GameObject> dropped = ItemTools::temp;
    EXPECT_EQ(ItemTools::b->uid, -1);
    EXPECT_FALSE(dropped->GetComponent<CEntItem>()) << "nobody can pick it up again";
    EXPECT_FALSE(sh->currhudweapon) << "the drop closes the wheel without a choice";
    EXPECT_FALSE(HUDInv::wpn[0]);
    EXPECT_EQ(sh->autoselects, 1);
    EXPECT_FALSE(CT::inWeaponSelect);
    EXPECT_FALSE(hud->goWeaponSelect->activeSelf());

    // On DROP with the wheel closed it is a plain long drag (down and left: the empty special place).
    HUDInv::wpn[0] = std::make_shared<GameClass::Weapon>(0);
    sh->currhudweapon = HUDInv::wpn[0];
    Drag(1, {1100, 100}, {700, 560});
    EXPECT_EQ(ItemTools::temp.get(), dropped.get());
    EXPECT_EQ(hud->select_slot, 3);
    EXPECT_EQ(sh->HeldSlot(), 0);
}

TEST_F(Touches, DropIsRefusedWithoutAWeaponOrUnderTheDeathCamera) {
    EXPECT_FALSE(CT::DropCurrentWeapon()) << "no weapon controller";
    Shooter* sh = Arm();
    DeathCam::Mode = DeathCam::DeathCamMode::DeathCam;
    EXPECT_FALSE(CT::DropCurrentWeapon());
    DeathCam::Mode = DeathCam::DeathCamMode::None;
    sh->currhudweapon.reset();
    EXPECT_FALSE(CT::DropCurrentWeapon()) << "an empty slot";
    EXPECT_EQ(sh->autoselects, 0);
}

TEST_F(Touches, StickHasADeadZoneAFloorAndAFullValue) {
    CT::dynamic_joy = false;  // the centre stays at (192, 556)
    struct Case {
        float dx, dy;  // offset from the centre in pixels, y down
        float movex, movez;
    } cases[] = {
        {0, -0.2f * 128, 0, 0},
        {0, -0.26f * 128, 0.4f, 0},
        {0.5f * 128, 0, 0, 0.5f},
        {0, 0.5f * 128, -0.5f, 0},
        {-128, 0, 0, -1},
        {0, -300, 1, 0},
        {90.50967f, -90.50967f, 0.70710677f, 0.70710677f},
    };
    for (const Case& c : cases) {
        Down(2, 192 + c.dx, 556 + c.dy);
        Step();
        EXPECT_NEAR(CT::movex, c.movex, 1e-4f) << c.dx << "," << c.dy;
        EXPECT_NEAR(CT::movez, c.movez, 1e-4f) << c.dx << "," << c.dy;
        Up(2, 192 + c.dx, 556 + c.dy);
        Step(2);
        EXPECT_EQ(CT::movex, 0.0f);
    }
    // With the dynamic stick the centre is where the finger lands.
    CT::dynamic_joy = true;
    Down(2, 300, 400);
    Step();
    EXPECT_EQ(CT::vMoveCenter, Vector2(300, 400));
    Move(2, 300, 300);
    Step();
    EXPECT_NEAR(CT::movex, 0.78125f, 1e-4f);
}

TEST_F(Touches, OnlyFingersOnTheJumpZoomAttackOrBuyKeysOrNoKeyTurnTheView) {
    SmoothedMouseLook::mLambda = 0;  // raw deltas through the two-frame filter
    CT::mouseaccel = 0;
    controls->mousefilter = false;
    struct Case {
        const char* what;
        Vector2 at;
        bool looks;
    } cases[] = {
        {"free right half", {800, 300}, true}, {"JUMP", {1150, 600}, true},      {"ZOOM", {850, 520}, true},
        {"WEAPON", {1100, 100}, false},        {"left half", {300, 300}, false},
    };
    for (const Case& c : cases) {
        Down(4, c.at.x, c.at.y);
        Step();
        Move(4, c.at.x + 20, c.at.y - 10);
        Step();
        if (c.looks) {
            EXPECT_NEAR(CT::tx, 20 * 0.1f, 1e-4f) << c.what;
            EXPECT_NEAR(CT::ty, 10 * 0.1f * 0.5f, 1e-4f) << c.what;
        } else {
            EXPECT_EQ(CT::tx, 0.0f) << c.what;
        }
        Step();
        EXPECT_EQ(CT::tx, 0.0f) << "a resting finger does not turn";
        Up(4, c.at.x + 20, c.at.y - 10);
        Step(2);
    }
}

TEST_F(Touches, LookScalingAccelerationZoomAndFilter) {
    SmoothedMouseLook::mLambda = 0;
    Controll::basefov = 25;  // zoomed: z = 0.5, times zoomsens
    CT::zoomsens = 0.5f;
    CT::sens = 2;
    CT::mouseaccel = 1;
    Down(4, 800, 300);
    Step(1, 0.02f);
    Move(4, 830, 260);
    Step(1, 0.02f);
    // Filter: the mean with the empty other slot: (15, 20); a = 25 / 20 * 0.5; k = (a + 0.25 * 2) * 0.1.
    float k = (25.0f / 20.0f * 0.5f + 0.5f) * 0.1f;
    EXPECT_NEAR(CT::tx, 15 * k, 1e-4f);
    EXPECT_NEAR(CT::ty, 20 * k * 0.5f, 1e-4f);
    // The next move (10, 0) is averaged with this one: (20, 20).
    Move(4, 840, 260);
    Step(1, 0.02f);
    k = (std::sqrt(800.0f) / 20.0f * 0.5f + 0.5f) * 0.1f;
    EXPECT_NEAR(CT::tx, 20 * k, 1e-4f);
    EXPECT_NEAR(CT::ty, 20 * k * 0.5f, 1e-4f);

    // Smoothing on: the deltas add up to the raw ones over the following frames.
    Up(4, 840, 260);
    Step(2);
    SmoothedMouseLook::mLambda = 50;
    CT::mouseaccel = 0;
    Controll::basefov = 50;
    CT::sens = 1;
    Down(4, 800, 300);
    Step();
    Move(4, 900, 300);
    float sum = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        sum += CT::tx;
    }
    EXPECT_NEAR(sum, 100 * 0.1f, 1e-3f);
}

TEST_F(Touches, BuyMenuAndInGameMenuGateTheOutputs) {
    CT::dynamic_joy = false;
    // Buy menu (open in a buy zone): stick and look are off, only BUYMENU takes new fingers, and
    // its press closes the menu.
    Controll::inBuy = true;
    HUDWeapon::Show(true);
    Down(1, 192, 400);
    Down(2, 1150, 600);  // JUMP
    Step();
    EXPECT_EQ(CT::movex, 0.0f);
    EXPECT_FALSE(CT::inJumpKey);
    Move(2, 1100, 500);
    Step();
    EXPECT_EQ(CT::tx, 0.0f);
    Down(3, 1200, 300);  // BUYMENU
    Step();
    EXPECT_TRUE(CT::inBuyKey);
    EXPECT_FALSE(CT::activebuy) << "the buy key closed the menu";
    Controll::inBuy = false;
    Up(1, 192, 400);
    Up(2, 1100, 500);
    Up(3, 1200, 300);
    Step(2);
    EXPECT_FALSE(CT::inBuyKey);
    CT::activebuy = false;

    // In-game menu: everything is zeroed and no key reacts.
    Down(1, 192, 400);
    Step();
    EXPECT_GT(CT::movex, 0.0f);
    GUIMain::showingame = true;
    Down(2, 1150, 600);
    Step();
    EXPECT_EQ(CT::movex, 0.0f);
    EXPECT_FALSE(CT::inJumpKey);
    // The MENU key opens it.
    GUIMain::showingame = false;
    Up(1, 192, 400);
    Up(2, 1150, 600);
    Step(2);
    Down(5, 20, 700);
    Step();
    EXPECT_TRUE(GUIMain::showingame);
}

TEST_F(Touches, ChatKeyOpensTheKeyboardAndSwitchesTeam) {
    HUD* hud = testsupport::MakeHud();
    ASSERT_NE(hud, nullptr);
    Down(6, 280, 680);
    Step();
    EXPECT_TRUE(CT::inChatKey);
    EXPECT_TRUE(hud->goChatSelect->activeSelf());
    Move(6, 280, 600);  // up into the selector
    Step();
    Up(6, 280, 600);
    Step(2);
    EXPECT_FALSE(hud->goChatSelect->activeSelf());
    EXPECT_EQ(HUD::GetChatTeam(), 1);
    ASSERT_TRUE(TouchScreenKeyboard::visible());
    // Elsewhere: nothing.
    TouchScreenKeyboard::CloseAll();
    Step();
    Down(6, 280, 680);
    Step();
    Move(6, 500, 300);
    Step();
    Up(6, 500, 300);
    Step(2);
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    EXPECT_EQ(HUD::GetChatTeam(), 1);
}

class ChatAndDrop : public gctest::GameClientFixture {
protected:
    void Open(testsupport::ScriptedTcpPeer& peer) {
        ConnectTo(peer);
        ASSERT_TRUE(peer.ReceiveFrame());  // the join
    }
};

TEST_F(ChatAndDrop, RefusalCountsAndLengthsOfChatLines) {
    testsupport::ScriptedTcpPeer peer;
    Open(peer);
    CT::SendChatMsg("");
    CT::SendChatMsg(std::string(129, 'a'));
    CT::SendChatMsg(std::string(128, 'a'));
    auto sent = peer.ReceiveFrame(200);
    ASSERT_TRUE(sent);
    EXPECT_EQ((*sent)[1], 4);
    EXPECT_EQ(sent->size(), 4u + 1 + 128 + 1) << "only the 128-character line";
    EXPECT_FALSE(peer.ReceiveFrame(50));

    for (int i = 1; i <= 12; ++i) {
        log.clear();
        CT::SendChatMsg("you shit");
        auto f = peer.ReceiveFrame(i <= 7 ? 200 : 30);
        if (i <= 7) {
            ASSERT_TRUE(f) << i;
            std::string text(f->begin() + 5, f->end() - 1);
            EXPECT_EQ(text, "you ****");
        } else {
            EXPECT_FALSE(f) << i;
            EXPECT_TRUE(Logged(i <= 10 ? "DON'T USE BAD LANGUAGE" : "MESSAGE NOT SENT")) << i;
        }
    }
    CT::SendChatMsg("hello");
    EXPECT_FALSE(peer.ReceiveFrame(30)) << "the count never falls";
}

TEST_F(ChatAndDrop, OnlineDropSendsTheDropMessageAndClearsTheWeapon) {
    testsupport::ScriptedTcpPeer peer;
    Open(peer);
    Shooter* sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
    HUDInv::wpn[1] = std::make_shared<GameClass::Weapon>(1);
    sh->currhudweapon = HUDInv::wpn[1];
    ASSERT_TRUE(CT::DropCurrentWeapon());
    auto f = peer.ReceiveFrame(200);
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[1], 30);
    EXPECT_EQ((*f)[4], 0) << "flag 0";
    EXPECT_FALSE(sh->currhudweapon);
    EXPECT_FALSE(HUDInv::wpn[1]) << "the dropped weapon leaves the inventory";
    EXPECT_FALSE(ItemTools::temp);
    EXPECT_EQ(sh->autoselects, 1);
}

// Keyboard and mouse: the keys move, jump, drop and open the menu; the mouse is captured only while
// the match is played, and then it turns the view.
TEST_F(Touches, DesktopKeysAndTheCapturedMouse) {
    EXPECT_FALSE(Input::touchSupported());
    EXPECT_FALSE(Input::cursorLocked()) << "no match";
    Controll::active = true;
    Step();
    EXPECT_TRUE(Input::cursorLocked());

    PressKey(KeyCode::W);
    PressKey(KeyCode::A);
    PressKey(KeyCode::Space);
    Step();
    EXPECT_EQ(CT::movex, 1.0f);
    EXPECT_EQ(CT::movez, -1.0f);
    EXPECT_TRUE(CT::inJumpKey);
    ReleaseKey(KeyCode::Space);
    ReleaseKey(KeyCode::W);
    ReleaseKey(KeyCode::A);
    Step();
    EXPECT_FALSE(CT::inJumpKey);
    EXPECT_EQ(CT::movex, 0.0f);

    Input::QueueMouseDown(Vector2(600, 300), 0);
    SmoothedMouseLook::mLambda = 0;
    CT::mouseaccel = 0;
    controls->mousefilter = false;
    Input::Queue(
        {engine::InputEvent::Kind::MouseMove, KeyCode::None, {}, Vector2(600, 300), 0, Vector2(30, 0)});
    Step();
    EXPECT_TRUE(CT::inAttackKey);
    EXPECT_NEAR(CT::tx, 3.0f, 1e-4f);
    EXPECT_EQ(Input::touchCount(), 0) << "a captured mouse is no finger";
    Input::QueueMouseUp(Vector2(600, 300), 0);
    Step();
    EXPECT_FALSE(CT::inAttackKey);

    Shooter* sh = Arm();
    PressKey(KeyCode::G);
    Step();
    EXPECT_FALSE(sh->currhudweapon);

    // Escape and the back-quote open the in-game menu; the console keeps to its own key.
    GameObject::Create("Core")->AddComponent<Console>();
    for (KeyCode key : {KeyCode::Escape, KeyCode::BackQuote}) {
        SCOPED_TRACE(static_cast<int>(key));
        PressKey(key);
        Step();
        ReleaseKey(key);
        EXPECT_TRUE(GUIMain::showingame);
        Step();
        EXPECT_FALSE(Console::show);
        EXPECT_FALSE(Input::cursorLocked()) << "released in the menu";
        GUIMain::showingame = false;
        Step();
        EXPECT_TRUE(Input::cursorLocked());
    }
    GUIMain::show = true;
    Step();
    EXPECT_FALSE(Input::cursorLocked());
}

// A press let go within one frame (a quick click or tap at a low frame rate) counts in that frame
// and lets go in the next; a held one lasts until it is let go.
TEST_F(Touches, QuickClicksAndTapsCountInTheirFrameHeldOnesUntilLetGo) {
    Controll::active = true;
    Step();
    ASSERT_TRUE(Input::cursorLocked());
    const Vector2 at(600, 300);
    struct Case {
        const char* what;
        std::function<void()> press, release;
        const bool& flag;
    };
    const Case cases[] = {
        {"left button", [&] { Input::QueueMouseDown(at, 0); }, [&] { Input::QueueMouseUp(at, 0); },
         CT::inAttackKey},
        {"Space", [&] { PressKey(KeyCode::Space); }, [&] { ReleaseKey(KeyCode::Space); }, CT::inJumpKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.press();
        c.release();
        Step();
        EXPECT_TRUE(c.flag) << "pressed and let go in one frame";
        Step();
        EXPECT_FALSE(c.flag) << "let go in the next";
        Step();
        EXPECT_FALSE(c.flag);

        c.press();
        Step(3);
        EXPECT_TRUE(c.flag) << "held";
        c.release();
        Step();
        EXPECT_FALSE(c.flag);
    }
    // A jump used while Space is held is used up until Space is let go.
    PressKey(KeyCode::Space);
    Step();
    CT::inJumpKeyUsed = true;
    Step();
    EXPECT_TRUE(CT::inJumpKeyUsed);
    ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_FALSE(CT::inJumpKeyUsed);
}

// The number keys take the weapon wheel's slots, with the wheel's refusals: an empty slot, the
// weapon already in hand, the buy menu open.
TEST_F(Touches, NumberKeysChooseTheWheelsSlots) {
    ASSERT_NE(testsupport::MakeHud(), nullptr);
    Controll::active = true;
    Shooter* sh = Arm();
    HUDInv::wpn[1] = testsupport::FakeCarriedWeapon(1);
    HUDInv::wpn[3] = testsupport::FakeCarriedWeapon(3);
    sh->SelectWeapon(0, true, false);
    ASSERT_EQ(sh->HeldSlot(), 0);
    struct Case {
        KeyCode key;
        int held;  // after the key
    };
    const Case cases[] = {
        {KeyCode::Alpha2, 1}, {KeyCode::Alpha4, 3}, {KeyCode::Alpha3, 3},  // slot 2 is empty
        {KeyCode::Alpha4, 3}, {KeyCode::Alpha1, 0}, {KeyCode::Alpha5, 0},  // no fifth slot on a key
    };
    for (const Case& c : cases) {
        PressKey(c.key);
        Step();
        ReleaseKey(c.key);
        Step();
        EXPECT_EQ(sh->HeldSlot(), c.held) << static_cast<int>(c.key);
    }
    CT::activebuy = true;
    PressKey(KeyCode::Alpha2);
    Step();
    EXPECT_EQ(sh->HeldSlot(), 0) << "not while the buy menu is open";
}

TEST_F(ChatAndDrop, KeyboardLineGoesToChatWhenDoneNotWhenCancelled) {
    testsupport::ScriptedTcpPeer peer;
    Open(peer);
    auto* controls = GameObject::Create("Controls")->AddComponent<ControllTouch>();
    controls->keyboard = TouchScreenKeyboard::Open();
    Input::QueueText("gg");
    Step();
    PressKey(KeyCode::Escape);
    Step();
    EXPECT_FALSE(peer.ReceiveFrame(50));
    EXPECT_FALSE(controls->keyboard);
    GUIMain::showingame = false;
    controls->keyboard = TouchScreenKeyboard::Open();
    Input::QueueText("gg");
    PressKey(KeyCode::Return);
    Step();
    auto f = peer.ReceiveFrame(200);
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[1], 4);
    EXPECT_EQ(std::string(f->begin() + 5, f->end() - 1), "gg");
    EXPECT_FALSE(controls->keyboard);
}

}  // namespace
