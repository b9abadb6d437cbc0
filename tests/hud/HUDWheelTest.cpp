// The weapon wheel (angle table, opening after the hold, choosing, dropping the voxel slot-4 item
// first), the chat key's mode selector and the keyboard chat field sending through a scripted game
// server.
#include <cmath>
#include <memory>

#include "combat/ItemTools.h"
#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/Main.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "net/Client.h"
#include "tests/hud/HudFixture.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/support/FakeWeaponModel.h"

using engine::KeyCode;
using hudtest::Near;
using CT = ControllTouch;

namespace {

// HudFixture runs the HUD's first frame, which hides the canvas, so the canvas is switched on only
// after the base SetUp. Done the other way round, that frame would hide it again and the tests
// would start with a hidden HUD.
class HUDWheel : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        Main::goCanvas->SetActive(true);  // as in a match
    }
    // Fills only the slots named; other places in the table keep what they had. `held` should be
    // one of `slots`, or negative for empty hands, since the held weapon is taken from the same
    // table and shares the object in that slot.
    Shooter* Arm(std::initializer_list<int> slots, int held) {
        Shooter* sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        for (int s : slots) HUDInv::wpn[static_cast<size_t>(s)] = testsupport::FakeCarriedWeapon(s);
        sh->currhudweapon = held >= 0 ? HUDInv::wpn[static_cast<size_t>(held)] : nullptr;
        return sh;
    }
    // The rotation is in degrees and may come back outside 0 to 360, so the caller wraps it before
    // comparing.
    float Pointer() const { return hud->rWeaponSelect->localEulerAngles().z; }
};

TEST_F(HUDWheel, AnglesPickTheNearestPlaceAndTurnThePointer) {
    struct Case {
        float angle;
        int slot;
        float pointer;
    };
    // Each place covers 90 degrees, centred on 0, 90, 180 or 270, and a border angle belongs to
    // the place that begins there: 134.9 is still slot 0, 135 is already slot 1. The pointer turns
    // a further 90 for each place, 135, 225, 315, and then 405, which reads as 45.
    const Case cases[] = {
        {0, 2, 135},   {44, 2, 135}, {45, 0, 225},    {100, 0, 225}, {134.9f, 0, 225}, {135, 1, 315},
        {180, 1, 315}, {225, 3, 45}, {314.9f, 3, 45}, {315, 2, 135}, {320, 2, 135},    {359.9f, 2, 135},
    };
    for (const Case& c : cases) {
        HUD::OnWeaponSelectUpdate(c.angle);
        EXPECT_EQ(hud->select_slot, c.slot) << c.angle;
        // Adding a full turn before fmod brings a negative reading into range: -45 becomes 315.
        EXPECT_NEAR(std::fmod(Pointer() + 360.0f, 360.0f), c.pointer, 1e-2f) << c.angle;
    }
    // The last case, 359.9, left slot 2 selected, so 2 is what must survive here. NaN fails every
    // ordered comparison, so range checks alone could let it fall through to some default place.
    HUD::OnWeaponSelectUpdate(NAN);
    EXPECT_EQ(hud->select_slot, 2) << "a broken angle changes nothing";
    HUD::OnWeaponSelectInit();
    EXPECT_EQ(hud->select_slot, -1) << "a new press points nowhere";
}

TEST_F(HUDWheel, OpensAfterAQuarterSecondHoldAndGrowsIn) {
    // The key state and its press time are written by hand, so the hold is counted from the
    // present game time without a touch.
    CT::inWeaponKey = true;
    CT::inWeaponKeyTime = Time::time();
    Run(0.2f);
    EXPECT_FALSE(hud->goWeaponSelect->activeSelf()) << "a quick tap never shows it";
    EXPECT_FALSE(CT::inWeaponSelect);
    // This makes 0.28 s in all, just past the quarter second. The wheel has been growing for only
    // a few frames, so its scale must lie strictly between the bounds below.
    Run(0.08f);
    ASSERT_TRUE(hud->goWeaponSelect->activeSelf());
    EXPECT_TRUE(hud->goWeaponDrop->activeSelf());
    EXPECT_TRUE(CT::inWeaponSelect);
    float s = hud->goWeaponSelect->transform()->localScale().x;
    EXPECT_GT(s, 0.25f);
    EXPECT_LT(s, 1.0f);
    // Long enough for the growth to finish; the scale has to stop at exactly 1 and not run past
    // it.
    Run(0.25f);
    EXPECT_FLOAT_EQ(hud->goWeaponSelect->transform()->localScale().x, 1.0f);
}

