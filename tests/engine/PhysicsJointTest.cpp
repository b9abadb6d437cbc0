// Character joints: a two-body chain driven hard against its cone and twist limits stays inside
// them and keeps its joint point together.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "tests/engine/PhysicsTestUtil.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsJointTest : public PhysicsFixture {
protected:
    // A kinematic upper body and a dynamic lower one hanging from it by a joint at (0, 4.5, 0):
    // the lower body's twist axis is its length (Y), its first swing axis X. Twist -20..40, swing
    // up to 20 about X and up to 40 about Z.
    void Build() {
        GameObject* up = MakeBox("upper", {0, 5, 0}, {0.3f, 1, 0.3f});
        upper = up->AddComponent<Rigidbody>();
        upper->isKinematic = true;
        GameObject* low = MakeBox("lower", {0, 4, 0}, {0.3f, 1, 0.3f});
        lower = low->AddComponent<Rigidbody>();
        lower->angularDrag = 0;
        joint = low->AddComponent<CharacterJoint>();
        joint->connectedBody = upper;
        joint->anchor = {0, 0.5f, 0};
        joint->axis = {0, 1, 0};
        joint->swingAxis = {1, 0, 0};
        joint->lowTwistLimit = -20;
        joint->highTwistLimit = 40;
        joint->swing1Limit = 20;
        joint->swing2Limit = 40;
        Step();
        FixedStep();
    }

    // Angles of the lower body relative to the upper one, in degrees.
    float Swing() const {
        Vector3 a = upper->transform()->up(), b = lower->transform()->up();
        return Vector3::Angle(a, b);
    }
    float Twist() const {
        Quaternion rel = Quaternion::Inverse(upper->transform()->rotation()) * lower->transform()->rotation();
        float t = 2.0f * std::atan2(rel.y, rel.w) * Mathf::Rad2Deg;
        while (t > 180) t -= 360;
        while (t < -180) t += 360;
        return t;
    }
    float AnchorGap() const {
        Vector3 mine = lower->transform()->TransformPoint(joint->anchor);
        Vector3 theirs = upper->transform()->TransformPoint(joint->connectedAnchor);
        return (mine - theirs).magnitude();
    }

    Rigidbody* upper = nullptr;
    Rigidbody* lower = nullptr;
    CharacterJoint* joint = nullptr;
};

constexpr float kSlack = 4.0f;  // degrees a solver may overshoot while the limit bites

TEST_F(PhysicsJointTest, ChainStaysWithinItsLimits) {
    struct Case {
        const char* name;
        // Angular velocity given to the lower body, rad/s. Swinging about the joint point takes
        // only about a quarter of it (the rest goes into the point's constraint).
        Vector3 spin;
        bool twist;
        float reach;  // the limit the spin drives it into
    };
    const Case cases[] = {
        {"swing about X", {12, 0, 0}, false, 20},
        {"swing about Z", {0, 0, -12}, false, 40},
        {"twist up", {0, 6, 0}, true, 40},
        {"twist down", {0, -6, 0}, true, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        ASSERT_NEAR(Swing(), 0.0f, 0.1f);
        lower->SetAngularVelocity(c.spin);
        float lowest = 0, highest = 0, widest = 0, gap = 0;
        for (int i = 0; i < 100; ++i) {
            FixedStep();
            float t = Twist();
            lowest = std::min(lowest, t);
            highest = std::max(highest, t);
            widest = std::max(widest, Swing());
            gap = std::max(gap, AnchorGap());
        }
        EXPECT_GE(lowest, -20.0f - kSlack);
        EXPECT_LE(highest, 40.0f + kSlack);
        EXPECT_LE(widest, (c.twist ? 40.0f : c.reach) + kSlack);
        EXPECT_LT(gap, 0.05f);
        // The limit was met, not just avoided.
        if (!c.twist) {
            EXPECT_GT(widest, c.reach - 5.0f);
        } else if (c.reach > 0) {
            EXPECT_GT(highest, c.reach - 5.0f);
        } else {
            EXPECT_LT(lowest, c.reach + 5.0f);
        }
        Object::DestroyImmediate(upper->gameObject());
        Object::DestroyImmediate(lower->gameObject());
    }
}

TEST_F(PhysicsJointTest, JointFollowsItsBodies) {
    Build();
    // The joint point was taken from the pose at the start.
    EXPECT_NEAR(
        (upper->transform()->TransformPoint(joint->connectedAnchor) - Vector3(0, 4.5f, 0)).magnitude(), 0,
        1e-3f);
    // Moving the kinematic upper body drags the lower one along.
    struct Mover : public Component {
        Rigidbody* body = nullptr;
        int steps = 0;
        void FixedUpdate() override {
            if (steps == 100) return;
            ++steps;
            body->MovePosition(body->transform()->position() + Vector3(0.02f, 0, 0));
        }
    };
    auto* mover = upper->gameObject()->AddComponent<Mover>();
    mover->body = upper;
    StepSeconds(5.0f);
    EXPECT_EQ(mover->steps, 100);
    EXPECT_NEAR(upper->transform()->position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(lower->transform()->position().x, 2.0f, 0.5f);  // still swinging
    EXPECT_LT(AnchorGap(), 0.05f);
    // Once its connected body is gone the joint holds nothing (it is not pinned to the world).
    Object::DestroyImmediate(upper->gameObject());
    EXPECT_FALSE(joint->connectedBody);
    float y = lower->transform()->position().y;
    StepSeconds(0.5f);
    EXPECT_LT(lower->transform()->position().y, y - 0.5f);
}

}  // namespace
