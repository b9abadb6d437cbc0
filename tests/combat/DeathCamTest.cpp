// The death and spectator camera on a small match: who the spectator search finds and in which
// order, which deaths start the death view, the thrown camera's push, the turn to the killer and
// what happens after it, following a team-mate, and the speed estimate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/DeathCam.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "match/CamChanger.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/match/BodyFixture.h"

using GameClass::PlayerData;

namespace {

class DeathCamera : public bodytest::Bodies {
protected:
    void SetUp() override {
        Bodies::SetUp();
        DeathCam::Init();
        cam = DeathCam::goCam->transform();
    }

    // Ten living players of team 0 with bodies; the local player in `local`.
    void FullTeam(int local) {
        Controll::localid = local;
        for (int id = 0; id < 10; ++id) Player(id, 0, Vector3(static_cast<float>(id), 0, 0))->health = 100;
    }

    // The ids the search finds one after the other, each found player taken out of the running (his
    // body taken away for the moment).
    static std::vector<int> Order(int current, int direction) {
        std::vector<int> found;
        std::vector<Ref<GameObject>> bodies(10);
        for (int id; (id = DeathCam::GetNextSpecFollowPlayerID(0, current, direction)) >= 0;) {
            found.push_back(id);
            std::swap(bodies[static_cast<size_t>(id)], PLH::Get(id)->po->go);
        }
        for (int id : found) std::swap(bodies[static_cast<size_t>(id)], PLH::Get(id)->po->go);
        return found;
    }

    static GameObject* Block(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }

    Transform* cam = nullptr;
};

TEST_F(DeathCamera, SearchOrderWrapsRoundAndNeverFindsTheCurrentPlayer) {
    FullTeam(5);
    using V = std::vector<int>;
    struct Case {
        int current, direction;
        V order;
    } cases[] = {
        {5, 1, {6, 7, 8, 9, 0, 1, 2, 3, 4}},   // the death view follows the victim, so it starts after it
        {5, -1, {4, 3, 2, 1, 0, 9, 8, 7, 6}},  // backwards
        {-1, 0, {0, 1, 2, 3, 4, 6, 7, 8, 9}},  // nobody followed; the local player is never a candidate
        {-1, -1, {9, 8, 7, 6, 4, 3, 2, 1, 0}}, {2, 1, {3, 4, 6, 7, 8, 9, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.direction);
        EXPECT_EQ(Order(c.current, c.direction), c.order);
    }
    // Another team, a dead player, a player without body and an empty slot are skipped.
    PLH::Get(7)->team = 1;
    PLH::Get(8)->health = 0;
    PLH::Get(9)->po->go = nullptr;
    PLH::Delete(0);
    EXPECT_EQ(Order(5, 1), (V{6, 1, 2, 3, 4}));
    // The test switch lifts the team and health conditions, not the body.
    DeathCam::m_PoligonTest = true;
    EXPECT_EQ(Order(5, 1), (V{6, 7, 8, 1, 2, 3, 4}));
}

TEST_F(DeathCamera, OnlyTheLocalOrTheFollowedTeamMatesDeathStartsTheDeathView) {
    Controll::gamemode = 2;
    Player(0, 0);
    Player(1, 0, Vector3(2, 0, 0))->health = 100;
    Player(2, 1, Vector3(0, 0, 10))->health = 100;
    Player(3, 0, Vector3(4, 0, 0))->health = 100;

    // An enemy's death and a team-mate's who is not followed leave the camera alone.
    DeathCam::DeathCamActivate(0, 2, Vector3(), Vector3(), Vector3());
    DeathCam::DeathCamActivate(2, 1, Vector3(), Vector3(), Vector3());
    EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::None);

    // The local death: the death camera shows, the hub goes off, the killer is the one to turn to.
    DeathCam::DeathCamActivate(2, 0, Vector3(1, 0, 1), Vector3(0, 90, 0), Vector3());
    EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::DeathCam);
    EXPECT_EQ(CamChanger::current, GameCamera::DeathCamera);
    EXPECT_TRUE(DeathCam::goCam->activeSelf());
    EXPECT_FLOAT_EQ(DeathCam::GetCamera()->fieldOfView, 60);
    EXPECT_EQ(DeathCam::FollowId(), 0) << "the victim's body";
    EXPECT_EQ(DeathCam::trKillerFollow.get(), PLH::Get(2)->po->go->transform());
    EXPECT_NEAR((cam->position() - Vector3(1, 1.62f, 1)).magnitude(), 0, 1e-4f);
    EXPECT_FALSE(DeathCam::rb->isKinematic) << "thrown";
    // A second kill during the death view changes nothing: the first killer stays.
    DeathCam::DeathCamActivate(3, 0, Vector3(), Vector3(), Vector3());
    EXPECT_EQ(DeathCam::trKillerFollow.get(), PLH::Get(2)->po->go->transform());

