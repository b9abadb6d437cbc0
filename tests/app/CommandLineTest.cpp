// The client's rendering options on the command line: --size and --screenshot.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineTest, SizeAndScreenshot) {
    CommandLine ok =
        ParseCommandLine({"--headless", "--size", "640x480", "--screenshot", "out.png", "--frames", "3"});
    EXPECT_TRUE(ok.error.empty());
    EXPECT_EQ(ok.options.width, 640);
    EXPECT_EQ(ok.options.height, 480);
    EXPECT_EQ(ok.options.screenshot, "out.png");
    EXPECT_EQ(ok.options.frames, 3);

    for (const char* bad : {"640", "640x", "x480", "0x480", "640x-1", "640x480x2", "99999x10", "axb", ""}) {
        CommandLine cl = ParseCommandLine({"--size", bad});
        EXPECT_FALSE(cl.error.empty()) << bad;
    }
    EXPECT_FALSE(ParseCommandLine({"--screenshot"}).error.empty());
}

}  // namespace
