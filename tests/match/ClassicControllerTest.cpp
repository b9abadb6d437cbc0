// The classic character on the motor: the held jump, the freeze, speeds by weapon, the automatic
// crouch under an overhang inside a volume, the recoil on the camera, and position sending (pull-back
// along the history, the spawn resend, what counts as a change, the movement bits), and the walk up
// the yard map's ramp onto its platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/PlayerData.h"
#include "engine/render/Camera.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/ExampleCharacterController.h"
#include "match/PLH.h"
#include "tests/engine/PhysicsTestUtil.h"

using namespace engine;
using namespace physicstest;

namespace {

class ClassicController : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        MakeGround();
        if (HasFatalFailure()) return;
        GameObject* ch = GameObject::Create("ExampleCharacter");
        GameObject* root = GameObject::Create("Root");
        root->transform()->SetParent(ch->transform(), false);
        GameObject* cam = GameObject::Create("ExampleCamera");
        cam->AddComponent<Camera>();
        GameObject* pl = GameObject::Create("ExamplePlayer");
        Controll::goCharacter = ch;
        Controll::goCamera = cam;
        Controll::goControll = pl;
        player = ExamplePlayer::Attach(ch, cam, pl);
        ASSERT_TRUE(player);
        Controll::csPlayer = player;
        ctrl = player->Character.get();
        motor = ctrl->Motor.get();
        ControllTouch::movex = ControllTouch::movez = ControllTouch::tx = ControllTouch::ty = 0;
        Spawn({0, 0, 0}, 0);
        StepSeconds(0.3f);
        ASSERT_TRUE(motor->groundingStatus().isStableOnGround);
    }

    // Where the character stands; made before it, since a scene load would take it away.
    virtual void MakeGround() { MakeBox("floor", {0, -0.5f, 0}, {60, 1, 60}); }

    void Spawn(Vector3 at, float yaw) { ExamplePlayer::SpawnAt(at.x, at.y, at.z, yaw); }

    // A local slot, so the walked distance is kept and the pull-back applies.
    GameClass::PlayerData* LocalSlot() {
        PLH::Add(0, "Me", 0, 1, 0, 0, 0);
        Controll::localid = 0;
        return PLH::Get(0);
    }

    // One sending step with the motor at (x, y, z); held keeps it inside the real-time limit.
    void SendAt(float x, float z, bool held = false) {
        motor->SetPosition({x, ground, z}, true);
        ctrl->lastsend = held ? 1e9f : 0.0f;
        ctrl->UpdateSendPosition();
    }

    Vector3 Planar(Vector3 v) const { return {v.x, 0, v.z}; }

    ExamplePlayer* player = nullptr;
    ExampleCharacterController* ctrl = nullptr;
    CharacterMotor* motor = nullptr;
    float ground = 0;
};

TEST_F(ClassicController, HeldJumpJumpsOnceAndAgainAfterARelease) {
    int takeoffs = 0;
    bool wasGrounded = true;
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            Step();
            const bool grounded = motor->groundingStatus().isStableOnGround;
            if (wasGrounded && !grounded && motor->baseVelocity.y > 0) ++takeoffs;
            wasGrounded = grounded;
        }
    };
    ControllTouch::inJumpKey = true;
    run(1.5f);  // about three jumps' time
    EXPECT_EQ(takeoffs, 1);
    EXPECT_TRUE(wasGrounded);

    ControllTouch::inJumpKey = ControllTouch::inJumpKeyUsed = false;
    run(0.1f);
    ControllTouch::inJumpKey = true;
    run(1.0f);
    EXPECT_EQ(takeoffs, 2);
}

TEST_F(ClassicController, FreezeHoldsTheStickUntilFreezetimeAndMovesInThatStep) {
    const Vector3 start = motor->transientPosition();
    Controll::inFreeze = true;
    Controll::freezetime = Time::time() + 0.5f;
    ControllTouch::movex = 1;
    while (Time::time() + 1.0f / 60 < Controll::freezetime) {
        Step();
        ASSERT_TRUE(Controll::inFreeze);
        EXPECT_EQ(ctrl->moveInputVector, Vector3::zero());
    }
    EXPECT_LT(Vector3::Distance(Planar(motor->transientPosition()), Planar(start)), 1e-3f);
    Step();
    ASSERT_GE(Time::time(), Controll::freezetime);
    EXPECT_FALSE(Controll::inFreeze);
    EXPECT_EQ(ctrl->moveInputVector, Vector3(0, 0, 1)) << "the step that ends the freeze keeps the stick";
    StepSeconds(0.3f);
    EXPECT_GT(motor->transientPosition().z, start.z + 0.5f);
}

