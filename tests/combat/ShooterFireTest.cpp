// The fire loop of the local weapon: the gate (ammunition, reload, key, timing), the spray counter and
// the kicks it produces, the spread factors and the dead-zone turn. A hand-built weapon without models
// is enough: nothing here needs the arms on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "hud/HUDIndicator.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "tests/support/EngineFixture.h"

using GameClass::WeaponObject;

namespace {

// Tests either run whole frames with Pull or call single steps of the fire loop directly, which
// leaves out the gate.
class Firing : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The new component also becomes Shooter::cs, so sh and Shooter::cs are the same object in
        // the checks below.
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        Controll::active = true;
        Hold(5, 3);
    }
    // A model-less weapon of the item and class in the hands: 10 cartridges, 30 in reserve.
    WeaponObject& Hold(int id, int cls) {
        auto w = std::make_shared<WeaponObject>();
        w->it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "w" + std::to_string(id));
        w->it->subid = cls;
        w->caliber = 1;
        w->_clip = 10;
        w->_backpack = 30;
        w->firerate = 0.1f;
        w->stability = 0.1f;
        w->magazine_ext = 30;
        // This releases the previous weapon, so a reference kept from before a new Hold must not
        // be used again.
        sh->currweapon = w;
        return *w;
    }
    WeaponObject& W() { return *sh->currweapon; }
    // One frame with the attack key held.
    void Pull(float dt = 1.0f / 60.0f) {
        // The key is held for this one step only; left set, later steps would go on firing.
        ControllTouch::inAttackKey = true;
        Step(1, dt);
        ControllTouch::inAttackKey = false;
    }
    Shooter* sh = nullptr;
};

