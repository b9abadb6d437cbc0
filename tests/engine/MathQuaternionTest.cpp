/*
 * Checks quaternion rotations mainly by what they do to vectors, since q and -q stand for the same
 * rotation and their components alone can mislead. The first tests settle the direction of turn
 * and the order of the Euler axes, and the later ones lean on that by using Euler to build inputs
 * and expected results. Special attention goes to places where the usual formulas break down:
 * pitch at 90 degrees, a zero direction, a direction along up, and opposite vectors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

TEST(MathQuaternion, EulerAxesTurnTheLeftHandedWay) {
    struct Case {
        Vector3 euler, in, out;
    };
    // The last two rows tell the orders apart. With {90, 90, 0}, pitch takes forward to down and
    // yaw leaves it there; with yaw first, forward would become right, and pitch would not move
    // it.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},  // pitch applies before yaw
        {{0, 90, 90}, Vector3::right(), Vector3::up()},      // roll applies before yaw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out));
    }
}

TEST(MathQuaternion, EulerAppliesZThenXThenY) {
    const Vector3 cases[] = {{30, 45, 60}, {-20, 170, 5}, {80, -30, 200}, {0, 0, 0}, {135, 10, -75}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        // In a product the rightmost factor acts first on a vector, so this reads z, then x, then
        // y.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                              Quaternion::AngleAxis(e.x, Vector3::right()) *
                              Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed));
        EXPECT_TRUE(Quaternion::Euler(e) == composed);
    }
}

TEST(MathQuaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Pitch reads back only within 90 degrees of level, so 100 becomes 180 - 100 = 80 with yaw and
    // roll turned by 180. Other angles are just wrapped: -5 gives 355 and 400 gives 40.
    const Case cases[] = {
        {{-5, 30, 0}, {355, 30, 0}},  // looking slightly up
        {{10, 20, 30}, {10, 20, 30}},    {{0, -90, 0}, {0, 270, 0}},
        {{45, 400, -10}, {45, 40, 350}}, {{100, 0, 0}, {80, 180, 180}},  // past vertical flips yaw and roll
        {{0, 0, 0}, {0, 0, 0}},          {{-89, 359, 1}, {271, 359, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(Near(e, c.out, 2e-3f));
        // The upper bound is strict for a reason: adding 360 to a tiny negative angle such as
        // -1e-6 rounds to exactly 360 in a float.
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(MathQuaternion, EulerAnglesSurviveGimbalLock) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so many angle pairs describe
    // one rotation. The angles read back may differ from the input, and only the rotation they
    // rebuild is compared.
    const Vector3 cases[] = {{90, 30, 0}, {90, 10, 20}, {-90, 0, 45}, {270, 200, 15}, {89.999f, 50, 40}};
    for (Vector3 in : cases) {
        SCOPED_TRACE(testing::Message() << in.x << " " << in.y << " " << in.z);
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.eulerAngles();
        ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-3f));
    }
}

TEST(MathQuaternion, LookRotation) {
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::up()), Quaternion::identity()));
    // A zero vector has no direction, and the identity is expected instead of NaN.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));

    // Up stays as close to the requested up as the forward allows.
    Vector3 dir = Vector3(1, -1, 2).normalized();
    // The direction is passed with length 5, so the function may not rely on a unit vector.
    Quaternion q = Quaternion::LookRotation(dir * 5.0f, Vector3::up());
    EXPECT_TRUE(Near(q * Vector3::forward(), dir));
    EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), dir), 0.0f, 1e-5f);
    EXPECT_GT((q * Vector3::up()).y, 0.0f);
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);  // no roll

    // Looking along the up vector still yields a finite rotation that looks there.
    Quaternion straightUp = Quaternion::LookRotation(Vector3::up());
    // With forward along up, their cross product is zero and gives no right axis, so another one
    // has to be chosen. The test leaves the roll open and checks only the direction.
    EXPECT_TRUE(Near(straightUp * Vector3::forward(), Vector3::up()));
}

TEST(MathQuaternion, FromToRotationCarriesFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // Forward to back and right to left are half turns, where the cross product is zero and any
    // perpendicular axis would do. The last two rows show that lengths do not matter.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()}, {Vector3::forward(), Vector3::back()},
        {Vector3::right(), Vector3::left()},    {Vector3(1, 2, 3), Vector3(-3, 0.5f, 1)},
        {Vector3::up(), Vector3::up() * 4.0f},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
        // Matching the angle between the vectors rules out an extra twist about the target, which
        // the check above would not notice.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
}

TEST(MathQuaternion, InterpolationAndInverse) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b));  // t clamped
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // The same rotation written as -q still takes the short way.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // Without a change of sign, halfway to -b would be a turn of -135 degrees, the long way round,
    // instead of 45.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));

    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 30.0f), a), 30.0f, 1e-3f);
    // The step of 200 is larger than the 90 degrees that remain, so the turn stops at b.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 200.0f), b));

    Quaternion q = Quaternion::Euler(20, -70, 40);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));

    float angle = 0;
    Vector3 axis;
    // The axis (0, 3, 4) has length 5 and comes back normalized as (0, 0.6, 0.8).
    Quaternion::AngleAxis(70.0f, Vector3(0, 3, 4)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(0, 0.6f, 0.8f)));
}
