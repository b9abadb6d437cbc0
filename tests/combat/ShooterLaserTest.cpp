// The laser sight: the range read-out and the dot's size for the distance to a wall, the read-out
// when the beam meets nothing, and both put away without a laser foregrip.
#include <gtest/gtest.h>

#include <memory>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"

namespace {

class Laser : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        Controll::csCam = GameObject::Create("camera")->AddComponent<engine::Camera>();
        wall = GameObject::Create("wall");
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->size = Vector3(50, 50, 1);
        auto w = std::make_shared<GameClass::WeaponObject>();
        w->it = std::make_shared<GameClass::BaseItemInfo>(5, 0, "rifle");
        auto grip = std::make_shared<GameClass::BaseItemInfo>(130, 2, "laser");
        grip->subid = 3;
        w->ait[1] = grip;
        sh->currweapon = w;
    }
    // The wall's near face `d` ahead of the camera.
    void WallAt(float d) { wall->transform()->SetPosition(Vector3(0, 0, d + 0.5f)); }
    std::string Shown() const { return sh->tLaserUI ? sh->tLaserUI->text : "(none)"; }
    Shooter* sh = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(Laser, TheReadoutShowsWholeUnitsAndTheDotGrowsWithTheRange) {
    struct Case {
        float d;  // 0: the wall is out of reach
        const char* shown;
        float scale;
    } cases[] = {
        {12.9f, "12m", 12.9f / 25}, {1, "1m", 0.1f}, {200, "200m", 5}, {0, "--m", 0},
        {12.9f, "12m", 12.9f / 25},  // the range comes back after the beam was lost
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        WallAt(c.d > 0 ? c.d : 900);
        Step();
        ASSERT_TRUE(sh->goLaser && sh->goLaserUI);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_TRUE(sh->goLaserUI->activeSelf());
        EXPECT_EQ(sh->goLaser->activeSelf(), c.d > 0);
        if (c.d == 0) continue;
        EXPECT_EQ(sh->laservalue, static_cast<int>(c.d));
        EXPECT_NEAR(sh->goLaser->transform()->localScale().x, c.scale, 1e-5f);
        EXPECT_NEAR(sh->goLaser->transform()->position().z, c.d - 0.01f, 1e-3f) << "just off the wall";
    }
    EXPECT_TRUE(sh->goLaser->name.starts_with("laserdot_"));
}

TEST_F(Laser, WithoutALaserForegripDotAndReadoutArePutAway) {
    WallAt(5);
    Step();
    ASSERT_TRUE(sh->goLaser && sh->goLaserUI);
    sh->currweapon->ait[1]->subid = 1;
    Step();
    EXPECT_FALSE(sh->goLaser->activeSelf());
    EXPECT_FALSE(sh->goLaserUI->activeSelf());
    sh->currweapon.reset();
    Step();
    EXPECT_FALSE(sh->goLaser->activeSelf());
}

}  // namespace
