// The voxel player on a small block grid: the box tests and their contact groups, the placement
// test, sliding along a wall, climbing one block only on the ground, ducking through a low gap,
// the jump curve with Space and with the touch key, the speed factors, one step per late frame, the
// developer's F12 that gives back unused assets, the camera's kick and pitch limit, and the
// rounding and movement bits of what is sent.
#include <gtest/gtest.h>

#include "combat/Shooter.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "hud/HUD.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/VUtil.h"
#include "match/VoxelControll.h"
#include "match/VoxelPlayer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelMap.h"

using engine::KeyCode;
using testsupport::EngineFixture;
using VC = VoxelControll;

namespace {

void Block(int x, int y, int z) {
    ASSERT_TRUE(VoxelMap::SetBlock(x, y, z, Color::white(), 1));
}

// Solid blocks over a box of cells, both ends included.
void Fill(int x0, int y0, int z0, int x1, int y1, int z1) {
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            for (int z = z0; z <= z1; ++z) Block(x, y, z);
}

class Grid : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::UseVoxelMode();
        testsupport::NewVoxelWorld(1, 1, 1);
    }
};

TEST_F(Grid, BoxTestsFindTheFirstBlockingCornerGroup) {
    Fill(0, 0, 0, 15, 0, 15);  // floor
    Block(8, 4, 8);            // above the head of a box at y 1
    Block(3, 3, 3);            // only the points 2 above the bottom of a tall box at y 1.5 meet it
    struct Case {
        const char* what;
        float x, y, z, h;
        bool free, ground, head, body;
        int count = 0;
        float rad = 0.4f;
    };
    const Case cases[] = {
        {"standing on the floor", 8.5f, 1, 8.5f, 2.75f, true, false, false, false, 16},
        {"crouched box has 12 points", 8.5f, 1, 8.5f, 1.9f, true, false, false, false, 12},
        {"a box of exactly 2 has 12", 8.5f, 1, 8.5f, 2.0f, true, false, false, false, 12},
        {"head in the block above", 8.5f, 1.5f, 8.5f, 2.75f, false, false, true, false},
        {"feet and head blocked: ground only", 8.5f, 0.5f, 8.5f, 3.6f, false, true, false, false},
        {"two above the bottom", 3.5f, 1.5f, 3.5f, 2.9f, false, false, false, true},
        {"crouched passes under it", 3.5f, 1.5f, 3.5f, 1.4f, true, false, false, false},
        // A corner at 8.0 belongs to cell 8; just short of it to cell 7.
        {"corner on the cell boundary", 7.75f, 1.5f, 8.5f, 2.75f, false, false, true, false, 0, 0.25f},
        {"corner short of the boundary", 7.74f, 1.5f, 8.5f, 2.75f, true, false, false, false, 0, 0.25f},
        // Below -1 a corner is outside the map; between -1 and 0 it counts in cell 0.
        {"corner between -1 and 0", 0.2f, 1, 8.5f, 2.75f, true, false, false, false},
        {"corner outside the map", -0.7f, 1, 8.5f, 2.75f, false, true, false, false},
        {"above the map top", 8.5f, 20, 8.5f, 2.75f, false, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VUtil::isValidBBox(c.x, c.y, c.z, c.rad, c.h), c.free) << c.what;
        EXPECT_EQ(VUtil::isGroundContact(), c.ground) << c.what;
        EXPECT_EQ(VUtil::isHeadContact(), c.head) << c.what;
        EXPECT_EQ(VUtil::bodycontact, c.body) << c.what;
        if (c.count) {
            EXPECT_EQ(VUtil::count, c.count) << c.what;
        }
    }
}

TEST_F(Grid, PointsFromHeight128UpNeverBlock) {
    testsupport::NewVoxelWorld(1, 8, 1);  // 128 high
    Fill(0, 126, 0, 15, 126, 15);
    // Head and the upper body points lie above the map, where nothing blocks.
    EXPECT_TRUE(VUtil::isValidBBox(8.5f, 127, 8.5f, 0.4f, 2.75f));
    Block(8, 127, 8);
    EXPECT_FALSE(VUtil::isValidBBox(8.5f, 127, 8.5f, 0.4f, 2.75f));
    EXPECT_TRUE(VUtil::isGroundContact());
}

