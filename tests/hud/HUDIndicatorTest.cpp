// The single-widget notices and the damage arrows, stepped on the manual clock.
#include <memory>

#include "combat/Misc.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDWeapon.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "net/DemoRec.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/HudNotices.h"

namespace {

// Calls the static setters of HUDIndicator, advances the clock and compares the widgets with the
// expected timeline. State is read in two ways: directly from the live component, or as short
// strings such as "3 protect buy" built by the testsupport helpers. The base fixture must be set
// up first, since the component is fetched from HUDIndicator::cs. Players 0 to 2 exist and player
// 0 is the local one, which decides whose kills are announced. The tests switch static flags such
// as DemoRec::play and Controll::gamemode.
class Notices : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        ind = HUDIndicator::cs;
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // ind without checking it.
        ASSERT_NE(ind, nullptr);
        Controll::localid = 0;
        // Slot 0 is the local player and slots 1 and 2 are both "Foe"; slot 7 stays unfilled and
        // serves as the empty victim slot below.
        for (int i = 0; i < 3; ++i) {
            auto p = std::make_shared<GameClass::PlayerData>();
            p->playername = i == 0 ? "Me" : "Foe";
            PLH::player[static_cast<size_t>(i)] = p;
        }
    }
    void TearDown() override {
        // Reset here and not at the end of a test, because TearDown also runs after a failed
        // assertion and the static flag would otherwise silence notices in later tests.
        DemoRec::play = false;
        HudFixture::TearDown();
    }
    // The local player at the origin looking along +z.
    void Camera() {
        GameObject* cam = GameObject::Create("camera");
        Controll::trCamera = cam->transform();
    }
    float Angle(int id) const {
        // Euler angles come back as 0 to 360; folding the upper half gives signed turns, so 270
        // reads as -90, an arrow to the right.
        float z = ind->di[static_cast<size_t>(id)]->tr->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    float Scale(int id) const { return ind->di[static_cast<size_t>(id)]->tr->localScale().x; }
    bool ArrowShown(int id) const {
        // A slot holds no arrow until its first hit, so the pointer is tested before the object.
        const auto& d = ind->di[static_cast<size_t>(id)];
        return d && d->go->activeSelf();
    }

    HUDIndicator* ind = nullptr;
};