TEST_F(HUDWheel, ClosingChoosesThePointedPlaceOnlyWhenAsked) {
    // Slot 2 is in hand and the angle of 100 used below points at slot 0, so a choice made or not
    // made shows in the held slot.
    Shooter* sh = Arm({0, 1, 2}, 2);
    HUD::OnWeaponSelectStart();
    HUD::UpdateDropButton(true);
    EXPECT_TRUE(Near(hud->imgWeaponDrop->color, Color(1, 0, 0, 100 / 255.0f)));
    HUD::UpdateDropButton(false);
    EXPECT_TRUE(Near(hud->imgWeaponDrop->color, Color(1, 1, 1, 100 / 255.0f)));

    HUD::OnWeaponSelectUpdate(100);
    HUD::OnWeaponSelectEnd(false);
    EXPECT_EQ(sh->HeldSlot(), 2) << "a reload or a drop closes without choosing";
    EXPECT_FALSE(hud->goWeaponSelect->activeSelf());
    EXPECT_FALSE(hud->goWeaponDrop->activeSelf());
    EXPECT_FALSE(CT::inWeaponSelect);

    // Closing with false kept the pointed slot, so this second close takes slot 0 although the
    // wheel is already hidden and no new angle was given.
    HUD::OnWeaponSelectEnd(true);
    EXPECT_EQ(sh->HeldSlot(), 0) << "up is the primary";
    // Init sets the pointed slot back to -1. Without it the earlier slot would still count as
    // pointed at, and a press with no drag would choose it.
    HUD::OnWeaponSelectInit();
    HUD::OnWeaponSelectEnd(true);
    EXPECT_EQ(sh->HeldSlot(), 0) << "nothing pointed, nothing chosen";
}

TEST_F(HUDWheel, VoxelSlotFourItemIsDroppedBeforeTheChoice) {
    Controll::voxelplayer = true;
    Shooter* sh = Arm({0, 1, 4}, 4);
    // 180 degrees points at slot 1. The close then does two things in order: it empties slot 4,
    // with one automatic selection on the way, and only afterwards takes slot 1, so the pointed
    // choice is the one that lasts.
    HUD::OnWeaponSelectUpdate(180);
    HUD::OnWeaponSelectEnd(true);
    EXPECT_FALSE(HUDInv::wpn[4]) << "the item is put down";
    EXPECT_EQ(sh->autoselects, 1);
    EXPECT_EQ(sh->HeldSlot(), 1) << "then the secondary is taken";

    // Without the slot-4 item in hand there is nothing to drop.
    HUDInv::wpn[4] = std::make_shared<GameClass::Weapon>(4);
    // Slot 1 is in hand now, so a filled slot 4 alone must not cause a drop; 90 degrees points at
    // slot 0, which is simply taken.
    HUD::OnWeaponSelectUpdate(90);
    HUD::OnWeaponSelectEnd(true);
    EXPECT_TRUE(HUDInv::wpn[4]);
    EXPECT_EQ(sh->HeldSlot(), 0);
}

