/*
 * Checks the conversion between float colours and byte colours in both directions, then the
 * arithmetic on float colours. Bytes must come back unchanged from a trip through floats, while
 * floats outside 0 to 1 are clamped.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Color.h"

using engine::Color;
using engine::Color32;

TEST(MathColor, Color32ClampsAndRoundsHalfToEven) {
    struct Case {
        float in;
        uint8_t out;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {1.2f, 255},
        {-0.1f, 0},
        {0.5f, 128},  // 127.5 -> 128 (even)
        {0.25f, 64},  // 63.75
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Color32(Color(c.in, 0, 0, 1)).r, c.out);
    }
    // 0.1 gives 25.5 and goes up to 26, while 0.3 gives 76.5 and goes down to 76: both ties end on
    // the even byte.
    EXPECT_EQ(Color32(Color(0.1f, 0.2f, 0.3f, 0.4f)), Color32(26, 51, 76, 102));
}

TEST(MathColor, EveryByteSurvivesTheRoundTrip) {
    for (int v = 0; v < 256; ++v) {
        auto b = static_cast<uint8_t>(v);
        // Green and alpha run differently from red, so most channel mix-ups show as well as
        // rounding losses.
        Color32 c(b, static_cast<uint8_t>(255 - v), b, static_cast<uint8_t>(v / 2));
        EXPECT_EQ(Color32(Color(c)), c) << v;
    }
}

TEST(MathColor, LerpClampsAndOperatorsTouchAlpha) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 7.0f), Color::white());
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::red() * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color(), Color::clear());
    EXPECT_EQ(Color(1, 1, 1).a, 1.0f);
}
