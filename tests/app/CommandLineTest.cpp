#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLine, OptionsAndErrors) {
    auto cl = ParseCommandLine({"--headless", "--user-dir", "/tmp/x", "--frames", "600", "--exec", "log 1; fps ;;"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_TRUE(cl.options.headless);
    EXPECT_FALSE(cl.options.noRender);
    EXPECT_EQ(cl.options.userDir, "/tmp/x");
    EXPECT_EQ(cl.options.frames, 600);
    EXPECT_EQ(cl.options.exec, (std::vector<std::string>{"log 1", "fps"}));
    EXPECT_TRUE(ParseCommandLine({"--no-render"}).options.headless);
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);

    for (auto bad : std::vector<std::vector<std::string>>{
             {"--frames"}, {"--frames", "-1"}, {"--frames", "12x"}, {"--user-dir"}, {"--bogus"},
             {"--set"}, {"--set", "novalue"}, {"--set", "=x"}})
        EXPECT_FALSE(ParseCommandLine(bad).error.empty()) << bad[0];
}

TEST(CommandLine, SettingsInOrder) {
    auto cl = ParseCommandLine({"--set", "master.port=40001", "--set", "a=b=c", "--set", "empty="});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(cl.options.settings, (Pairs{{"master.port", "40001"}, {"a", "b=c"}, {"empty", ""}}));
}