// The wheel's drop button shows a picture inside the drop key's touch area, and a finger let go on
// its middle drops the weapon in hand instead of choosing one.
TEST_F(HUDWheel, DropButtonLiesOnTheDropKeyAndAReleaseOnItDrops) {
    GameObject::Create("Controls")->AddComponent<CT>();
    Step();
    CT::active = true;
    Arm({0}, 0);
    HUDInv::wpn[0]->info = std::make_shared<GameClass::BaseItemInfo>(5, 0, "rifle");
    GameObject::Create("Core")->AddComponent<Client>()->SetOffline();
    const float h = static_cast<float>(engine::Screen::height());
    // Key areas count y downwards from the top while touches count it upwards from the bottom. On
    // a screen 720 high, a key centre at y 700 is touched at y 20.
    auto up = [h](Vector2 p) { return Vector2(p.x, h - p.y); };  // the touches' own origin

    const engine::Rect key = CT::fKey[CT::WEAPON].r;  // y down
    engine::Input::QueueTouchBegin(1, up(key.center()));
    Step();
    Run(0.3f);  // held: the wheel opens
    ASSERT_TRUE(CT::inWeaponSelect);
    ASSERT_TRUE(hud->goWeaponDrop->activeSelf());
    ASSERT_TRUE(hud->imgWeaponDrop->sprite);
    EXPECT_EQ(hud->imgWeaponDrop->sprite->name, "button_drop");

    // The canvases are brought up to date first, so the rectangle read next belongs to the wheel
    // as it is now open.
    engine::CanvasSystem::UpdateCanvases();
    const engine::Rect r = hud->goWeaponDrop->GetComponent<engine::RectTransform>()->WorldRect();  // y up
    // With y turned over, the top edge becomes the start of the rectangle. At a height of 720, a
    // picture from 20 to 100 going up becomes y 620 with height 80, thus 620 to 700 going down.
    const engine::Rect drawn(r.x, h - r.yMax(), r.width, r.height);
    const engine::Rect area = CT::fKey[CT::DROP].r;
    // The picture has to lie within the touch area but need not fill it; half a pixel is allowed
    // for rounding.
    EXPECT_GE(drawn.xMin(), area.xMin() - 0.5f);
    EXPECT_LE(drawn.xMax(), area.xMax() + 0.5f);
    EXPECT_GE(drawn.yMin(), area.yMin() - 0.5f);
    EXPECT_LE(drawn.yMax(), area.yMax() + 0.5f);

    // The finger moves onto the button a frame before it lets go, so the hover colour can be
    // checked while the touch is still down.
    engine::Input::QueueTouchMove(1, up(drawn.center()));
    Step();
    EXPECT_EQ(hud->imgWeaponDrop->color, hud->dropcolor_hover);
    engine::Input::QueueTouchEnd(1, up(drawn.center()));
    Step(2);
    EXPECT_TRUE(ItemTools::temp) << "the weapon is thrown";
    EXPECT_FALSE(HUDInv::wpn[0]);
    EXPECT_FALSE(hud->goWeaponDrop->activeSelf()) << "the wheel closes";
}

TEST_F(HUDWheel, ChatSelectorSlidesUpAndTheModeToggles) {
    HUD::OnChatSelectStart();
    ASSERT_TRUE(hud->goChatSelect->activeSelf());
    EXPECT_EQ(hud->rtChatSelect->anchoredPosition, Vector2(40, -30));
    // The slide ends 90 units above its start, from y -30 to 60. Closing puts the start position
    // back, so the next opening slides from the same place.
    Run(0.35f);
    EXPECT_NEAR(hud->rtChatSelect->anchoredPosition.y, 60.0f, 1e-3f);
    HUD::OnChatSelectEnd();
    EXPECT_FALSE(hud->goChatSelect->activeSelf());
    EXPECT_EQ(hud->rtChatSelect->anchoredPosition, Vector2(40, -30));

    // The lit colour goes with the label that reads TEAM, not with one fixed image: on the button
    // in team mode, on the selector in all mode.
    const Color lit(120 / 255.0f, 1, 120 / 255.0f, 120 / 255.0f), dim(1, 1, 1, 120 / 255.0f);
    // The button's text names the mode in use and the selector's text names the one a change would
    // bring, so the two swap at every call.
    HUD::OnChatChanged();
    EXPECT_EQ(HUD::GetChatTeam(), 1);
    EXPECT_EQ(hud->textChat->text, "TEAM");
    EXPECT_EQ(hud->textChatSel->text, "ALL");
    EXPECT_TRUE(Near(hud->imgChat->color, lit));
    EXPECT_TRUE(Near(hud->imgChatSel->color, dim));
    HUD::OnChatChanged();
    EXPECT_EQ(HUD::GetChatTeam(), 0);
    EXPECT_EQ(hud->textChat->text, "ALL");
    EXPECT_EQ(hud->textChatSel->text, "TEAM");
    EXPECT_TRUE(Near(hud->imgChat->color, dim));
    EXPECT_TRUE(Near(hud->imgChatSel->color, lit));

    // Team mode is switched on first so that Clear has something to undo. Afterwards the button's
    // text is empty, not ALL, while the selector and both colours are those of the all mode.
    HUD::OnChatChanged();
    hud->Clear();
    EXPECT_EQ(HUD::GetChatTeam(), 0);
    EXPECT_EQ(hud->textChat->text, "");
    EXPECT_EQ(hud->textChatSel->text, "TEAM");
    EXPECT_TRUE(Near(hud->imgChat->color, dim));
    EXPECT_TRUE(Near(hud->imgChatSel->color, lit));
}

