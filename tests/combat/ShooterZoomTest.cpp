// The scope of the local weapon: when raising it is refused, the bolt-action close and reopen, the
// weapon's travel toward the eye, the scope overlay, and dropping the only weapon while scoped.
#include <gtest/gtest.h>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeWeaponModel.h"
#include "tests/support/HudCanvas.h"

namespace {

// Each test starts with a Shooter one frame old, holding a weapon put straight into currweapon. No
// inventory slot or HUD weapon is filled here, so a test that needs them sets them itself.
class Scope : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        Controll::active = true;
        auto w = std::make_shared<GameClass::WeaponObject>();
        w->it = std::make_shared<GameClass::BaseItemInfo>(30, 0, "sniper");
        w->it->subid = 4;
        w->caliber = 1;
        w->_clip = 5;
        w->_backpack = 10;
        // The bolt-action test leans on this value: its waits of 0.25 s and 0.8 s add up to 1.05
        // s, just past the 1 s between shots.
        w->firerate = 1.0f;
        w->ScopeID = 7;
        sh->currweapon = w;
        Step();
    }
    Shooter* sh = nullptr;
};

TEST_F(Scope, RaisingIsRefusedWhileDrawnReloadingOrWithoutAScope) {
    struct Case {
        const char* what;
        float wait;  // until the next shot is allowed
        bool reload;
        int scope;
        bool raised;
    } cases[] = {{"ready", 0, false, 7, true},
                 {"drawn or just fired", 0.5f, false, 7, false},
                 {"reloading", 0, true, 7, false},
                 {"no scope", 0, false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The toggle flips whatever state it finds. Without this reset the scope left up by the
        // "ready" case would be lowered by the next toggle, and that refusal would seem to work
        // for the wrong reason.
        sh->SetZoom(false);
        // nextattack is a point in time, not a duration, so a wait of 0 means a shot is allowed
        // now.
        sh->nextattack = Time::time() + c.wait;
        Controll::inReload = c.reload;
        sh->currweapon->ScopeID = c.scope;
        sh->SetZoomToggle();
        EXPECT_EQ(Controll::inZoom, c.raised);
    }
    // This flag is static and outlives the Shooter, so it is cleared by hand.
    Controll::inReload = false;
}

TEST_F(Scope, BoltActionClosesAfterAShotAndReopensWhenTheBoltIsWorked) {
    sh->SetZoom(true);
    ASSERT_TRUE(Controll::inZoom);
    ControllTouch::inAttackKey = true;
    Step();
    // Released after one frame so that no second shot follows when the next one is allowed.
    ControllTouch::inAttackKey = false;
    // The shot only marks the scope for closing; it comes down later, after the 0.2 s delay.
    ASSERT_TRUE(sh->inZoomClose);
    StepSeconds(0.25f);
    EXPECT_FALSE(Controll::inZoom) << "closed 0.2 s after the shot";
    EXPECT_TRUE(sh->inZoomAuto);
    StepSeconds(0.8f);
    EXPECT_TRUE(Controll::inZoom) << "raised again once the next shot is allowed";

    // With the clip empty after the shot it stays down.
    sh->currweapon->_clip = 1;
    ControllTouch::inAttackKey = true;
    Step();
    ControllTouch::inAttackKey = false;
    // Well past the 1 s between shots, so a scope still down is not just one that has yet to
    // reopen.
    StepSeconds(1.5f);
    EXPECT_FALSE(Controll::inZoom);
}

TEST_F(Scope, TheWeaponSlidesToTheEyeAndIsHiddenHalfway) {
    auto& w = *sh->currweapon;
    sh->SetZoom(true);
    Step();
    EXPECT_FLOAT_EQ(sh->zoom_y, 0.05f) << "straight up to its stop";
    EXPECT_LT(sh->zoom_x, 0);
    EXPECT_TRUE(w.show);
    while (sh->zoom_p <= 50) Step();
    // The full sideways travel is 0.4, so a zoom_p above 50 puts zoom_x at -0.2 or beyond.
    EXPECT_LE(sh->zoom_x, -0.2f);
    EXPECT_FALSE(w.show) << "hidden once past half the way";
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(sh->zoom_x, -w.camera_pos.x);
    EXPECT_FLOAT_EQ(sh->zoom_z, -0.25f);
    EXPECT_EQ(sh->zoom_p, 100);
    EXPECT_EQ(sh->vZoomPos, Vector3(-0.4f, 0.05f, -0.25f));

    sh->SetZoom(false);
    Step();
    // Progress drops to 0 and the weapon shows again on the first frame, while the sideways
    // position still needs time to slide back.
    EXPECT_EQ(sh->zoom_p, 0);
    EXPECT_TRUE(w.show);
    EXPECT_FLOAT_EQ(sh->zoom_y, 0) << "the small lift goes at once";
    StepSeconds(0.2f);
    EXPECT_EQ(sh->vZoomPos, Vector3::zero());

    // Held left-handed the weapon comes in from the other side.
    Shooter::lefthand = 1;
    sh->SetZoom(true);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(sh->vZoomPos.x, 0.4f);
}

TEST_F(Scope, TheOverlaySwaysWithTheBobSwellsWithTheKickAndFlashesOnAShot) {
    HUD* hud = testsupport::MakeHud();
    ASSERT_TRUE(hud);
    auto& w = *sh->currweapon;
    w.ait[3] = std::make_shared<GameClass::BaseItemInfo>(122, 4, "ACOG");
    sh->SetZoom(true);
    Step();
    EXPECT_FALSE(hud->inSetZoom) << "not before the weapon is halfway";
    StepSeconds(0.2f);
    ASSERT_TRUE(hud->inSetZoom);
    ASSERT_TRUE(hud->trZoom && hud->imgZoom);

    sh->vBobPos = Vector3(0.01f, 0.002f, 0);
    sh->vBobRot = Vector3(0, 2, 0);
    sh->vOffsetPos = Vector3(0, 0, -0.1f);
    sh->currattack = Time::time();
    // Called directly, with no Step after the values above are set, so a frame update cannot
    // change them first. The z offset of -0.1 becomes a scale of 1.1.
    sh->DrawZoom();
    EXPECT_NEAR(hud->trZoom->localPosition().x, 10, 1e-4f);
    EXPECT_NEAR(hud->trZoom->localPosition().y, 1, 1e-4f);
    EXPECT_NEAR(hud->trZoom->localScale().x, 1.1f, 1e-5f);
    EXPECT_EQ(hud->imgZoom->sprite, hud->sZoomAttack) << "just fired";
    // Moving the shot 0.1 s into the past ends the flash without advancing the clock.
    sh->currattack = Time::time() - 0.1f;
    sh->DrawZoom();
    EXPECT_EQ(hud->imgZoom->sprite, hud->sZoomBase);

    sh->SetZoom(false);
    EXPECT_FALSE(hud->inSetZoom);
}

TEST_F(Scope, DroppingTheOnlyWeaponWhileScopedLowersTheScopeAndEmptiesTheHud) {
    HUD* hud = testsupport::MakeHud();
    ASSERT_TRUE(hud && hud->weapon_icon && hud->ammo_clip_text && hud->ammo_backpack_text);
    GameObject::Create("Controls")->AddComponent<ControllTouch>();
    // The sniper rifle is all the player carries, in slot 0, shown on the HUD.
    HUDInv::wpn[0] = testsupport::FakeCarriedWeapon(0);
    sh->currhudweapon = HUDInv::wpn[0];
    sh->currweapon->ait[3] = std::make_shared<GameClass::BaseItemInfo>(122, 4, "ACOG");
    // The icon and ammo start out visibly filled, so finding them empty at the end proves that the
    // drop cleared them.
    hud->weapon_icon->color = Color::white();
    HUD::SetAmmo(5, 10);
    sh->SetZoom(true);
    StepSeconds(0.3f);
    ASSERT_TRUE(Controll::inZoom && hud->inSetZoom);
    // Without this the later check against basefov could pass with the view never narrowed.
    ASSERT_NE(Controll::fov, Controll::basefov);

    engine::Input::QueueKeyDown(engine::KeyCode::G);
    Step();
    engine::Input::QueueKeyUp(engine::KeyCode::G);
    Step();
    ASSERT_FALSE(sh->currhudweapon) << "dropped";
    EXPECT_EQ(sh->autoselects, 1);
    EXPECT_FALSE(Controll::inZoom);
    EXPECT_FALSE(hud->inSetZoom) << "the scope overlay is down";
    EXPECT_EQ(Controll::fov, Controll::basefov);
    // fov is already back at this point, but currfov follows it over time and needs these frames
    // to arrive.
    StepSeconds(1.0f);
    EXPECT_EQ(Controll::currfov, Controll::basefov) << "the view is back to its width";
    EXPECT_EQ(hud->weapon_icon->color.a, 0.0f) << "no icon of a weapon no longer held";
    EXPECT_EQ(hud->ammo_clip_text->text, "");
    EXPECT_EQ(hud->ammo_backpack_text->text, "");
}

}  // namespace