    // Spectating team-mate 1: its death starts the death view again, a death by its own hand turns
    // to nobody.
    DeathCam::Deactivate();
    EXPECT_FALSE(DeathCam::show());
    ASSERT_TRUE(DeathCam::TryFollowNextSpecPlayer(1, 0));
    EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::SpecCam);
    DeathCam::DeathCamActivate(3, 3, Vector3(), Vector3(), Vector3());
    EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::SpecCam) << "not the followed one";
    DeathCam::DeathCamActivate(1, 1, Vector3(), Vector3(), Vector3());
    EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::DeathCam);
    EXPECT_FALSE(DeathCam::trKillerFollow);

    // Without a local slot nothing happens.
    DeathCam::Deactivate();
    Controll::localid = -1;
    DeathCam::DeathCamActivate(2, 0, Vector3(), Vector3(), Vector3());
    EXPECT_FALSE(DeathCam::show());
}

TEST_F(DeathCamera, TheThrownCameraTakesThePushOnceAsAForceScaledOnVoxelMaps) {
    Player(0, 0);
    Player(2, 1, Vector3(0, 0, 10));
    for (const bool voxel : {false, true}) {
        SCOPED_TRACE(voxel ? "voxel" : "classic");
        DeathCam::Deactivate();
        Controll::voxelplayer = voxel;
        const float s = voxel ? 1.4f : 1.0f;
        DeathCam::DeathCamActivate(2, 0, Vector3(0, 5, 0), Vector3(), Vector3(0, 0, 300));
        EXPECT_NEAR(cam->position().y, 5 + 1.62f * s, 1e-4f);
        StepSeconds(0.1f);
        // A force over one step of the default body (mass 1, no drag): 300 x s x the fixed step.
        const float vz = 300 * s * Time::fixedDeltaTime();
        EXPECT_NEAR(DeathCam::rb->velocity().z, vz, 1e-3f);
        StepSeconds(0.2f);
        EXPECT_NEAR(DeathCam::rb->velocity().z, vz, 1e-3f) << "pushed once only";
        EXPECT_LT(DeathCam::rb->velocity().y, 0) << "it falls";
        EXPECT_EQ(DeathCam::FollowId(), 0);
    }
}

