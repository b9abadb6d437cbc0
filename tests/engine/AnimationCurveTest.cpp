// Keyframed curves: Hermite segments between keys, held values outside them.
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsOutsideTheKeys) {
    // Flat tangents: a smooth step from 0 to 10 over two units.
    AnimationCurve ease({{2, 10, 0, 0}, {0, 0, 0, 0}});  // given out of order
    AnimationCurve line = AnimationCurve::Linear(0, 0, 255, 1);
    AnimationCurve sloped({{0, 0, 0, 4}, {1, 0, -4, 0}});
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    } cases[] = {
        {&ease, -5, 0},     {&ease, 0, 0},  {&ease, 0.5f, 1.5625f},     {&ease, 1, 5},
        {&ease, 2, 10},     {&ease, 9, 10}, {&line, 128, 128.0f / 255}, {&line, 300, 1},
        {&sloped, 0.5f, 1},  // tangents of 4 and -4 lift the middle to h10 * 4 - h11 * 4 = 1
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    AnimationCurve one({{1, 7, 0, 0}});
    EXPECT_EQ(one.Evaluate(0), 7.0f);
    EXPECT_EQ(one.Evaluate(5), 7.0f);
}
