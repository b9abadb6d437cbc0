// Defusing the offline bomb: looking at it from close by while standing still starts and keeps the
// HUD's defuse bar, looking away or moving stops it, and only team 0 defuses, only in the bomb mode.
#include <gtest/gtest.h>

#include "combat/Shooter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "match/Controll.h"
#include "match/MapTriggers.h"
#include "match/PLH.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/HudNotices.h"

namespace {

class Defuse : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(testsupport::MakeHud());
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        Controll::csCam = GameObject::Create("camera")->AddComponent<engine::Camera>();
        Controll::gamemode = 2;
        Controll::speed = 0;
        bomb = Box("bomb", 1.5f);
        bomb->AddComponent<cebomb>();
        crate = Box("crate", 50);
    }
    GameObject* Box(const char* name, float z) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<engine::BoxCollider>()->size = Vector3(0.5f, 0.5f, 0.5f);
        go->transform()->SetPosition(Vector3(0, 0, z));
        return go;
    }
    // One defuse ray: the ray runs at most every 0.1 s.
    void Look() {
        Step(7);
        sh->UpdateDefuse();
    }
    Shooter* sh = nullptr;
    GameObject* bomb = nullptr;
    GameObject* crate = nullptr;
};

TEST_F(Defuse, LookingAtTheBombStandingStillDrivesTheBar) {
    Look();
    EXPECT_TRUE(sh->inDefuse);
    EXPECT_EQ(testsupport::DefuseBar(), "running");
    Look();
    EXPECT_TRUE(sh->inDefuse) << "kept";

    // Something else in front of the bomb interrupts.
    crate->transform()->SetPosition(Vector3(0, 0, 0.8f));
    Look();
    EXPECT_FALSE(sh->inDefuse);
    EXPECT_EQ(testsupport::DefuseBar(), "leaving");

    crate->transform()->SetPosition(Vector3(0, 0, 50));
    Look();
    ASSERT_TRUE(sh->inDefuse);
    Controll::speed = 1;
    Look();
    EXPECT_FALSE(sh->inDefuse) << "moving";

    Controll::speed = 0;
    Look();
    ASSERT_TRUE(sh->inDefuse);
    bomb->transform()->SetPosition(Vector3(0, 0, 2.5f));
    Look();
    EXPECT_FALSE(sh->inDefuse) << "out of reach: the ray meets nothing";
}

TEST_F(Defuse, OnlyTeamZeroDefusesAndOnlyInTheBombMode) {
    struct Case {
        const char* what;
        int mode, team;  // team -1: no local slot
        bool defuses;
    } cases[] = {
        {"team 0", 2, 0, true},
        {"no local slot counts as team 0", 2, -1, true},
        {"team 1", 2, 1, false},
        {"another mode", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sh->inDefuse = false;
        PLH::player.fill(nullptr);
        Controll::localid = -1;
        if (c.team >= 0) {
            PLH::Add(0, "me", c.team, 0, 0, c.team, 0);
            Controll::localid = 0;
        }
        Controll::gamemode = c.mode;
        Look();
        EXPECT_EQ(sh->inDefuse, c.defuses);
    }
}

}  // namespace