TEST_F(ClassicController, SpeedsByWeaponClassAndCrouched) {
    struct Case {
        int weaponClass;
        bool crouched;
        float speed;
    };
    const Case cases[] = {{0, false, 5.5f}, {2, false, 5.25f}, {6, false, 5.6f}, {5, false, 4.4f},
                          {3, false, 5.0f}, {9, false, 5.0f},  {0, true, 3.3f},  {5, true, 2.64f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponClass);
        Spawn({0, 0, 0}, 0);
        ctrl->ApplyWeapon(c.weaponClass);
        EXPECT_EQ(ctrl->MaxAirMoveSpeed, ctrl->MaxStableMoveSpeed);
        EXPECT_FLOAT_EQ(ctrl->m_CrouchMoveSpeedFactor, 0.6f);
        ControllTouch::movex = 1;
        ctrl->m_IsCrouching = ctrl->_shouldBeCrouchingByKey = c.crouched;
        StepSeconds(0.6f);
        EXPECT_NEAR(Planar(motor->baseVelocity).magnitude(), c.speed, 0.02f);
        EXPECT_EQ(ctrl->IsCrouching(), c.crouched);
        ControllTouch::movex = 0;
    }

    // A weapon selection sets them through the held weapon's class.
    auto w = std::make_shared<GameClass::Weapon>(1);
    w->info = std::make_shared<GameClass::BaseItemInfo>(7, 0, "mg");
    w->info->subid = 5;
    HUDInv::wpn[1] = w;
    ctrl->MaxStableMoveSpeed = ctrl->MaxAirMoveSpeed = 5;
    ctrl->m_CrouchMoveSpeedFactor = 1;
    GameObject::Create("weapon")->AddComponent<Shooter>()->SelectWeapon(1, true, true);
    EXPECT_FLOAT_EQ(ctrl->MaxStableMoveSpeed, 4.4f);
    EXPECT_FLOAT_EQ(ctrl->MaxAirMoveSpeed, 4.4f);
    EXPECT_FLOAT_EQ(ctrl->m_CrouchMoveSpeedFactor, 0.6f);
}

// Walking +x under a slab whose underside is at 1.8 (x 2..4): the full capsule's top catches its
// edge while the slim probe does not, so inside a volume the character crouches, passes under and
// stands up beyond; outside one it stays blocked at the edge.
TEST_F(ClassicController, AutoCrouchUnderAnOverhangOnlyInsideAVolume) {
    MakeBox("overhang", {3, 2.3f, 0}, {2, 1, 6});
    for (bool volume : {true, false}) {
        SCOPED_TRACE(volume);
        GameObject* trigger = volume ? MakeBox("volume", {3, 1, 0}, {10, 2, 6}, 0, true) : nullptr;
        if (trigger) trigger->AddComponent<AutoCrouchTrigger>();
        Spawn({0, 0, 0}, 90);
        FixedStep(2);
        ControllTouch::movex = 1;
        bool crouchedUnder = false, everCrouched = false;
        for (int i = 0; i < 150 && motor->transientPosition().x < 6.5f; ++i) {
            FixedStep();
            const float x = motor->transientPosition().x;
            everCrouched |= ctrl->IsCrouching();
            if (x > 2.5f && x < 3.5f) crouchedUnder = ctrl->m_IsCrouching;
        }
        ControllTouch::movex = 0;
        if (volume) {
            EXPECT_TRUE(ctrl->m_AutoCrouchingIsAllowed);
            EXPECT_TRUE(crouchedUnder);
            EXPECT_GE(motor->transientPosition().x, 6.5f);
            EXPECT_FALSE(ctrl->IsCrouching()) << "stands up once a standing capsule fits";
            EXPECT_NEAR(motor->capsule()->height, motor->initialCapsuleHeight(), 1e-4f);
        } else {
            EXPECT_FALSE(everCrouched);
            EXPECT_LT(motor->transientPosition().x, 2.0f);
        }
        if (trigger) Object::DestroyImmediate(trigger);
    }
}

