#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLine, OptionsAndErrors) {
    auto cl = ParseCommandLine(
        {"--headless", "--user-dir", "/tmp/x", "--frames", "600", "--exec", "log 1; fps ;;"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_TRUE(cl.options.headless);
    EXPECT_FALSE(cl.options.noRender);
    EXPECT_EQ(cl.options.userDir, "/tmp/x");
    EXPECT_EQ(cl.options.frames, 600);
    EXPECT_EQ(cl.options.exec, (std::vector<std::string>{"log 1", "fps"}));
    EXPECT_TRUE(ParseCommandLine({"--no-render"}).options.headless);
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);

    for (auto bad : std::vector<std::vector<std::string>>{{"--frames"},
                                                          {"--frames", "-1"},
                                                          {"--frames", "12x"},
                                                          {"--user-dir"},
                                                          {"--bogus"},
                                                          {"--set"},
                                                          {"--set", "novalue"},
                                                          {"--set", "=x"}})
        EXPECT_FALSE(ParseCommandLine(bad).error.empty()) << bad[0];
}

TEST(CommandLine, SizeAndScreenshot) {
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

TEST(CommandLine, SettingsInOrder) {
    auto cl = ParseCommandLine({"--set", "master.port=40001", "--set", "a=b=c", "--set", "empty="});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(cl.options.settings, (Pairs{{"master.port", "40001"}, {"a", "b=c"}, {"empty", ""}}));
}