TEST_F(HUDWheel, WithoutASelectorOrHudNothingBreaks) {
    Object::DestroyImmediate(hud->goChatSelect.get());
    HUD::OnChatSelectStart();
    HUD::OnChatSelectEnd();
    // Several objects may share a name, hence the loop. The removal must be immediate: one put off
    // to the end of the frame would let Find return the same object for ever.
    for (const char* root : {"HUD", "Canvas", "CanvasDamage"})
        while (GameObject* go = GameObject::Find(root, true)) Object::DestroyImmediate(go);
    ASSERT_EQ(HUD::cs, nullptr);
    HUD::OnWeaponSelectInit();
    HUD::OnWeaponSelectStart();
    HUD::OnWeaponSelectUpdate(90);
    HUD::UpdateDropButton(true);
    HUD::OnWeaponSelectEnd(true);
    // Without a HUD the change is ignored altogether, so the mode stays 0 and does not flip to 1.
    HUD::OnChatChanged();
    EXPECT_EQ(HUD::GetChatTeam(), 0);
}

// The keyboard chat: Return opens the field for everyone, typing fills it, Return sends it with the
// all flag; T opens it for the team. The shortcuts leave the chat button's labels alone.
class HUDChatKeys : public gctest::GameClientFixture {};

TEST_F(HUDChatKeys, ReturnAndTOpenTheFieldAndReturnSends) {
    testsupport::ScriptedTcpPeer peer;
    ConnectTo(peer);
    ASSERT_TRUE(peer.ReceiveFrame());  // the join
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<engine::EventSystem>();
    Object::DontDestroyOnLoad(es);
    // The chat field switches this object on when it opens and off when it closes, which is
    // checked through `es` below.
    Main::goEventSystem = es;
    Step();  // the HUD's first frame hides the canvas until a match shows it
    Main::goCanvas->SetActive(true);
    HUD* hud = HUD::cs;
    ASSERT_NE(hud, nullptr);

    // Press and release fall in separate frames, so the game sees the key go down in one frame and
    // come up in the next.
    auto key = [this](KeyCode k) {
        PressKey(k);
        Step();
        ReleaseKey(k);
        Step();
    };
    auto type = [this](const char* text) {
        engine::Input::QueueText(text);
        Step();
    };
    // Reads one frame from the game: byte 1 must be 4, byte 4 is the team flag, and the text runs
    // from byte 5 up to the last byte, which is left out. "gg all" therefore comes in a frame of
    // 12 bytes. No frame, or another kind, gives -1, which matches neither mode.
    auto sent = [&peer]() -> std::pair<int, std::string> {
        auto f = peer.ReceiveFrame(500);
        if (!f || (*f)[1] != 4) return {-1, ""};
        return {(*f)[4], std::string(f->begin() + 5, f->end() - 1)};
    };

    key(KeyCode::Return);
    ASSERT_TRUE(hud->goChat);
    EXPECT_TRUE(hud->goChat->activeSelf());
    EXPECT_TRUE(HUD::ChatActive);
    EXPECT_TRUE(es->activeSelf());
    // rfind from position 0 can only match at the very start, so this tests the prefix and leaves
    // the rest of the name open.
    EXPECT_EQ(hud->goChat->name.rfind("chatinput_", 0), 0u);
    EXPECT_TRUE(Near(hud->goChat->GetComponent<engine::Image>()->color, Color(0, 0, 0, 200 / 255.0f)));
    type("gg all");
    key(KeyCode::Return);
    EXPECT_EQ(sent(), std::make_pair(0, std::string("gg all")));
    EXPECT_FALSE(hud->goChat->activeSelf());
    EXPECT_FALSE(HUD::ChatActive);
    EXPECT_FALSE(es->activeSelf());

    GameObject* field = hud->goChat.get();
    key(KeyCode::T);
    ASSERT_TRUE(hud->goChat->activeSelf());
    EXPECT_EQ(hud->goChat.get(), field) << "made once, then shown again";
    EXPECT_EQ(HUD::GetChatTeam(), 1);
    EXPECT_TRUE(Near(hud->goChat->GetComponent<engine::Image>()->color, Color(0, 0.5f, 0, 200 / 255.0f)));
    EXPECT_EQ(hud->textChatSel->text, "TEAM") << "the button's labels stay";
    type("go t");
    // Text comes only from QueueText, so this key press adds no letter. The message sent must
    // still be "go t", which shows that the open field was neither cleared nor reopened.
    key(KeyCode::T);  // typed into the open field, not a new one
    key(KeyCode::Return);
    EXPECT_EQ(sent(), std::make_pair(1, std::string("go t")));

    // The mode was left at 1 by the team message; opening with Return sets it back to 0, as
    // checked at the end.
    key(KeyCode::Return);
    key(KeyCode::Return);  // closed empty: nothing is sent
    EXPECT_FALSE(peer.ReceiveFrame(50));
    EXPECT_EQ(HUD::GetChatTeam(), 0);
}

}  // namespace
