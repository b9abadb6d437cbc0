/*
 * Pins down the sign conventions, degenerate cases and conversions of the vector types with values
 * worked out by hand. The angle test ties SignedAngle to Quaternion::AngleAxis, so the two cannot
 * drift to opposite turning directions unnoticed. Other tests run tables through several related
 * functions at once, or step a damped move over many frames. Results are mostly compared through
 * Near, and plain equality has a test of its own because it is tolerant too.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

TEST(MathVector, CrossAndSignedAngleFollowTheLeftHandedFrame) {
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));

    struct Case {
        Vector3 from, to, axis;
        float angle;
    };
    // The sign belongs to the axis: forward to (1, 0, 1) is 45 degrees about up, so about down it
    // is -45. Lengths do not matter, as the row with forward * 3 shows.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f},
        {Vector3::right(), Vector3::forward(), Vector3::up(), -90.0f},
        {Vector3::forward(), Vector3::down(), Vector3::right(), 90.0f},
        {Vector3::right(), Vector3::up(), Vector3::forward(), 90.0f},
        {Vector3::forward(), Vector3(1, 0, 1), Vector3::down(), -45.0f},
        {Vector3::forward(), Vector3::forward() * 3.0f, Vector3::up(), 0.0f},
    };
    for (const Case& c : cases) {
        // The trace shows only the angle, which three rows of 90 share; the vectors in the failure
        // message tell them apart.
        SCOPED_TRACE(c.angle);
        float a = Vector3::SignedAngle(c.from, c.to, c.axis);
        EXPECT_NEAR(a, c.angle, 1e-3f);
        // The signed angle is the one a rotation about the axis needs to carry from onto to.
        EXPECT_TRUE(Near(Quaternion::AngleAxis(a, c.axis) * c.from.normalized(), c.to.normalized()));
    }
}

TEST(MathVector, AngleIsUnsignedAndSafeForDegenerateInput) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(-1, 0, 0)), 90.0f, 1e-4f);
    // A zero vector has no direction; the angle is then exactly 0, not NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // Nearly parallel vectors whose normalised dot rounds past 1 must not give NaN.
    EXPECT_NEAR(Vector3::Angle(Vector3(1e-3f, 1e-3f, 1e-3f), Vector3(2e-3f, 2e-3f, 2e-3f)), 0.0f, 0.1f);
    // In 2D, counter-clockwise is positive when x points right and y points up.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
}

TEST(MathVector, ProjectionsAndReflection) {
    struct Case {
        Vector3 v, n, project, onPlane, reflect;
    };
    // Rows one and two differ only in the length of the normal. Project divides that length out,
    // so y stays 2, while Reflect does not: 2 - 2 * (2 * 5) * 5 = -98. With a zero normal nothing
    // is projected and v comes back unchanged from the other two.
    const Case cases[] = {
        {{1, 2, 3}, {0, 1, 0}, {0, 2, 0}, {1, 0, 3}, {1, -2, 3}},
        {{1, 2, 3}, {0, 5, 0}, {0, 2, 0}, {1, 0, 3}, {1, -98, 3}},  // Reflect assumes a unit normal
        {{1, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 1}},
        {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Vector3::Project(c.v, c.n), c.project));
        EXPECT_TRUE(Near(Vector3::ProjectOnPlane(c.v, c.n), c.onPlane));
        EXPECT_TRUE(Near(Vector3::Reflect(c.v, c.n), c.reflect));
    }
}

TEST(MathVector, LengthLimitedMoves) {
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3.0f), {1, 0, 0}));  // no overshoot
    // Length 5 is scaled down to 1 with the direction kept; the next vector, of length 0.5, is
    // under the limit and stays as it is.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 1.0f), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0.3f, 0.4f, 0}, 1.0f), {0.3f, 0.4f, 0}));
    // Below a minimum length the result is zero rather than the unit vector (1, 0, 0).
    EXPECT_TRUE(Near(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero()));
    // The factor is clamped to 1, so Lerp stops at the end point instead of running on to (6, 6,
    // 6).
    EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {2, 2, 2}, 3.0f), {2, 2, 2}));

    Vector3 pos, vel;
    // vel carries the speed from one call to the next and has to outlive the loop body. 300 steps
    // of 1/60 s make 5 s, or 25 smoothing times, and the huge maximum speed keeps the limit out of
    // play.
    for (int i = 0; i < 300; ++i) pos = Vector3::SmoothDamp(pos, {4, -2, 1}, vel, 0.2f, 1e9f, 1.0f / 60.0f);
    EXPECT_TRUE(Near(pos, {4, -2, 1}, 1e-3f));
}

TEST(MathVector, EqualityIsApproximateAndConversionsKeepComponents) {
    // A difference of about 1e-6 is equal and one of 1e-4 is not, so EXPECT_EQ on vectors is no
    // test for identical bits.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
    EXPECT_EQ(Vector2(1, 2), Vector2(1.000001f, 2));

    Vector3 widened = Vector2(1, 2);
    EXPECT_EQ(widened.z, 0.0f);
    EXPECT_EQ(Vector2(Vector3(5, 6, 7)), Vector2(5, 6));
    EXPECT_EQ(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
    // Vector2 + Vector3 widens the Vector2.
    EXPECT_EQ(Vector2(1, 1) + Vector3(0, 0, 5), Vector3(1, 1, 5));

    Vector3 v(1, 2, 3);
    v[7] = 9;  // out-of-range index lands on the last component, never outside the object
    EXPECT_EQ(v.z, 9.0f);
    // Floors towards minus infinity: -0.5 becomes -1, where a plain cast to int would give 0.
    EXPECT_EQ(engine::Vector3Int::FloorToInt({-0.5f, 1.5f, 2.0f}), engine::Vector3Int(-1, 1, 2));
}