TEST_F(Grid, ABlockMayNotBePlacedInACellTheBoxOccupies) {
    struct Case {
        float bx, by, bz;
        bool allowed;
    };
    // Box at (4.5, 1, 4.5), half width 0.45, height 2.75: cells x/z 4..4 (4.05..4.95), y 1..3.
    const Case cases[] = {{4.5f, 1.5f, 4.5f, false}, {4.5f, 3.5f, 4.5f, false}, {4.5f, 2.5f, 4.5f, false},
                          {5.5f, 1.5f, 4.5f, true},  {4.5f, 4.5f, 4.5f, true},  {4.5f, 0.5f, 4.5f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(VUtil::isValidBlockPlace(4.5f, 1, 4.5f, 0.45f, 2.75f, c.bx, c.by, c.bz), c.allowed)
            << c.bx << "," << c.by << "," << c.bz;
}

// Runs the controller in every frame, as the weapon's frame step does.
class Driver : public Component {
public:
    void Update() override { VoxelControll::Frame(); }
};

class Walk : public Grid {
protected:
    void SetUp() override {
        Grid::SetUp();
        Main::goCanvas = GameObject::Create("Canvas");
        Fill(0, 0, 0, 15, 0, 15);
        Controll::SetActive(true);
        ASSERT_TRUE(VC::trControll);
        GameObject::Create("Driver")->AddComponent<Driver>();
        Spawn(Vector3(8.5f, 1, 2.5f), 0);
    }
    void Spawn(Vector3 at, float yaw) {
        Controll::Spawn(at, yaw);
        Steps(2);  // settles on the floor
    }
    // Each frame of 0.06 s runs exactly one step.
    void Steps(int n) { Step(n, 0.06f); }
    void Hold(KeyCode k) { PressKey(k); }
};

TEST_F(Walk, ADiagonalMoveIntoAWallSlidesAlongIt) {
    Fill(0, 1, 5, 15, 4, 5);  // a wall across the way forward (+z)
    Hold(KeyCode::W);
    Hold(KeyCode::D);
    Steps(30);
    EXPECT_NEAR(VC::Pos.z, 4.6f, 0.36f);  // stopped in front of the wall
    EXPECT_LE(VC::Pos.z + VC::radius, 5.0f);
    EXPECT_GT(VC::Pos.x, 12.0f);  // kept going right along it
    EXPECT_FLOAT_EQ(VC::Pos.y, 1.0f);
}

TEST_F(Walk, OneBlockIsClimbedOnTheGroundOnly) {
    Fill(0, 1, 4, 15, 1, 15);  // a one-block step ahead
    for (bool airborne : {false, true}) {
        SCOPED_TRACE(airborne ? "airborne" : "on the ground");
        Controll::Spawn(Vector3(8.5f, 1, 3.5f), 0);
        VC::vel = Vector3(0, 0, 1);
        VC::inAir = airborne;  // the move of the next step sees this
        Steps(1);
        if (airborne) {
            EXPECT_FLOAT_EQ(VC::Pos.y, 1.0f);
            EXPECT_LT(VC::Pos.z, 3.6f);
        } else {
            EXPECT_FLOAT_EQ(VC::Pos.y, 2.0f);
            EXPECT_GT(VC::Pos.z, 3.6f);
        }
        EXPECT_FLOAT_EQ(VC::velocity.y, 0.0f);  // no jump
    }
}

TEST_F(Walk, ALowGapIsEnteredDuckedAndLeftStanding) {
    Fill(0, 3, 6, 15, 3, 9);  // ceiling two blocks above the floor over z 6..9
    Hold(KeyCode::W);
    bool ducked = false;
    for (int i = 0; i < 60 && VC::Pos.z < 8.0f; ++i) {
        Steps(1);
        if (VC::Pos.z > 6.4f) {
            ducked = true;
            EXPECT_TRUE(VC::inDuck) << VC::Pos.z;
            EXPECT_FLOAT_EQ(VC::boxheight, 1.9f);
        }
    }
    ASSERT_TRUE(ducked);
    // Crouched speed under the ceiling.
    EXPECT_FLOAT_EQ(VC::speed, 0.175f);
    for (int i = 0; i < 60 && VC::Pos.z < 11.0f; ++i) Steps(1);
    ASSERT_GE(VC::Pos.z, 11.0f);
    Steps(2);
    EXPECT_FALSE(VC::inDuck);
    EXPECT_FLOAT_EQ(VC::boxheight, 2.75f);
    EXPECT_FLOAT_EQ(VC::camheight, 2.4f);
    EXPECT_FLOAT_EQ(VC::Pos.y, 1.0f);
}

TEST_F(Walk, TheCrouchKeyHoldsUntilAStandingBoxFits) {
    PressKey(KeyCode::LeftControl);
    Steps(1);
    EXPECT_TRUE(VC::inDuck);
    Fill(8, 3, 2, 8, 3, 2);  // a ceiling over the crouched player
    ReleaseKey(KeyCode::LeftControl);
    Steps(3);
    EXPECT_TRUE(VC::inDuck);
    VoxelMap::SetBlock(8, 3, 2, Color::white(), 0);
    Steps(1);
    EXPECT_FALSE(VC::inDuck);
}

TEST_F(Walk, F12ReleasedGivesBackWhatNothingUsesAnyMore) {
    std::weak_ptr<engine::AudioClip> clip = engine::AudioClip::Load("sounds/hitmark");
    std::shared_ptr<engine::AudioClip> held = engine::AudioClip::Load("sounds/miss");
    ASSERT_FALSE(clip.expired()) << "the clip stays cached after its user let go";
    PressKey(KeyCode::F12);
    Steps(1);
    EXPECT_FALSE(clip.expired()) << "only the release acts";
    ReleaseKey(KeyCode::F12);
    Steps(1);
    EXPECT_TRUE(clip.expired());
    EXPECT_EQ(engine::AudioClip::Load("sounds/miss"), held) << "a clip in use stays";
}

TEST_F(Walk, JumpCurveAndRepeatWhileHeld) {
    struct Case {
        bool touch;
        int jumps;  // take-offs within 40 steps of holding the key
    };
    // Space jumps once per press; the touch key again at each landing.
    for (Case c : {Case{false, 1}, Case{true, 5}}) {
        SCOPED_TRACE(c.touch ? "touch" : "space");
        Spawn(Vector3(8.5f, 1, 8.5f), 0);
        if (c.touch)
            ControllTouch::inJumpKey = true;
        else
            PressKey(KeyCode::Space);
        Steps(1);
        const float rise[] = {0.88f, 0.64f, 0.40f, 0.16f};
        float y = 1.0f;
        for (float r : rise) {
            EXPECT_NEAR(VC::Pos.y - y, r, 1e-4f);
            y = VC::Pos.y;
            Steps(1);
        }
        EXPECT_NEAR(y, 3.08f, 1e-4f);
        int jumps = 1;
        bool wasUp = true;
        for (int i = 0; i < 40; ++i) {
            Steps(1);
            const bool up = VC::Pos.y > 1.0f;
            if (up && !wasUp) ++jumps;
            wasUp = up;
        }
        EXPECT_EQ(jumps, c.jumps);
        ControllTouch::inJumpKey = false;
        ReleaseKey(KeyCode::Space);
        Steps(8);
        EXPECT_FLOAT_EQ(VC::Pos.y, 1.0f);
        EXPECT_FALSE(VC::inAir);
    }
}

// A press of Space of any shortness jumps once: let go in its own frame, or before any step ran.
TEST_F(Walk, AQuickTapOfSpaceStillJumpsOnce) {
    struct Case {
        const char* what;
        float pressFrame, releaseFrame;  // frame lengths in seconds; 0: let go in the press frame
    };
    const Case cases[] = {
        {"let go in the frame of the press", 0.06f, 0},
        {"pressed and let go between two steps", 0.005f, 0.005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spawn(Vector3(8.5f, 1, 8.5f), 0);
        PressKey(KeyCode::Space);
        if (c.releaseFrame == 0) ReleaseKey(KeyCode::Space);
        Step(1, c.pressFrame);
        if (c.releaseFrame > 0) {
            ReleaseKey(KeyCode::Space);
            Step(1, c.releaseFrame);
        }
        int jumps = 0;
        bool wasUp = false;
        for (int i = 0; i < 30; ++i) {
            Steps(1);
            const bool up = VC::Pos.y > 1.0f;
            if (up && !wasUp) ++jumps;
            wasUp = up;
        }
        EXPECT_EQ(jumps, 1);
        EXPECT_FALSE(VC::inJumpKey);
        EXPECT_FLOAT_EQ(VC::Pos.y, 1.0f);
    }
}

TEST_F(Walk, SpeedFactors) {
    // Walking settles at one unit of velocity: 0.35 per step.
    Hold(KeyCode::W);
    Steps(30);
    EXPECT_FLOAT_EQ(VC::speed, 0.35f);
    EXPECT_NEAR(VC::vel.magnitude(), 1.0f, 1e-3f);
    const float z = VC::Pos.z;
    Steps(1);
    EXPECT_NEAR(VC::Pos.z - z, 0.35f, 1e-3f);
    Spawn(Vector3(8.5f, 1, 2.5f), 0);
    Hold(KeyCode::LeftShift);
    Steps(2);
    EXPECT_TRUE(VC::inSpeed);
    EXPECT_FLOAT_EQ(VC::speed, 0.49f);
    // The speed power-up while it lasts.
    HUD::iPowerupID = 4;
    HUD::tPowerupEnd = Time::time() + 10.0f;
    Spawn(Vector3(8.5f, 1, 2.5f), 0);
    EXPECT_FLOAT_EQ(VC::speed, 0.49f * 1.4f);
    HUD::iPowerupID = -1;
    // Below y 1 the player wades: slower, and the sprint ends.
    VoxelMap::SetBlock(8, 0, 4, Color::white(), 0);
    VoxelMap::SetBlock(8, 0, 5, Color::white(), 0);
    Controll::Spawn(Vector3(8.5f, 0, 4.5f), 0);
    VC::vel = Vector3();
    Steps(1);
    EXPECT_TRUE(VC::inWater);
    EXPECT_FALSE(VC::inSpeed);
    EXPECT_FLOAT_EQ(VC::speed, 0.49f * 0.6f);  // the step that entered still had the sprint
    Steps(1);
    EXPECT_FALSE(VC::inSpeed);
    EXPECT_FLOAT_EQ(VC::speed, 0.35f * 0.6f);
    EXPECT_FLOAT_EQ(VC::Pos.y, 0.0f);
    ReleaseKey(KeyCode::W);
    ReleaseKey(KeyCode::LeftShift);
}

TEST_F(Walk, ALateFrameRunsOneStepAndDropsTheLateness) {
    Steps(1);
    const float before = VC::fcurrFrame;
    Hold(KeyCode::W);
    Step(1, 0.12f);
    const float now = Time::realtimeSinceStartup();
    EXPECT_FLOAT_EQ(VC::fdifFrame, 0.0f);
    EXPECT_FLOAT_EQ(VC::fcurrFrame, now);
    EXPECT_FLOAT_EQ(VC::fnextFrame, now + 0.05f);
    EXPECT_GT(VC::fcurrFrame, before);
    // A frame before the next step moves only the drawing: halfway there.
    const Vector3 from = VC::prevPos, to = VC::Pos;
    Step(1, 0.025f);
    EXPECT_EQ(VC::prevPos, from);
    EXPECT_NEAR(VC::currPos.z, (from.z + to.z) * 0.5f, 1e-3f);
    // A small lateness is carried into the next step.
    Step(1, 0.035f);
    EXPECT_NEAR(VC::fdifFrame, 0.01f, 1e-4f);
    EXPECT_NEAR(VC::fcurrFrame, Time::realtimeSinceStartup() - 0.01f, 1e-4f);
}

TEST_F(Walk, TheCameraTakesTheKickOnceAndLimitsThePitch) {
    // The view whose kick the controllers take; its own chain stays off.
    GameObject::Create("Weapon")->AddComponent<Shooter>()->SetEnabled(false);
    Shooter::cs->vAddRot = Vector3(-5, 3, 0);
    Shooter::cs->vCamRot = Vector3(1, 0, 0);
    Steps(1);
    EXPECT_EQ(Shooter::cs->vAddRot, Vector3());
    EXPECT_NEAR(VC::camRot.x, -5.0f, 1e-4f);
    EXPECT_NEAR(VC::camRot.y, 3.0f, 1e-4f);
    EXPECT_NEAR(VC::trControll->localEulerAngles().y, 3.0f, 1e-3f);
    // The swing reaches the camera's angles, not the view.
    EXPECT_NEAR(VC::trCamera->localEulerAngles().x, 356.0f, 1e-3f);
    Steps(1);
    EXPECT_NEAR(VC::camRot.x, -5.0f, 1e-4f);
    Shooter::cs->vCamRot = Vector3();
    ControllTouch::ty = 200.0f;  // dragging down past the limit
    Steps(1);
    EXPECT_FLOAT_EQ(VC::camRot.x, -89.0f);
    ControllTouch::ty = -200.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(VC::camRot.x, 89.0f);
    ControllTouch::ty = 0.0f;
    ControllTouch::tx = 400.0f;
    Steps(1);
    EXPECT_NEAR(VC::camRot.y, 43.0f, 1e-3f);  // the yaw wraps at 360
}

TEST_F(Walk, TheSentPositionIsRoundedHalfToEvenAndTheBitsFollowTheStrongerAxis) {
    // x 100 gives exact halves here: 12.5 goes to 12, 37.5 to 38.
    Spawn(Vector3(8.125f, 1, 2.375f), 0);
    EXPECT_FLOAT_EQ(VC::sendpos[0], 8.12f);
    EXPECT_FLOAT_EQ(VC::sendpos[1], 1.0f);
    EXPECT_FLOAT_EQ(VC::sendpos[2], 2.38f);
    struct Case {
        float fwd, right;
        int bits;
    };
    const Case cases[] = {{0.8f, 0.3f, GameClass::plus_z},
                          {0.8f, 0.5f, GameClass::plus_z | GameClass::plus_x},
                          {-0.6f, -0.6f, GameClass::minus_z | GameClass::minus_x},
                          {0.1f, -0.9f, GameClass::minus_x}};
    for (const Case& c : cases) {
        Spawn(Vector3(8.5f, 1, 2.5f), 0);
        ControllTouch::movex = c.fwd;
        ControllTouch::movez = c.right;
        Steps(3);
        EXPECT_EQ(VC::bitmask, c.bits) << c.fwd << "," << c.right;
    }
    ControllTouch::movex = ControllTouch::movez = 0.0f;
    // The local player's walked distance grows by the horizontal part of each sent move only.
    PLH::Add(0, "Me", 0, 100, 0, 0, 0);
    ASSERT_TRUE(PLH::player[0]);
    Controll::localid = 0;
    VC::vel = Vector3();
    Spawn(Vector3(8.5f, 1, 2.5f), 0);
    const float before = PLH::player[0]->dist;
    Controll::Spawn(Vector3(10.5f, 3, 2.5f), 0);
    Steps(1);
    EXPECT_NEAR(PLH::player[0]->dist - before, 2.0f, 1e-4f);
    PressKey(KeyCode::LeftControl);
    Steps(2);
    EXPECT_EQ(VC::bitmask & GameClass::induck, GameClass::induck);
}

class FlyOrWalk : public EngineFixture {};

TEST_F(FlyOrWalk, TheFirstFrameFliesAndThePlayerModeTakesOverAtTheFlyCamera) {
    LoadSceneJson(R"({"objects": [
        {"name": "Fly", "transform": {"position": [1, 2, 3]}},
        {"name": "Main"},
        {"name": "Cam", "transform": {"position": [7, 7, 7]}},
        {"name": "Ctl"},
        {"name": "Switch", "components": [{"type": "VoxelPlayer", "FlyCamera": "Fly", "PlayerMain": "Main",
                                           "PlayerCamera": "Cam", "PlayerController": "Ctl"}]}]})");
    VoxelPlayer* vp = VoxelPlayer::Instance;
    ASSERT_TRUE(vp);
    Step(1);
    EXPECT_TRUE(vp->FlyCamera->activeSelf());
    for (auto* go : {vp->PlayerMain.get(), vp->PlayerCamera.get(), vp->PlayerController.get()})
        EXPECT_FALSE(go->activeSelf()) << go->name;
    EXPECT_EQ(Main::Viewer.get(), vp->FlyCamera->transform());
    EXPECT_EQ(vp->PlayerCamera->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(vp->FlyCamera->transform()->position(), Vector3(1, 2, 3));
    vp->FlyCamera->transform()->SetPosition(Vector3(4, 5, 6));
    vp->SetActivePlayer();
    EXPECT_FALSE(vp->FlyCamera->activeSelf());
    EXPECT_TRUE(vp->PlayerMain->activeSelf());
    EXPECT_EQ(vp->PlayerCamera->transform()->position(), Vector3(4, 5, 6));
    EXPECT_EQ(vp->PlayerController->transform()->position(), Vector3(4, 5, 6));
    EXPECT_EQ(Main::Viewer.get(), vp->PlayerCamera->transform());
}

}  // namespace
