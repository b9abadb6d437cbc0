// The local player's hand grenades: the offline throw, the throw preview over a floor, and the swap
// back to the last weapon.
#include <gtest/gtest.h>

#include "combat/GOC.h"
#include "combat/Grenade.h"
#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"
#include "match/Controll.h"
#include "match/VoxelControll.h"
#include "tests/support/EngineFixture.h"

namespace {

// Checks the hand grenade from three sides: the Grenade that CreateGrenade returns, the preview
// line and markers that the weapon's per-frame work leaves after some steps, and LastSelectWeapon
// when no earlier slot is known. The fixture supplies what a throw reads: a voxel-mode player, a
// camera tilted upward and a floor to bounce on. Weapons are put straight into currweapon, so no
// slot or model is involved. The Controll and VoxelControll values are static and shared by the
// tests, so SetUp writes them afresh.
class Throwing : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartEngine();
        GameObject::Create("goc")->AddComponent<GOC>();
        GameObject* floor = GameObject::Create("floor");
        floor->layer = Layers::LevelCollision;
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        // The box is one unit high and centred at y = -0.5, so its upper face is at y = 0, 1.6
        // below the camera.
        floor->AddComponent<engine::BoxCollider>()->size = Vector3(1000, 1, 1000);
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        Controll::active = true;
        Controll::voxelplayer = true;
        GameObject* cam = GameObject::Create("cam");
        cam->transform()->SetPosition(Vector3(0, 1.6f, 0));
        cam->transform()->SetLocalEulerAngles(Vector3(350, 0, 0));  // a little upward
        VoxelControll::trCamera = cam->transform();
        Step();
    }
    void TearDown() override {
        // A static outlives the fixture; left true, it would put later tests into voxel mode.
        Controll::voxelplayer = false;
        EngineFixture::TearDown();
    }
    void Hold(int id, int cls) {
        auto w = std::make_shared<GameClass::WeaponObject>();
        w->it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "w" + std::to_string(id));
        w->it->subid = cls;
        sh->currweapon = w;
    }
    // Entries of goBounce can be empty, so the pointer is tested before the state; each active
    // marker adds one.
    int ActiveMarkers() const {
        int n = 0;
        for (const auto& m : sh->goBounce) n += m && m->activeSelf();
        return n;
    }
    Shooter* sh = nullptr;
};

TEST_F(Throwing, OfflineThrowArmsAGrenadeOfTheItemsKind) {
    struct Case {
        int wid;
        int type;
        float force, bounce;
    } cases[] = {{64, 0, 30, 0.5f}, {65, 1, 30, 0.5f}, {66, 2, 30, 0.5f}, {93, 0, 60, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wid);
        Grenade* g = sh->CreateGrenade(c.wid);
        ASSERT_TRUE(g);
        // The name carries the object's own instance id, so the expected text can only be built
        // after the throw.
        EXPECT_EQ(g->gameObject()->name, "obj_" + std::to_string(g->gameObject()->GetInstanceID()));
        EXPECT_EQ(g->m_Type, c.type);
        EXPECT_NEAR(g->m_Force, c.force * VoxelControll::scl, 1e-4f);
        EXPECT_FLOAT_EQ(g->m_Bounce, c.bounce);
        EXPECT_EQ(g->ExplodeEffect, 0);
        EXPECT_NEAR(g->tExplodeTime, Time::realtimeSinceStartup() + 3, 1e-3f);
        // The camera's pitch of 350 degrees is 10 degrees up, a view direction of about (0, 0.17,
        // 0.98); both bounds lie below those values.
        EXPECT_GT(g->m_Direction.z, 0.9f);
        EXPECT_GT(g->m_Direction.y, 0.1f);  // thrown a little upward
        Object::DestroyImmediate(g->gameObject());
    }
}

TEST_F(Throwing, PreviewFollowsTheHeldGrenadeAndHidesForOtherWeapons) {
    struct Case {
        int wid;
        size_t points;
        int maxMarkers;
    } cases[] = {{93, 128, 2}, {64, 64, 3}};
    // The longer line comes first: going from 93 to 64 the points must shrink from 128 to 64, so
    // leftovers of the previous preview would be noticed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wid);
        Hold(c.wid, 8);
        Step(60);  // the smoothed frame time settles, and the preview steps with it
        ASSERT_TRUE(sh->goLR);
        EXPECT_TRUE(sh->goLR->activeSelf());
        EXPECT_EQ(sh->csLR->positions.size(), c.points);
        EXPECT_GE(ActiveMarkers(), 1);
        EXPECT_LE(ActiveMarkers(), c.maxMarkers);
        EXPECT_LE(ProjectilePredict::GetBounces().size(), static_cast<size_t>(c.maxMarkers));
    }
    // Weapon 64 is still held here, the one the throw test expects to be type 0, hence colour 0.
    EXPECT_EQ(sh->csLR->endColor, sh->cPredict[0]);
    Hold(5, 3);
    Step();
    EXPECT_FALSE(sh->goLR->activeSelf());
    EXPECT_EQ(ActiveMarkers(), 0);
}

TEST_F(Throwing, LastSelectWeaponWithNothingBeforeDoesNothing) {
    Hold(5, 3);
    auto held = sh->currweapon;
    // -1 stands for no previous slot; the call must leave both it and the held object as they are.
    sh->lastweaponslot = -1;
    sh->LastSelectWeapon();
    EXPECT_EQ(sh->currweapon, held);
    EXPECT_EQ(sh->lastweaponslot, -1);
}

}  // namespace
