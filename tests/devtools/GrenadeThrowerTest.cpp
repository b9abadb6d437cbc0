// The throw harness driven by keys: the aim limits, the previewed arc at 45 degrees, the flat throw at
// 500 on "Fire1", and the logged launch directions on releasing 1.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Grenade.h"
#include "devtools/GrenadeThrower.h"
#include "engine/math/Trajectory.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::KeyCode;
using engine::Trajectory;

TEST(Trajectory, SpeedPositionAndLaunchDirections) {
    float time = 0;
    EXPECT_NEAR(Trajectory::SpeedForRange45(30, -9.80665f, &time), 17.1523f, 1e-3f);
    EXPECT_NEAR(time, std::sqrt(60 / 9.80665f), 1e-4f);
    // The 45-degree shot at that speed lands 30 units away.
    const float v = Trajectory::SpeedForRange45(30, -9.80665f);
    const Vector3 vel = Vector3(1, 1, 0).normalized() * v;
    const float flight = 2 * vel.y / 9.80665f;
    const Vector3 landing = Trajectory::PositionAt(Vector3(0, 0, 0), vel, -9.80665f, flight);
    EXPECT_NEAR(landing.x, 30, 1e-3f);
    EXPECT_NEAR(landing.y, 0, 1e-3f);

    Vector3 flat, steep;
    ASSERT_TRUE(
        Trajectory::LaunchDirections(Vector3(1, 1, 0), Vector3(1, 1, 300), 500, -9.80665f, flat, steep));
    for (const Vector3& d : {flat, steep}) {
        // Each direction really reaches the target: at x = 300 along z the height is back to 1.
        const float t = 300 / (d.z * 500);
        EXPECT_NEAR(Trajectory::PositionAt(Vector3(1, 1, 0), d * 500, -9.80665f, t).y, 1, 1e-2f);
        EXPECT_NEAR(d.x, 0, 1e-6f);
    }
    EXPECT_LT(flat.y, steep.y);
    // Out of reach: too far for the speed.
    EXPECT_FALSE(
        Trajectory::LaunchDirections(Vector3(0, 0, 0), Vector3(0, 0, 300), 10, -9.80665f, flat, steep));
    EXPECT_EQ(flat, Vector3::zero());
}

class GrenadeThrowerTest : public testsupport::EngineFixture {
protected:
    GrenadeThrower* Make(bool withGrenade) {
        LoadSceneJson(R"({"objects": []})");
        auto* t = GameObject::Create("thrower")->AddComponent<GrenadeThrower>();
        t->m_TrajectoryObject = Template::FromJson(engine::Json::parse(R"({"name": "marker"})"), "marker");
        if (withGrenade)
            t->m_GrenadeObject = Template::FromJson(
                engine::Json::parse(R"({"name": "grenade", "components": [{"type": "Grenade"}]})"),
                "grenade");
        return t;
    }
    void Hold(KeyCode key, float seconds) {
        PressKey(key);
        StepSeconds(seconds);
        ReleaseKey(key);
        Step();
    }
};

TEST_F(GrenadeThrowerTest, TheAimStopsAtItsLimits) {
    auto* t = Make(false);
    Step();
    // 700 on the first frame, cut to the speed that reaches 30 units.
    EXPECT_NEAR(t->m_CurrentDesiredSpeed, 17.1523f, 1e-3f);
    ASSERT_EQ(t->m_TrajectoryObjects.size(), 20u);

    struct Case {
        KeyCode key;
        float angle, speed;
    };
    const Case cases[] = {
        {KeyCode::D, 60, 17.1523f},
        {KeyCode::A, -60, 17.1523f},
        {KeyCode::S, -60, 0.5f},
        {KeyCode::W, -60, 17.1523f},
    };
    for (const auto& c : cases) {
        Hold(c.key, 1.5f);
        StepSeconds(1);  // the axis back at rest
        EXPECT_NEAR(t->m_CurrentDesiredAngle, c.angle, 1e-3f) << static_cast<int>(c.key);
        EXPECT_NEAR(t->m_CurrentDesiredSpeed, c.speed, 1e-3f) << static_cast<int>(c.key);
    }
}

TEST_F(GrenadeThrowerTest, MarkersFollowTheArcAt45Degrees) {
    auto* t = Make(false);
    Step(2);
    const float v = t->m_CurrentDesiredSpeed;
    const Vector3 vel = Vector3(1, 1, 0).normalized() * v;
    for (int i : {0, 1, 5}) {
        const Vector3 expected =
            Trajectory::PositionAt(Vector3::zero(), vel, -9.80665f, 0.3f * static_cast<float>(i));
        EXPECT_EQ(t->m_TrajectoryObjects[static_cast<size_t>(i)]->transform()->position(), expected) << i;
    }
    // A marker looks toward the next one.
    const Vector3 a = t->m_TrajectoryObjects[3]->transform()->position();
    const Vector3 b = t->m_TrajectoryObjects[4]->transform()->position();
    EXPECT_LT(Vector3::Angle(t->m_TrajectoryObjects[3]->transform()->forward(), b - a), 0.1f);
}

TEST_F(GrenadeThrowerTest, Fire1ThrowsFlatAlongTheAimAt500) {
    auto* t = Make(true);
    Step();
    Hold(KeyCode::D, 1.5f);
    ASSERT_NEAR(t->m_CurrentDesiredAngle, 60, 1e-3f);
    PressKey(KeyCode::LeftControl);
    Step();
    ReleaseKey(KeyCode::LeftControl);
    GameObject* go = GameObject::Find("grenade");
    ASSERT_TRUE(go);
    auto* g = go->GetComponent<Grenade>();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->enabled());
    EXPECT_FLOAT_EQ(g->m_Gravity, -9.80665f);
    // Turned 60 degrees from +x about the up axis; level at the start.
    EXPECT_NEAR(std::atan2(-g->m_CurrentVelocity.z, g->m_CurrentVelocity.x) * 180 / 3.14159265f, 60, 0.1f);
    EXPECT_TRUE(Logged("startVel: (250.0, 0.0, -433.0) currdesiredspeed: 17.15"));
}

TEST_F(GrenadeThrowerTest, WithoutAGrenadeFire1DoesNothingAndReleasingOneOnlyLogs) {
    auto* t = Make(false);
    Step();
    PressKey(KeyCode::LeftControl);
    Step();
    ReleaseKey(KeyCode::LeftControl);
    EXPECT_FALSE(GameObject::Find("grenade"));
    EXPECT_FALSE(Logged("startVel"));

    const Vector3 before = t->m_TrajectoryObjects[5]->transform()->position();
    PressKey(KeyCode::Alpha1);
    Step();
    EXPECT_FALSE(Logged("res: "));  // on release, not on press
    ReleaseKey(KeyCode::Alpha1);
    Step();
    const auto* line = FindLog("res: True dir1: 0 ");
    ASSERT_TRUE(line);
    EXPECT_NE(line->message.find(" dir2: 0 "), std::string::npos) << line->message;
    EXPECT_EQ(t->m_TrajectoryObjects[5]->transform()->position(), before);
}

}  // namespace
