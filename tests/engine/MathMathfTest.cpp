/*
 * Pins down the scalar math helpers with tables of inputs and expected results: rounding, angles,
 * wrapping, interpolation and damping. The edges matter most here, such as ties, values too large
 * for an int, NaN, empty ranges and a zero time step. The helpers keep no state of their own in
 * these tests; SmoothDamp takes its velocity from the caller and updates it, so the same variable
 * has to be passed on from frame to frame.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

using engine::Mathf;

TEST(MathMathf, RoundingIsHalfToEvenAndIntConversionsSaturate) {
    struct Case {
        float in;
        float round;
        int roundToInt;
        int floorToInt;
        int ceilToInt;
    };
    // Ties go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4, -2.5 gives
    // -2. The 1e20 rows lie outside the range of int, where a plain C++ cast is undefined, so the
    // int forms must stop at the limits.
    const Case cases[] = {
        {2.5f, 2.0f, 2, 2, 3},
        {3.5f, 4.0f, 4, 3, 4},
        {-2.5f, -2.0f, -2, -3, -2},
        {-3.5f, -4.0f, -4, -4, -3},
        {0.5f, 0.0f, 0, 0, 1},
        {1.5f, 2.0f, 2, 1, 2},
        {2.4f, 2.0f, 2, 2, 3},
        {2.6f, 3.0f, 3, 2, 3},
        {-0.4f, 0.0f, 0, -1, 0},
        {7.0f, 7.0f, 7, 7, 7},
        {-0.5f, 0.0f, 0, -1, 0},
        {1e20f, 1e20f, INT_MAX, INT_MAX, INT_MAX},
        {-1e20f, -1e20f, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Negative zero compares equal to 0.0f, so the rows for -0.4 and -0.5 accept either sign
        // of zero.
        EXPECT_EQ(Mathf::Round(c.in), c.round);
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.roundToInt);
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floorToInt);
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceilToInt);
    }
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Mathf::RoundToInt(nan), 0);
    EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), INT_MAX);
}

TEST(MathMathf, AngleHelpersTakeTheShorterArc) {
    struct Case {
        float current, target, delta;
    };
    // From 350 to 10 the raw difference is -340, and adding a full turn gives 20. An exact half
    // turn is reported as +180, not -180.
    const Case cases[] = {
        {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},
        {0.0f, 540.0f, 180.0f}, {0.0f, -190.0f, 170.0f}, {-720.0f, 45.0f, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }

    float mid = Mathf::LerpAngle(350.0f, 10.0f, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, mid), 0.0f, 1e-4f);
    // Halfway is 350 + 20 * 0.5 = 360, right on the wrap point. The small offset moves it past
    // that point, so a tiny rounding error cannot turn the result into nearly 360.
    EXPECT_NEAR(Mathf::Repeat(mid + 1e-3f, 360.0f), 1e-3f, 1e-4f);
    // The result is current plus the short arc and is not wrapped, hence 370 and not 10.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f, 1e-4f);  // t clamped

    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The step of 30 is longer than the arc of 20, so the target comes back as it was given, 10
    // and not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
}

TEST(MathMathf, RepeatAndPingPongWrapBothDirections) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // PingPong has a period of twice the length: 2.5 with length 2 is 0.5 past the turning point
    // and comes back to 1.5, while Repeat restarts at 0.5.
    const Case cases[] = {
        {370.0f, 360.0f, 10.0f, 350.0f}, {-1.0f, 360.0f, 359.0f, 1.0f}, {3.0f, 2.0f, 1.0f, 1.0f},
        {5.0f, 2.0f, 1.0f, 1.0f},        {2.5f, 2.0f, 0.5f, 1.5f},      {-0.5f, 2.0f, 1.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " / " << c.length);
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-4f);
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-4f);
    }
    // A zero length has no period: no NaN.
    EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::PingPong(5.0f, 0.0f), 0.0f);
}

TEST(MathMathf, InterpolationClampsWhereTheNameSaysSo) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);  // empty range: no division by zero
    // At t = 0.5 the curve 3t² - 2t³ is 0.75 - 0.25 = 0.5, so the middle stays in the middle.
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 5.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the operands: a gap of about 1e-4 passes at 1000, while 1e-5 next
    // to zero does not.
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-5f));
}

TEST(MathMathf, SmoothDampSettlesOnTargetWithoutOvershoot) {
    float value = 0.0f, velocity = 0.0f, maxSeen = 0.0f;
    // 300 frames of 1/60 s make 5 s, over sixteen times the smoothing time of 0.3 s, which leaves
    // ample time to settle.
    for (int i = 0; i < 300; ++i) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        maxSeen = Mathf::Max(maxSeen, value);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_LE(maxSeen, 10.0f);

    // Speed limit: after 1 s at most maxSpeed units covered.
    value = 0.0f;
    velocity = 0.0f;
    for (int i = 0; i < 60; ++i) value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 5.0f, 1.0f / 60.0f);
    EXPECT_LE(value, 5.0f + 1e-3f);

    // A paused frame (dt = 0) changes nothing and never produces NaN.
    velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(10.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 10.0f);
    EXPECT_EQ(velocity, 3.0f);
}
