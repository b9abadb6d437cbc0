/*
 * Checks, without starting the client, how a list of arguments becomes a CommandLine: options,
 * scripted clicks, keys and screenshots on success, or a non-empty error on failure. Parsing
 * reports failure through that error text, so accepted lists are checked for an empty error and
 * refused ones for a filled one. The usage text is held against the table of known settings. Only
 * the unknown-key test touches the static engine::Settings store, which it clears before and after
 * use.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/io/Settings.h"

TEST(CommandLine, OptionsAndErrors) {
    auto cl = ParseCommandLine(
        {"--headless", "--user-dir", "/tmp/x", "--frames", "600", "--exec", "log 1; fps ;;"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_TRUE(cl.options.headless);
    EXPECT_FALSE(cl.options.noRender);
    EXPECT_EQ(cl.options.userDir, "/tmp/x");
    EXPECT_EQ(cl.options.frames, 600);
    // The --exec value is split at semicolons, the pieces are trimmed and empty ones dropped: "log
    // 1; fps ;;" gives "log 1" and "fps", while the space inside "log 1" stays.
    EXPECT_EQ(cl.options.exec, (std::vector<std::string>{"log 1", "fps"}));
    // --no-render alone turns headless on as well; the reverse does not hold, as the first case
    // shows with noRender still false.
    EXPECT_TRUE(ParseCommandLine({"--no-render"}).options.headless);
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
    // A click is FRAME:X,Y. Repeated options add up in the order given, and frame 0 and position
    // 0,0 are valid values, not signs of a missing one.
    auto clicks = ParseCommandLine({"--click", "300:72,648", "--click", "0:0,0"}).clicks;
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].frame, 300);
    EXPECT_EQ(clicks[0].x, 72);
    EXPECT_EQ(clicks[0].y, 648);
    EXPECT_EQ(clicks[1].frame, 0);
    auto keyed =
        ParseCommandLine({"--key", "440:W:40", "--key", "380:b", "--screenshot-at", "45:/tmp/a:b.png"});
    // An assertion that stops the test, as do the size checks below: indexing the vectors after a
    // failed parse would read past their end.
    ASSERT_TRUE(keyed.error.empty()) << keyed.error;
    ASSERT_EQ(keyed.keys.size(), 2u);
    EXPECT_EQ(keyed.keys[0].frame, 440);
    EXPECT_EQ(keyed.keys[0].key, engine::KeyCode::W);
    EXPECT_EQ(keyed.keys[0].hold, 40);
    // Key names match in either case, so "b" gives KeyCode::B, and a key without a third part is
    // held for 1 frame.
    EXPECT_EQ(keyed.keys[1].key, engine::KeyCode::B);
    EXPECT_EQ(keyed.keys[1].hold, 1);
    ASSERT_EQ(keyed.shots.size(), 1u);
    EXPECT_EQ(keyed.shots[0].frame, 45);
    EXPECT_EQ(keyed.shots[0].file, "/tmp/a:b.png") << "only the first colon ends the frame";

    // Each list must be refused: missing or empty values, trailing characters after a number,
    // negative numbers, a zero hold, an unknown key name, a setting without a name. A failure
    // prints just the option, so compare the values to find the row.
    for (auto bad : std::vector<std::vector<std::string>>{{"--frames"},
                                                          {"--frames", "-1"},
                                                          {"--frames", "12x"},
                                                          {"--user-dir"},
                                                          {"--user-dir", ""},
                                                          {"--bogus"},
                                                          {"--set"},
                                                          {"--set", "novalue"},
                                                          {"--set", "=x"},
                                                          {"--click"},
                                                          {"--click", "5:10"},
                                                          {"--click", "5,10,20"},
                                                          {"--click", ":10,20"},
                                                          {"--click", "5:10,"},
                                                          {"--click", "5:-1,20"},
                                                          {"--click", "5:10,20x"},
                                                          {"--key", "5"},
                                                          {"--key", "5:Shift"},
                                                          {"--key", "5:W:0"},
                                                          {"--key", "x:W"},
                                                          {"--screenshot-at", "5"},
                                                          {"--screenshot-at", "5:"},
                                                          {"--screenshot-at", ":a.png"},
                                                          {"--no-render", "--screenshot-at", "5:a.png"}})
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

    // The last three break the renderer's limits: 16385 is one over the longest side, 16384x16384
    // has allowed sides but four times the allowed pixels, and 8193x8192 is 8192 pixels over.
    for (const char* bad : {"640", "640x", "x480", "0x480", "640x-1", "640x480x2", "99999x10", "axb", "",
                            "16385x1", "16384x16384", "8193x8192"}) {
        CommandLine cl = ParseCommandLine({"--size", bad});
        EXPECT_FALSE(cl.error.empty()) << bad;
    }
    // The renderer's limits: a side of 16384, and 8192 x 8192 pixels in all.
    for (const char* good : {"16384x4096", "4096x16384", "8192x8192", "1x1"})
        EXPECT_TRUE(ParseCommandLine({"--size", good}).error.empty()) << good;
    // The message must state the pixel limit, so the user learns which sizes would work.
    EXPECT_NE(ParseCommandLine({"--size", "16384x16384"}).error.find("8192x8192"), std::string::npos);

    EXPECT_FALSE(ParseCommandLine({"--screenshot"}).error.empty());
    // --no-render draws no picture to write, whichever comes first.
    EXPECT_FALSE(ParseCommandLine({"--no-render", "--screenshot", "a.png"}).error.empty());
    EXPECT_FALSE(ParseCommandLine({"--screenshot", "a.png", "--no-render"}).error.empty());
}

TEST(CommandLine, UsageTellsANewcomerWhatHappens) {
    const std::string& usage = UsageText();
    for (const char* part : {"build/dev/client", "runs until the console's \"quit\"",
                             "end of the first frame", "HOST:PORT", "settings.json"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    // Ties the help to the settings table: a key added to KnownSettings() but not to the usage
    // text fails here.
    for (const auto& s : KnownSettings()) EXPECT_NE(usage.find(s.key), std::string::npos) << s.key;
}

TEST(CommandLine, UnknownSettingKeys) {
    // The store is static, so keys left by another test in the same process would show up in the
    // result.
    engine::Settings::Clear();
    engine::Settings::Set("master.host", "127.0.0.1:30001");
    engine::Settings::Set("master.mirror2", "127.0.0.1");
    engine::Settings::Set("master.hots", "x");
    engine::Settings::Set("Master.port", "1");
    // Keys compare case-sensitively, so "Master.port" is unknown. The result is in byte order
    // rather than the order of setting: "M" sorts before "m", although master.hots was set first.
    EXPECT_EQ(UnknownSettingKeys(), (std::vector<std::string>{"Master.port", "master.hots"}));
    engine::Settings::Clear();
}

TEST(CommandLine, SettingsInOrder) {
    auto cl = ParseCommandLine({"--set", "master.port=40001", "--set", "a=b=c", "--set", "empty="});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Each value is split at its first "=", so "a=b=c" gives "a" and "b=c". An empty value is
    // kept, unlike the empty name in "=x", which is refused above.
    EXPECT_EQ(cl.options.settings, (Pairs{{"master.port", "40001"}, {"a", "b=c"}, {"empty", ""}}));
}
