// Seeded streams and the range rules of the random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/math/Random.h"

using engine::Random;

namespace {

// Mixes the three kinds of draw in a fixed order, giving 3 * n numbers. The order matters, as each
// draw moves the stream on. Integers below 1000 convert to float exactly.
std::vector<float> Draw(Random& r, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(static_cast<float>(r.NextRange(0, 1000)));
        out.push_back(r.NextRange(-5.0f, 5.0f));
        out.push_back(r.NextValue());
    }
    return out;
}

// Must make the same draws in the same order as Draw, or the comparison of the global stream with
// a local one would fail.
std::vector<float> DrawGlobal(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::value());
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameStream) {
    Random a(42), b(42), c(43);
    auto sa = Draw(a, 200);
    EXPECT_EQ(sa, Draw(b, 200));
    EXPECT_NE(sa, Draw(c, 200));

    Random::InitState(42);
    EXPECT_EQ(DrawGlobal(200), sa);  // the global generator follows the same rules
}

// Twenty rounds in one go must equal ten and ten with 500 local rounds between them, which fails
// if the local generator moves the global state.
TEST(Random, LocalStreamLeavesTheGlobalOneAlone) {
    Random::InitState(7);
    auto expected = DrawGlobal(20);

    Random::InitState(7);
    auto got = DrawGlobal(10);
    Random local(7);
    Draw(local, 500);
    auto rest = DrawGlobal(10);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, expected);
}

TEST(Random, IntRangeExcludesTheMaximumAndReachesBothEnds) {
    Random r(1);
    // Starts inverted, so the first draw sets both ends.
    int lo = INT_MAX, hi = INT_MIN;
    for (int i = 0; i < 10000; ++i) {
        int v = r.NextRange(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, -3);
    EXPECT_EQ(hi, 3);

    struct Case {
        int min, max;
    };
    // An empty or reversed range gives min: (5, 2) yields 5.
    for (auto c : {Case{5, 5}, Case{5, 2}, Case{INT_MIN, INT_MIN}, Case{INT_MAX, INT_MIN}})
        EXPECT_EQ(r.NextRange(c.min, c.max), c.min) << c.min << ", " << c.max;
    EXPECT_EQ(r.NextRange(9, 10), 9);
    for (int i = 0; i < 1000; ++i) {
        // The width, 4294967295, does not fit an int, so a plain signed subtraction would
        // overflow. Only the upper bound needs a check, as no int lies below INT_MIN.
        int v = r.NextRange(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeIsInclusiveAndAllowsReversedBounds) {
    Random r(3);
    for (int i = 0; i < 10000; ++i) {
        float v = r.NextRange(1.0f, 2.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 2.0f);
        float w = r.NextRange(2.0f, -2.0f);  // reaches down from min
        ASSERT_LE(w, 2.0f);
        ASSERT_GE(w, -2.0f);
        float u = r.NextValue();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // The width of this range overflows a float to infinity, so computing min + (max - min) *
        // t directly would not stay finite.
        float wide = r.NextRange(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(wide));
    }
    EXPECT_EQ(r.NextRange(4.5f, 4.5f), 4.5f);
}

}  // namespace