TEST_F(ClassicController, AutoCrouchedFlagClearsOnlyInsideAVolumeOrBySpawn) {
    // In the open, crouched by the automatic rule: outside a volume it stays crouched.
    ctrl->m_IsCrouching = ctrl->m_IsAutoCrouched = true;
    ctrl->SetAutoCrouchAllowed(false);
    StepSeconds(0.5f);
    EXPECT_TRUE(ctrl->m_IsCrouching);
    EXPECT_LT(motor->capsule()->height, motor->initialCapsuleHeight());
    // Back inside, nothing overhead: the flag runs out and the character stands.
    ctrl->SetAutoCrouchAllowed(true);
    StepSeconds(0.1f);
    EXPECT_FALSE(ctrl->IsCrouching());
    // A spawn stands it up and forbids the rule until a volume is entered.
    ctrl->m_IsCrouching = ctrl->m_IsAutoCrouched = true;
    Spawn({1, 0, 1}, 0);
    EXPECT_FALSE(ctrl->IsCrouching());
    EXPECT_FALSE(ctrl->m_AutoCrouchingIsAllowed);
    EXPECT_NEAR(motor->capsule()->height, motor->initialCapsuleHeight(), 1e-4f);
}

TEST_F(ClassicController, RecoilKickIsTakenOnceAndTheSwingAddedEveryFrame) {
    // The view whose kick the controllers take; its own chain stays off.
    GameObject::Create("Weapon")->AddComponent<Shooter>()->SetEnabled(false);
    Transform* cam = Controll::goCamera->transform();
    Shooter::cs->vAddRot = Vector3(2, 3, 0);
    Step();
    EXPECT_EQ(Shooter::cs->vAddRot, Vector3::zero());
    EXPECT_NEAR(cam->eulerAngles().y, 3, 1e-3f);
    EXPECT_NEAR(cam->eulerAngles().x, 2, 1e-3f) << "a kick up of 2 turns the view by 2";
    Step();
    EXPECT_NEAR(cam->eulerAngles().y, 3, 1e-3f);
    Shooter::cs->vCamRot = Vector3(1, 0, 0);
    Step(3);
    EXPECT_NEAR(cam->eulerAngles().x, 3, 1e-3f) << "the swing is added on top each frame, not summed";
    Shooter::cs->vCamRot = Vector3::zero();
    Step();
    EXPECT_NEAR(cam->eulerAngles().x, 2, 1e-3f);
}

TEST_F(ClassicController, PullBackAlongTheHistoryAndTheWalkedDistance) {
    struct Case {
        std::vector<float> moves;  // the last is a sending step, the others are held
        float sent;
    };
    const Case cases[] = {
        {{0.2f, 0.4f, 0.6f}, 0.4f},
        {{0.1f, 0.2f, 0.3f, 0.45f}, 0.45f},  // within the limit: no pull-back
        {{0.5f, 0.6f}, 0.6f},                // no entry near enough: stays
        {{0.6f}, 0.6f},
    };
    GameClass::PlayerData* me = LocalSlot();
    ASSERT_TRUE(me);
    ground = ExampleCharacterController::Round2(motor->transientPosition().y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        ctrl->sendpos = {0, ground, 0};
        ctrl->storepos.clear();
        me->dist = 0;
        for (size_t i = 0; i < c.moves.size(); ++i) SendAt(c.moves[i], 0, i + 1 < c.moves.size());
        EXPECT_FLOAT_EQ(ctrl->sendpos[0], c.sent);
        EXPECT_NEAR(motor->transientPosition().x, c.sent, 1e-5f);
        EXPECT_NEAR(me->dist, c.moves.back(), 1e-5f) << "the walked distance grows by the full move";
    }
    // The history keeps the last 25 rounded positions, sent or not.
    for (int i = 0; i < 30; ++i) SendAt(0.001f * i + 0.004f, 0, true);
    EXPECT_EQ(ctrl->storepos.size(), 25u);
    EXPECT_FLOAT_EQ(ctrl->storepos.back().x, 0.03f);
}