TEST_F(Notices, DamageArrowsPopTurnAndExpirePerAttacker) {
    Camera();
    HUDIndicator::Set(1, Vector3(10, 0, 0));  // to the right
    // The scale falls from 2 to 1 in 0.1 s: after 0.02 s it is 2 - 0.2 = 1.8, and after the next
    // run it is at rest.
    Step(1, 0.02f);
    EXPECT_NEAR(Scale(1), 1.8f, 1e-3f) << "pops in from 2";
    EXPECT_NEAR(Angle(1), -90, 1e-2f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(Scale(1), 1);

    HUDIndicator::Set(2, Vector3(-5, 3, 0));  // to the left, a little above: the height is kept
    Step(1, 0.01f);
    EXPECT_NEAR(Angle(2), 90, 1e-2f);
    EXPECT_TRUE(ArrowShown(1) && ArrowShown(2));

    Run(2.0f);
    // About 2.1 s after the first hit from slot 1. When slot 2 expires below, that first hit is
    // over 2.7 s old, so slot 1 can still show only because its time was restarted.
    HUDIndicator::Set(1, Vector3(0, 0, -10));  // the same attacker, now behind: one arrow, restarted
    Step(1, 0.01f);
    // A half turn may come out as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::abs(Angle(1)), 180, 1e-2f);
    Run(0.6f);
    EXPECT_FALSE(ArrowShown(2)) << "2.5 s after its hit";
    EXPECT_TRUE(ArrowShown(1));
    Run(2.0f);
    EXPECT_FALSE(ArrowShown(1));
    EXPECT_FALSE(ind->dishow) << "nothing left to draw";

    for (int id : {-1, 10, 99}) HUDIndicator::Set(id, Vector3(1, 0, 0));
    int arrows = 0;
    // Counts existing entries, shown or not: the two expired arrows keep theirs, and the ids
    // outside the table have added none.
    for (const auto& d : ind->di) arrows += d ? 1 : 0;
    EXPECT_EQ(arrows, 2) << "only slots 0..9 have arrows";
}

TEST_F(Notices, WithoutACameraArrowsFreezeUntilTheNextHit) {
    HUDIndicator::Set(1, Vector3(10, 0, 0));
    // Longer than the 2.5 s an arrow lives, so an arrow still shown proves that the pass was not
    // running.
    Run(3.0f);
    EXPECT_TRUE(ArrowShown(1)) << "the pass stopped: neither turned nor expired";
    EXPECT_FLOAT_EQ(Scale(1), 1) << "as the template left it";
    // A camera alone does not restart the pass; the arrow, by now well past its time, stays until
    // another hit arrives.
    Camera();
    Run(0.5f);
    EXPECT_TRUE(ArrowShown(1));
    HUDIndicator::Set(2, Vector3(0, 0, 5));
    Step(1, 0.01f);
    EXPECT_FALSE(ArrowShown(1)) << "the next hit restarts the pass, which expires the old arrow";
    EXPECT_TRUE(ArrowShown(2));
}

TEST_F(Notices, TimerRingSharesProtectionAndBuyTime) {
    HUDIndicator::SetBuytime(10);
    Run(2.0f);
    // The number is the full duration and not the time left: it still reads 10 after 2 s, while
    // the fill has gone down to 8 / 10.
    EXPECT_EQ(testsupport::TimerRing(), "10 buy");
    EXPECT_NEAR(ind->imgShieldBack->fillAmount, 0.8f, 2e-3f);
    // The shield replaces the running time. After 1.5 of 3 s the ring is half full, and after 3.1
    // s both icons go, although the original buy time had almost 5 s left.
    HUDIndicator::SetShield(3);
    EXPECT_EQ(testsupport::TimerRing(), "3 protect buy") << "one ring, timed by the later call";
    Run(1.5f);
    EXPECT_NEAR(ind->imgShieldBack->fillAmount, 0.5f, 5e-3f);
    Run(1.6f);
    EXPECT_EQ(testsupport::TimerRing(), "");
    EXPECT_FALSE(ind->goShieldIcon->activeSelf() || ind->goBuytimeIcon->activeSelf());

    HUDIndicator::BuytimeIconTop(true);
    EXPECT_EQ(ind->rtBack->anchoredPosition, Vector2(0, 200));
    EXPECT_EQ(ind->rtBuyIcon->anchoredPosition, Vector2(0, 200));
    HUDIndicator::SetShield(5);
    // A duration of zero ends a running ring at once.
    HUDIndicator::SetShield(0);
    EXPECT_EQ(testsupport::TimerRing(), "");
    HUDIndicator::Clear();
    EXPECT_EQ(ind->rtBack->anchoredPosition, Vector2(0, -200)) << "cleared to the bottom";

    // The buy menu moves them in game mode 2 only.
    struct Case {
        int mode;
        float open;
    } cases[] = {{2, 200}, {1, -200}};
    for (const Case& c : cases) {
        Controll::gamemode = c.mode;
        // Opening raises the icon to 200 in mode 2 and leaves it at -200 in mode 1; closing must
        // end at -200 in both.
        HUDWeapon::Show(true);
        EXPECT_EQ(ind->rtBuyIcon->anchoredPosition.y, c.open) << c.mode;
        HUDWeapon::Show(false);
        EXPECT_EQ(ind->rtBuyIcon->anchoredPosition.y, -200) << c.mode;
    }
}

TEST_F(Notices, DamageCounterTimeline) {
    HUDIndicator::SetDmgCount(87, true, true);
    EXPECT_EQ(testsupport::DamageCount(), "87 hs kill");
    EXPECT_FLOAT_EQ(ind->dmgIcon->color.a, 1);
    auto* rt = dynamic_cast<engine::RectTransform*>(ind->trDmg.get());
    EXPECT_EQ(rt->anchoredPosition, Vector2(80, 60));
    Run(0.4f);
    EXPECT_FLOAT_EQ(ind->dmgCount1->color.a, 1) << "held at full strength";
    // The counter starts at 60 and climbs while it is still opaque, so movement and fade are
    // checked separately.
    EXPECT_GT(rt->anchoredPosition.y, 65);
    Run(0.6f);
    EXPECT_NEAR(ind->dmgCount1->color.a, 0.5f, 0.05f) << "fading";
    Run(1.05f);
    EXPECT_EQ(testsupport::DamageCount(), "") << "gone at 2 s";

    HUDIndicator::SetDmgCount(12, false, false);
    EXPECT_EQ(testsupport::DamageCount(), "12");
    // Lets the previous counter disappear first; otherwise old text could be mistaken for a
    // counter shown during playback.
    Run(2.1f);
    DemoRec::play = true;
    HUDIndicator::SetDmgCount(12, false, false);
    EXPECT_EQ(testsupport::DamageCount(), "") << "off while a recording plays";
}

TEST_F(Notices, CentreMessageForOwnKillsAndInfo) {
    HUDIndicator::SetFragMsg(0, 1, 0);
    EXPECT_EQ(testsupport::CentreMessage(), "GAME_KILL Foe");
    EXPECT_FLOAT_EQ(ind->rtFragMessage->localScale().x, 2);
    EXPECT_EQ(ind->rtFragMessage->anchoredPosition, Vector2(0, -140));
    Run(0.25f);
    EXPECT_NEAR(ind->rtFragMessage->localScale().x, 1, 1e-4f);
    Run(2.3f);
    EXPECT_EQ(testsupport::CentreMessage(), "");

    // The local player is 0, so the first pair is someone else's kill; the other two are own kills
    // whose victim slot is empty or outside the table.
    for (auto [killer, victim] : {std::pair{1, 2}, {0, 7}, {0, -1}})
        HUDIndicator::SetFragMsg(killer, victim, 0);
    EXPECT_EQ(testsupport::CentreMessage(), "") << "another's kill or an empty victim slot";
    DemoRec::play = true;
    HUDIndicator::SetFragMsg(0, 1, 0);
    EXPECT_EQ(testsupport::CentreMessage(), "");

    HUDIndicator::SetFragMsgInfo("BOMB_FOUND");
    EXPECT_EQ(testsupport::CentreMessage(), "BOMB_FOUND") << "info messages show during playback too";
    EXPECT_FLOAT_EQ(ind->rtFragMessage->localScale().x, 1.5f);
}

TEST_F(Notices, DefuseBarStates) {
    // The play counter is static and may already have counted other starts, so only the difference
    // is checked.
    const int starts = Misc::plays.defusestart;
    HUDIndicator::SetDefuse(0);
    EXPECT_EQ(testsupport::DefuseBar(), "running");
    EXPECT_EQ(Misc::plays.defusestart, starts + 1);
    Run(2.5f);
    // Half full after 2.5 s, which means a full bar takes 5 s.
    EXPECT_NEAR(ind->imgDefuseBar->fillAmount, 0.5f, 5e-3f);
    EXPECT_FLOAT_EQ(ind->rtDefuse->localScale().x, 1);
    HUDIndicator::SetDefuse(1);
    HUDIndicator::SetDefuse(7);
    EXPECT_EQ(testsupport::DefuseBar(), "running") << "1 and others change nothing";

    HUDIndicator::SetDefuse(2);
    EXPECT_EQ(testsupport::DefuseBar(), "leaving");
    // Leaving takes about half a second: it is sampled at 0.45 s and again at 0.55 s, on either
    // side of the end.
    Run(0.45f);
    EXPECT_EQ(testsupport::DefuseBar(), "leaving");
    Run(0.1f);
    EXPECT_EQ(testsupport::DefuseBar(), "hidden");

    // Defused, then a new start within 0.8 s: the pending fade is cancelled.
    HUDIndicator::SetDefuse(0);
    HUDIndicator::SetDefuse(3);
    Run(0.5f);
    HUDIndicator::SetDefuse(0);
    // Ends 2 s after the defused call, well past the moments when its fade and hide were due, so a
    // leftover of either would show here.
    Run(1.5f);
    EXPECT_EQ(testsupport::DefuseBar(), "running");
    EXPECT_FLOAT_EQ(ind->imgDefuseBar->color.a, 1);

    // Defused alone: the icon flips, the bar fades after 0.8 s and hides at 1 s.
    HUDIndicator::SetDefuse(3);
    Run(0.95f);
    EXPECT_NEAR(ind->imgDefuseBar->color.a, 0, 1e-3f);
    EXPECT_NEAR(ind->rtDefuseIcon->localScale().x, 1, 1e-3f) << "the flip has ended where it began";
    Run(0.1f);
    EXPECT_EQ(testsupport::DefuseBar(), "hidden");

    HUDIndicator::SetDefuse(0);
    HUDIndicator::SetDefuse(4);
    EXPECT_EQ(testsupport::DefuseBar(), "hidden") << "at once";
}

TEST_F(Notices, ClearHidesArrowsRowsAndLines) {
    Camera();
    HUDIndicator::Set(1, Vector3(1, 0, 0));
    HUDIndicator::SetDeathMsg(1, 0, 3, 5);
    HUDIndicator::SetChatMsg(1, 0, "gg");
    HUDIndicator::BuytimeIconTop(true);
    // Lets the arrow pass run once, so that Clear has to stop a pass already under way.
    Step();
    HUDIndicator::Clear();
    EXPECT_FALSE(ArrowShown(1));
    EXPECT_FALSE(ind->dishow);
    EXPECT_TRUE(testsupport::FeedRows().empty());
    EXPECT_TRUE(testsupport::ChatLines().empty());
    EXPECT_EQ(ind->rtBuyIcon->anchoredPosition, Vector2(0, -200));
}

TEST_F(Notices, DebugLineIsMadeOnce) {
    HUDIndicator::SetDebugWeapon("ak 30/90");
    ASSERT_TRUE(ind->goDebugWeapon);
    EXPECT_EQ(ind->goDebugWeapon->transform()->parent(), Main::goCanvasDamage->transform());
    EXPECT_EQ(ind->goDebugWeapon->GetComponent<engine::RectTransform>()->anchoredPosition,
              Vector2(-172, 100));
    // The raw address is compared later: equal text widgets would not prove that the object was
    // reused.
    GameObject* first = ind->goDebugWeapon.get();
    HUDIndicator::SetDebugWeapon("m4");
    EXPECT_EQ(ind->goDebugWeapon.get(), first);
    EXPECT_EQ(ind->tDebugWeapon->text, "m4");
}

}  // namespace
