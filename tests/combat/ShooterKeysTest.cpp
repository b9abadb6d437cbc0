// The weapon's keyboard keys in the per-frame chain: R reloads, B opens the buy menu only inside a
// buy zone, Tab holds the scoreboard up, all of them dead while the keys are locked; and the weapon
// editor's R in developer mode.
#include <gtest/gtest.h>

#include <memory>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "hud/HUDWeapon.h"
#include "hud/MatchScreens.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"

using engine::KeyCode;

namespace {

// Feeds key presses through the engine fixture and reads what the weapon's frame update did with
// them: the reload counter, the static show flags of the buy menu and scoreboard, the view angles
// and the bullet-hole objects. Tap is the common path, a press and a release with a frame after
// each. Locks, buy zone and developer mode are static flags, so each must be set before the key
// goes down.
class Keys : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        Controll::active = true;
        auto w = std::make_shared<GameClass::WeaponObject>();
        w->it = std::make_shared<GameClass::BaseItemInfo>(5, 0, "rifle");
        w->magazine = 30;
        // The clip is already full, yet R is expected to raise `reloads`: the counter records the
        // key's request, not a refill.
        w->_clip = 30;
        sh->currweapon = w;
        Step();
    }
    // The release gets a frame of its own, so the next Tap of the same key counts as a new press.
    void Tap(KeyCode k) {
        PressKey(k);
        Step();
        ReleaseKey(k);
        Step();
    }
    Shooter* sh = nullptr;
};

TEST_F(Keys, ReloadBuyMenuAndScoreboard) {
    struct Case {
        const char* what;
        bool locked, inBuy;
        int reloads;
        bool buyOpen;
    } cases[] = {
        {"in a buy zone", false, true, 1, true},
        {"outside", false, false, 1, false},
        {"locked", true, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shooter::lockkey = c.locked;
        Controll::inBuy = c.inBuy;
        // The first case leaves the menu open; without this the next one would start with it
        // showing and could not tell whether B had opened it.
        HUDWeapon::show = false;
        sh->reloads = 0;
        Tap(KeyCode::R);
        EXPECT_EQ(sh->reloads, c.reloads);
        Tap(KeyCode::B);
        EXPECT_EQ(HUDWeapon::show, c.buyOpen);

        PressKey(KeyCode::Tab);
        Step();
        EXPECT_EQ(HUDScore::show, !c.locked) << "held";
        ReleaseKey(KeyCode::Tab);
        Step();
        EXPECT_FALSE(HUDScore::show) << "let go";
    }
}

TEST_F(Keys, TheEditorsResetKeyZeroesTheViewAndClearsBulletHoles) {
    GameObject::Create("hole");
    GameObject::Create("hole");
    Controll::rx = 20;
    Controll::ry = 40;
    Tap(KeyCode::R);
    EXPECT_TRUE(GameObject::Find("hole")) << "not outside developer mode";
    EXPECT_EQ(Controll::rx, 20);

    Controll::developer = true;
    GUIDevWeapon::show = true;
    Tap(KeyCode::R);
    // Find returns one match at most, so nothing found means that both holes are gone.
    EXPECT_FALSE(GameObject::Find("hole"));
    EXPECT_EQ(Controll::rx, 0);
    EXPECT_EQ(Controll::ry, 0);
    // The 30 is the magazine size given in SetUp.
    EXPECT_EQ(sh->devammo, 30);
}

}  // namespace