TEST_F(ClassicController, SpawnResendsWithoutPullBack) {
    GameClass::PlayerData* me = LocalSlot();
    ground = ExampleCharacterController::Round2(motor->transientPosition().y);
    SendAt(0.3f, 0);
    Spawn({10, ground, 10}, 0);
    const int skipped = ctrl->skippedsend;
    me->dist = 0;
    ctrl->lastsend = 0;
    ctrl->UpdateSendPosition();
    EXPECT_EQ(ctrl->skippedsend, skipped) << "the spawn point is sent";
    EXPECT_FLOAT_EQ(ctrl->sendpos[0], 10);
    EXPECT_FLOAT_EQ(ctrl->sendpos[1], ground);
    EXPECT_FLOAT_EQ(ctrl->sendpos[2], 10);
    EXPECT_NEAR(motor->transientPosition().x, 10, 1e-5f);
    EXPECT_FLOAT_EQ(me->dist, 0);
}

TEST_F(ClassicController, PitchAloneSendsNothingYawDoes) {
    ground = ExampleCharacterController::Round2(motor->transientPosition().y);
    SendAt(1, 1);
    const float pitch = ctrl->sendrot[0];
    ctrl->skippedsend = 0;
    PlayerCharacterInputs look;
    look.CameraRotation = Quaternion::Euler(20, 0, 0);
    ctrl->SetInputs(look);
    for (int i = 1; i <= 20; ++i) {
        SendAt(1, 1);
        EXPECT_EQ(ctrl->skippedsend, i % 20);
    }
    EXPECT_FLOAT_EQ(ctrl->sendrot[0], pitch);
    motor->SetRotation(Quaternion::Euler(0, 30, 0), true);
    SendAt(1, 1);
    EXPECT_NEAR(ctrl->sendrot[1], 30, 1e-3f);
    EXPECT_NEAR(ctrl->sendrot[0], 20, 1e-3f) << "the pitch goes with the next message";
    EXPECT_EQ(ctrl->skippedsend, 0);
}

// The same character in the classic yard map, on its level collision.
class ClassicControllerInYard : public ClassicController {
protected:
    void MakeGround() override { ASSERT_TRUE(LoadScene("scenes/map_yard")); }
};

// From the floor at the ramp's foot, walking -x: up the ramp and onto the 2 m platform it leads to.
TEST_F(ClassicControllerInYard, WalksUpTheRampOntoThePlatform) {
    Spawn({3, 0, 6}, 270);
    FixedStep(2);
    ControllTouch::movex = 1;
    float highest = 0;
    for (int i = 0; i < 200 && motor->transientPosition().x > -6.5f; ++i) {
        FixedStep();
        highest = std::max(highest, motor->transientPosition().y);
    }
    ControllTouch::movex = 0;
    FixedStep(5);
    const Vector3 at = motor->transientPosition();
    EXPECT_LE(at.x, -6.5f) << "stopped at " << at.x << " " << at.y;
    EXPECT_NEAR(at.y, 2.0f, 0.05f);
    EXPECT_LT(highest, 2.1f) << "no step up at the platform's edge";
    EXPECT_TRUE(motor->groundingStatus().isStableOnGround);
}

TEST(ClassicControllerBits, MovementBits) {
    struct Case {
        Vector3 input;
        bool air, duck;
        int bits;
    };
    const Case cases[] = {
        {{0, 0, 1}, false, false, 4},        {{0, 0, -1}, false, false, 8},
        {{1, 0, 0}, false, false, 1},        {{-1, 0, 0}, false, false, 2},
        {{1, 0, 0.4f}, false, false, 1},     {{-0.6f, 0, 1}, false, false, 6},
        {{0.7f, 0, -0.7f}, false, false, 9}, {{0, 0, 0}, true, true, 80},
        {{0, 0, 0.2f}, true, false, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExampleCharacterController::MovementBits(c.input, c.air, c.duck), c.bits)
            << c.input.x << "," << c.input.z;
    EXPECT_FLOAT_EQ(ExampleCharacterController::Round2(0.125f), 0.12f);
    EXPECT_FLOAT_EQ(ExampleCharacterController::Round2(0.375f), 0.38f);
}

}  // namespace
