// The scope of the local weapon: when raising it is refused, and the bolt-action close and reopen.
#include <gtest/gtest.h>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "engine/time/Time.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "tests/support/EngineFixture.h"

namespace {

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
        sh->SetZoom(false);
        sh->nextattack = Time::time() + c.wait;
        Controll::inReload = c.reload;
        sh->currweapon->ScopeID = c.scope;
        sh->SetZoomToggle();
        EXPECT_EQ(Controll::inZoom, c.raised);
    }
    Controll::inReload = false;
}

TEST_F(Scope, BoltActionClosesAfterAShotAndReopensWhenTheBoltIsWorked) {
    sh->SetZoom(true);
    ASSERT_TRUE(Controll::inZoom);
    ControllTouch::inAttackKey = true;
    Step();
    ControllTouch::inAttackKey = false;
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
    StepSeconds(1.5f);
    EXPECT_FALSE(Controll::inZoom);
}

}  // namespace