TEST_F(DeathCamera, TurnsToTheKillerFromTwoSecondsUnlessTheMapHidesHim) {
    Block("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    Player(0, 0);
    Player(2, 1, Vector3(0, 0, 10))->health = 100;
    const Vector3 head(0, 1.4f, 10);
    auto aimError = [&] { return Vector3::Angle(cam->forward(), head - cam->position()); };

    struct Case {
        const char* wall;  // between the camera and the killer; none when empty
        bool turns;
    } cases[] = {{"", true}, {"solid_group_world", false}, {"crate", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        DeathCam::Deactivate();
        GameObject* wall = *c.wall ? Block(c.wall, Vector3(0, 1.5f, 5), Vector3(4, 3, 0.2f)) : nullptr;
        // Dead at the origin looking away from the killer.
        DeathCam::DeathCamActivate(2, 0, Vector3(), Vector3(0, 180, 0), Vector3());
        StepSeconds(1.9f);
        EXPECT_NEAR(cam->eulerAngles().y, 180, 1e-3f) << "no turn in the first two seconds";
        StepSeconds(2.5f);
        if (c.turns) {
            EXPECT_LT(aimError(), 1.0f);
        } else {
            EXPECT_NEAR(cam->eulerAngles().y, 180, 1e-3f);
        }
        if (wall) Object::DestroyImmediate(wall);
    }
    // A killer who left gives no turn.
    DeathCam::Deactivate();
    DeathCam::DeathCamActivate(2, 0, Vector3(), Vector3(0, 180, 0), Vector3());
    PLH::Delete(2);
    StepSeconds(4.0f);
    EXPECT_NEAR(cam->eulerAngles().y, 180, 1e-3f);
}

TEST_F(DeathCamera, AfterFiveSecondsOnlyTheBombModeSpectatesOrFreezes) {
    Player(0, 0);
    Player(2, 1, Vector3(0, 0, 10))->health = 100;
    struct Case {
        int gamemode;
        bool mate;
        DeathCam::DeathCamMode mode;
        bool kinematic;
    } cases[] = {
        {0, true, DeathCam::DeathCamMode::DeathCam, false},  // stays where physics leaves it
        {2, true, DeathCam::DeathCamMode::SpecCam, true},
        {2, false, DeathCam::DeathCamMode::DeathCam, true},  // nobody to follow: frozen in place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gamemode << c.mate);
        DeathCam::Deactivate();
        PLH::Delete(3);
        if (c.mate) Player(3, 0, Vector3(5, 0, 5))->health = 100;
        Controll::gamemode = c.gamemode;
        DeathCam::DeathCamActivate(2, 0, Vector3(), Vector3(), Vector3(0, 0, 100));
        StepSeconds(4.9f);
        EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::DeathCam);
        StepSeconds(0.2f);
        EXPECT_EQ(DeathCam::Mode, c.mode);
        EXPECT_EQ(DeathCam::rb->isKinematic, c.kinematic);
        if (c.mode == DeathCam::DeathCamMode::SpecCam) {
            EXPECT_EQ(DeathCam::FollowId(), 3);
        }
        if (c.kinematic) {
            const Vector3 at = cam->position();
            StepSeconds(0.5f);
            if (c.mate) {
                EXPECT_NEAR((cam->position() - Vector3(5, 1.621f, 5)).magnitude(), 0, 1e-3f);
            } else {
                EXPECT_EQ(cam->position(), at);
            }
        }
    }
}

TEST_F(DeathCamera, SpectatingFollowsATeamMateAndMovesOnWhenHeLeaves) {
    Controll::gamemode = 2;
    Player(0, 0);
    PlayerData* a = Player(3, 0, Vector3(2, 0, 2));
    PlayerData* b = Player(6, 0, Vector3(-2, 0, 4));
    PlayerData* foe = Player(4, 1, Vector3(0, 0, 9));
    a->health = b->health = foe->health = 100;

    EXPECT_FALSE(DeathCam::TryFollowNextSpecPlayer(4, 0)) << "online the other team is refused";
    ASSERT_TRUE(DeathCam::TryFollowNextSpecPlayer(-1, 0));
    EXPECT_EQ(DeathCam::FollowId(), 3);
    EXPECT_FLOAT_EQ(DeathCam::GetCamera()->fieldOfView, 50);
    EXPECT_FALSE(DeathCam::TryFollowNextSpecPlayer(3, 0)) << "already followed";
    // The camera sits at his eyes and looks with his smoothed pitch and his body's yaw.
    PLH::Move(3, Vector3(2, 0, 3), 12, 30, 0);
    StepSeconds(1.0f);
    Transform* body = a->po->go->transform();
    EXPECT_NEAR((cam->position() - (body->position() + Vector3(0, 1.621f, 0))).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(body->position().z, 3, 0.01f);
    EXPECT_NE(a->AngleX, 0);
    EXPECT_NEAR(Mathf::DeltaAngle(cam->eulerAngles().x, a->AngleX), 0, 1e-3f);
    EXPECT_NEAR(cam->eulerAngles().y, 30, 0.1f);

    // He leaves: the next frame follows the next one forwards.
    PLH::Delete(3);
    Step(1);
    EXPECT_EQ(DeathCam::FollowId(), 6);
    EXPECT_EQ(DeathCam::Mode, DeathCam::DeathCamMode::SpecCam);

    // A local spectator of team 2 never follows anyone, nor outside the bomb mode.
    DeathCam::Deactivate();
    PLH::Get(0)->team = 2;
    EXPECT_FALSE(DeathCam::TryFollowNextSpecPlayer(-1, 0));
    PLH::Get(0)->team = 0;
    Controll::gamemode = 0;
    EXPECT_FALSE(DeathCam::TryFollowNextSpecPlayer(-1, 0));
    EXPECT_FALSE(DeathCam::show());
}

TEST_F(DeathCamera, SpeedEstimateFromTheCameraMotion) {
    struct Case {
        Vector3 move;
        float dt, speed;
    } cases[] = {
        {{0, 0, 0}, 1 / 60.0f, 0.0f},
        {{0.1f, 0, 0}, 1 / 60.0f, 21.42f},
        {{0, 0.05f, 0}, 1 / 30.0f, 5.355f},
        {{3, 0, 0}, 0.0f, 5.355f},  // a frame that took no time keeps the last estimate
    };
    cam->SetPosition(Vector3(1, 2, 3));
    Step(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        cam->SetPosition(cam->position() + c.move);
        Step(1, c.dt);
        EXPECT_NEAR(DeathCam::GetSpeed(), c.speed, 1e-3f);
    }
}

}  // namespace