TEST_F(Firing, TheGateLetsAShotThroughOnlyWhenEverythingAllowsIt) {
    struct Case {
        const char* name;
        int clip, backpack, caliber;
        bool freeze, reload, key, early;
        bool fires;
        int reloads;
    } cases[] = {
        {"loaded", 10, 30, 1, false, false, true, false, true, 0},
        {"frozen", 10, 30, 1, true, false, true, false, false, 0},
        {"reloading", 10, 30, 1, false, true, true, false, false, 0},
        {"key up", 10, 30, 1, false, false, false, false, false, 0},
        {"before nextattack", 10, 30, 1, false, false, true, true, false, 0},
        {"empty, reserve left: reloads", 0, 30, 1, false, false, true, false, false, 1},
        {"empty and no reserve: nothing", 0, 0, 1, false, false, true, false, false, 0},
        {"no calibre fires at clip 0", 0, 0, 0, false, false, true, false, true, 0},
        // A frozen hub never gets as far as the ammunition check.
        {"frozen and empty: no reload", 0, 30, 1, true, false, true, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponObject& w = Hold(5, 3);
        w._clip = c.clip;
        w._backpack = c.backpack;
        w.caliber = c.caliber;
        sh->reloads = 0;
        sh->nextattack = c.early ? Time::time() + 1.0f : 0.0f;
        // A shot is recognised by nextattack moving, not by the clip, because a weapon without
        // calibre fires at clip 0 and uses no cartridge.
        const float next = sh->nextattack;
        Controll::inFreeze = c.freeze;
        Controll::inReload = c.reload;
        ControllTouch::inAttackKey = c.key;
        sh->UpdateAttack();
        ControllTouch::inAttackKey = false;
        Controll::inFreeze = Controll::inReload = false;
        EXPECT_EQ(sh->nextattack != next, c.fires);
        EXPECT_EQ(sh->reloads, c.reloads);
        // A shot takes one cartridge, 10 to 9, and never brings the clip below 0.
        EXPECT_EQ(w._clip, c.fires ? std::max(c.clip - 1, 0) : c.clip);
    }
    // With no weapon in the hands nothing happens.
    sh->currweapon.reset();
    ControllTouch::inAttackKey = true;
    sh->UpdateAttack();
    ControllTouch::inAttackKey = false;
}

TEST_F(Firing, OneShotAFrameAtTheFireRateAndTheScopedDelay) {
    int shots = 0;
    // 60 frames of 0.025 s make 1.5 s, so 0.1 s between shots gives about 15. Shots can only fall
    // on a frame, hence the tolerance of 1.
    for (int i = 0; i < 60; ++i) {
        const int before = W()._clip;
        Pull(0.025f);
        shots += W()._clip != before;
        // Refilling at 0 keeps an empty clip from starting a reload, which would stop the count.
        if (W()._clip == 0) W()._clip = 10;
    }
    EXPECT_NEAR(shots, 15, 1) << "1.5 s at one shot every 0.1 s";

    // Zoomed with items 35 and 37 the next shot waits 0.05 s longer.
    for (int id : {35, 37, 36}) {
        SCOPED_TRACE(id);
        Hold(id, 4);
        Controll::inZoom = true;
        // Clears the wait left by the previous weapon, so the single frame that follows can fire.
        sh->nextattack = 0;
        Pull();
        // Items 35 and 37 wait 0.1 + 0.05 = 0.15 s. Item 36 has the same class and stays at 0.1 s,
        // so the extra delay goes by id.
        EXPECT_NEAR(sh->nextattack - sh->currattack, id == 36 ? 0.1f : 0.15f, 1e-5f);
        Controll::inZoom = false;
    }
    EXPECT_GT(HUDCrosshair::crosshair_currOffset, 0);
    EXPECT_LE(HUDCrosshair::crosshair_currOffset, 41);
}

TEST_F(Firing, SpraysKickTheViewFromTheSecondShotAndGiveItBack) {
    WeaponObject& w = W();
    w.recoilvertical = 1;
    w.recoilpattern = 2;
    Shooter::cs->vAddRot = Shooter::cs->vAddRotComp = Vector3();

    // Every 0.25 s with stability 0.1 each shot starts a new spray: only the camera swing.
    for (int i = 0; i < 3; ++i) {
        StepSeconds(0.25f, 0.25f);
        sh->nextattack = 0;
        // The two steps are called directly and in this order; no attack key is needed.
        sh->UpdateAttack_0();
        sh->UpdateAttack_1();
        EXPECT_EQ(sh->spc, 0);
        EXPECT_EQ(Shooter::cs->vAddRot.x, 0.0f);
        // The swing power of 1 equals recoilvertical, and the pattern adds nothing while spc is 0.
        EXPECT_FLOAT_EQ(Shooter::cs->tCamRotPower[0], 1.0f);
    }

    // The second shot, 0.1 s later: -(1 + 1/30 x 2) of pitch, over a curve of 0.1 s.
    Step(1, 0.1f);
    sh->UpdateAttack_0();
    sh->UpdateAttack_1();
    EXPECT_EQ(sh->spc, 1);
    EXPECT_NEAR(Shooter::cs->vAddRot.x, -1.0667f, 1e-4f);
    EXPECT_NEAR(Shooter::cs->tCamRotPower[0], 1.0667f, 1e-4f);
    EXPECT_FLOAT_EQ(Shooter::cs->tCamRotLenght[0], 0.1f);
    // vAddRotComp keeps the kick that is still owed back to the view; UpdateWeaponComp pays it off
    // later.
    EXPECT_NEAR(Shooter::cs->vAddRotComp.x, -1.0667f, 1e-4f);

    // A foregrip of kind 1 takes a quarter off the pitch kick.
    w.ait[1] = std::make_shared<GameClass::BaseItemInfo>(200, 0, "grip");
    w.ait[1]->subid = 1;
    // 0.05 s is shorter than the fire rate of 0.1 s, yet this counts as a shot, since direct calls
    // pass by the timing gate.
    Step(1, 0.05f);
    sh->UpdateAttack_0();
    sh->UpdateAttack_1();
    // At the third shot spc is 2: 1 + 2/30 x 2 = 1.1333, and three quarters of that is 0.85. The
    // kick of the previous shot is not included.
    EXPECT_NEAR(Shooter::cs->vAddRot.x, -(1 + 2.0f / 30 * 2) * 0.75f, 1e-4f);

    // Given back at 10 degrees a second from 0.1 s after the last shot, the last step the remainder.
    Controll::active = false;  // the chain would run the return step itself
    Shooter::cs->vAddRot = Vector3();
    Shooter::cs->vAddRotComp = Vector3(-3, 0, 0);
    float returned = 0;
    sh->UpdateWeaponComp(0.05f);
    EXPECT_EQ(Shooter::cs->vAddRot.x, 0.0f) << "too soon after the shot";
    Step(1, 0.1f);
    // Each step may return 10 x 0.07 = 0.7. Four steps give 2.8, the fifth gives the remaining 0.2
    // and the rest give nothing, so the sum is 3 without overshoot.
    for (int i = 0; i < 40; ++i) {
        // Cleared before every step, so that the value added up is that step's share alone.
        Shooter::cs->vAddRot = Vector3();
        sh->UpdateWeaponComp(0.07f);
        returned += Shooter::cs->vAddRot.x;
        EXPECT_LE(Shooter::cs->vAddRot.x, 0.7f + 1e-5f);
    }
    EXPECT_NEAR(returned, 3.0f, 1e-4f);
    EXPECT_EQ(Shooter::cs->vAddRotComp.x, 0.0f);
}

TEST_F(Firing, PatternFactorsNeverDivideByAMissingMagazineSize) {
    WeaponObject& w = W();
    w.recoilpattern = w.spreadpattern = 2;
    sh->spc = 3;
    // Shot counter 3 over a magazine of 30, times the pattern 2, is 0.2.
    EXPECT_FLOAT_EQ(sh->CalcRecoilPattern(), 3.0f / 30 * 2);
    // A magazine size of zero or below must give a factor of 0, not an infinite or reversed kick.
    for (int ext : {0, -5}) {
        w.magazine_ext = ext;
        EXPECT_EQ(sh->CalcRecoilPattern(), 0.0f) << ext;
        EXPECT_EQ(sh->CalcSpreadPattern(), 0.0f) << ext;
    }
    sh->spc = 0;
    w.magazine_ext = 30;
    EXPECT_EQ(sh->CalcRecoilPattern(), 0.0f) << "the first shot of a spray";
}

TEST_F(Firing, SpreadFactorsByStateAndTheScopedRifles) {
    struct Case {
        int id;
        float speed;
        bool zoom, air;
        // The largest offset on one axis, in multiples of the weapon's spread. For item 5 zoomed
        // it is 10, plus 2 when moving and 4 in the air, so 16 with both.
        float f;
    } cases[] = {
        {5, 2, true, true, 16},   {5, 2, true, false, 12},   {5, 2, false, true, 22},
        {5, 2, false, false, 16}, {5, 0, true, true, 14},    {5, 0, true, false, 10},
        {52, 0, true, false, 0},  {56, 0, true, false, 3},   {5, 0, false, true, 20},
        {5, 0, false, false, 10}, {52, 0, false, false, 50}, {57, 2, false, true, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.id << " speed " << c.speed << " zoom " << c.zoom << " air " << c.air);
        WeaponObject& w = Hold(c.id, 4);
        w.spread = 0.01f;
        sh->sp = 0;
        // With the counter at 0 the spread pattern adds nothing, which leaves only the state
        // factor to measure.
        sh->spc = 0;
        Controll::speed = c.speed;
        Controll::inZoom = c.zoom;
        Controll::inAir = c.air;
        float most = 0;
        for (int i = 0; i < 400; ++i) {
            sh->CalcBulletSpread();
            most = std::max({most, std::abs(sh->bx), std::abs(sh->by)});
        }
        EXPECT_LE(most, c.f * 0.01f + 1e-6f);
        // The widest of 400 draws must come within a tenth of the bound, so a factor that is too
        // small fails as well. For 22 the maximum has to lie between 0.198 and 0.22.
        EXPECT_GE(most, c.f * 0.01f * 0.9f);
    }
    // These are static and would otherwise outlive the loop.
    Controll::speed = 0;
    Controll::inZoom = Controll::inAir = false;
}

TEST_F(Firing, TheSidewaysWalkTurnsAtTheDeadZones) {
    WeaponObject& w = W();
    // Both limits are positive sizes; the left one is compared as -2.
    w.deadzoneright = 1;
    w.deadzoneleft = 2;
    sh->spc = 0;
    sh->CalcBulletSpread();
    EXPECT_EQ(sh->spo, 0.0f);
    sh->spc = 1;
    // The walk starts at 0, so this step brings it to 0.8, still within the right limit of 1.
    Shooter::cs->vAddRot.y = 0.8f;
    sh->CalcBulletSpread();
    EXPECT_FALSE(sh->deadzone);
    Shooter::cs->vAddRot.y = 0.5f;  // 1.3 > 1: turned to the left
    sh->CalcBulletSpread();
    EXPECT_TRUE(sh->deadzone);
    EXPECT_FLOAT_EQ(Shooter::cs->vAddRot.y, -0.5f);
    // The turned step is added to the walk from before: 0.8 - 0.5 = 0.3.
    EXPECT_FLOAT_EQ(sh->spo, 0.3f);
    Shooter::cs->vAddRot.y = -2.5f;  // -2.2 < -2: turned back to the right
    sh->CalcBulletSpread();
    EXPECT_TRUE(sh->deadzone);
    EXPECT_FLOAT_EQ(Shooter::cs->vAddRot.y, 2.5f);
    // 0.3 + 2.5 = 2.8 lies past the right limit of 1, so a turned step is not tested again in the
    // same call.
    EXPECT_FLOAT_EQ(sh->spo, 2.8f);
}

TEST_F(Firing, TheRollSwingIsNotRestartedWhileItLasts) {
    WeaponObject& w = W();
    w.stability = 1;
    w.camerazrotation = 2;
    // A long pause makes the next shot the first of a new spray.
    StepSeconds(3.0f);
    sh->UpdateAttack_0();
    sh->UpdateAttack_1();
    const float start = Shooter::cs->tCamRotStart[2];
    EXPECT_FLOAT_EQ(Shooter::cs->tCamRotPower[2], -2.0f) << "the first shot of a spray rolls left";
    // Five more shots within 0.5 s fall inside the running roll swing, so its start time must stay
    // put.
    for (int i = 0; i < 5; ++i) {
        Step(1, 0.1f);
        sh->UpdateAttack_0();
        sh->UpdateAttack_1();
    }
    EXPECT_EQ(Shooter::cs->tCamRotStart[2], start);
    EXPECT_EQ(Shooter::cs->tCamRotStart[0], sh->currattack) << "pitch restarts on every shot";
    // Now 0.5 + 0.6 = 1.1 s have passed since the roll began, and the next shot may start a new
    // one.
    StepSeconds(0.6f);
    sh->UpdateAttack_0();
    sh->UpdateAttack_1();
    EXPECT_GT(Shooter::cs->tCamRotStart[2], start);
}

}  // namespace
