// The on-screen log: nothing kept while off, the last 15 lines, and the game-time stamp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

class LogTest : public testsupport::EngineFixture {
protected:
};

TEST_F(LogTest, KeepsNothingWhileOff) {
    Log::Add("lost");
    EXPECT_TRUE(Log::loglist.empty());
    Log::SetActive(true);
    EXPECT_TRUE(Log::ShownLines().empty());
}

TEST_F(LogTest, ShowsTheLast15LinesAndEverySwitchEmptiesIt) {
    Log::SetActive(true);
    for (int i = 1; i <= 16; ++i) Log::Add(fmt::format("line {}", i));
    auto shown = Log::ShownLines();
    ASSERT_EQ(shown.size(), 15u);
    for (int a = 0; a < 15; ++a) EXPECT_EQ(shown[a], fmt::format("[ 00:00 ] line {}", a + 2));
    EXPECT_EQ(Log::count, 15);
    EXPECT_EQ(Log::min, 0);

    // The log is already on in the first round, so SetActive(true) must empty it even when it
    // changes nothing else. The second round switches it off.
    for (bool on : {true, false}) {
        Log::Add("more");
        Log::SetActive(on);
        EXPECT_TRUE(Log::ShownLines().empty()) << on;
        EXPECT_EQ(Log::count, 0);
    }
}

TEST_F(LogTest, LinesAreStampedWithGameTime) {
    Log::SetActive(true);
    StepSeconds(75.2f, 0.1f);
    Log::Add("MCL connected OK");
    ASSERT_EQ(Log::ShownLines().size(), 1u);
    EXPECT_EQ(Log::ShownLines()[0], "[ 01:15 ] MCL connected OK");
}

TEST(LogStamp, MinutesAndRoundedSeconds) {
    struct Case {
        float time;
        const char* stamp;
    } cases[] = {
        {0.0f, "[ 00:00 ] "},
        {58.5f, "[ 00:58 ] "},
        {59.5f, "[ 00:60 ] "},
        {60.5f, "[ 01:00 ] "},
        {61.5f, "[ 01:02 ] "},
        {75.2f, "[ 01:15 ] "},
        {3599.6f, "[ 59:60 ] "},
        {3600.0f, "[ 60:00 ] "},
        {6000.0f, "[ 100:00 ] "},
        // Not a game time: reads as 0 instead of overflowing.
        {std::numeric_limits<float>::quiet_NaN(), "[ 00:00 ] "},
        {std::numeric_limits<float>::infinity(), "[ 00:00 ] "},
        {-5.0f, "[ 00:00 ] "},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Stamp(c.time), c.stamp) << c.time;
}

}  // namespace
