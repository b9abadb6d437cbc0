// Settings: the data folder's file, the command-line values that win over it, and files that are
// not settings.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/Settings.h"
#include "tests/support/EngineFixture.h"

using engine::Settings;

namespace {

class SettingsTest : public testsupport::EngineFixture {
protected:
    void WriteSettings(std::string_view text) {
        std::ofstream out(userDir->path() / Settings::kFileName, std::ios::binary | std::ios::trunc);
        out << text;
    }
};

}  // namespace

TEST_F(SettingsTest, FileThenCommandLine) {
    WriteSettings(
        R"({"master.host": "10.0.0.5", "master.port": 40001, "flag": true, "list": [1], "a": "file"})");
    options.settings = {{"a", "command line"}};
    StartEngine();
    EXPECT_EQ(Settings::Get("master.host", "127.0.0.1"), "10.0.0.5");
    EXPECT_EQ(Settings::GetInt("master.port", 30000, 1, 65535), 40001);
    EXPECT_EQ(Settings::Get("flag"), "true");
    EXPECT_FALSE(Settings::Has("list"));
    EXPECT_TRUE(Logged("\"list\""));
    EXPECT_EQ(Settings::Get("a"), "command line");
    EXPECT_EQ(Settings::Get("missing", "fallback"), "fallback");
    // Where each value came from, for the messages about it.
    EXPECT_EQ(Settings::SourceOf("a"), "--set");
    EXPECT_EQ(Settings::SourceOf("flag"), (userDir->path() / Settings::kFileName).string());
    EXPECT_EQ(Settings::SourceOf("missing"), "");

    // A restart forgets values that no source gives any more.
    options.settings.clear();
    WriteSettings("{}");
    StartEngine();
    EXPECT_FALSE(Settings::Has("master.host"));
}

TEST_F(SettingsTest, BadFilesAndValuesFallBackToDefaults) {
    for (std::string text :
         {std::string("{not json"), std::string("[1, 2]"), std::string(Settings::kMaxFileBytes + 1, ' ')}) {
        log.clear();
        WriteSettings(text);
        StartEngine();
        EXPECT_FALSE(Settings::Has("master.host"));
        EXPECT_TRUE(Logged("settings: ")) << text.substr(0, 10);
    }
    for (const char* bad : {"x", "12x", "0", "70000", ""}) {
        Settings::Set("master.port", bad);
        EXPECT_EQ(Settings::GetInt("master.port", 30000, 1, 65535), 30000) << bad;
    }
}

// A setting read again and again (the master's address at every connect) is warned about once a run
// for each wrong value.
TEST_F(SettingsTest, AWrongValueIsWarnedOnceARun) {
    auto warnings = [&] {
        int n = 0;
        for (const auto& l : log)
            n += l.type == engine::LogType::Warning && l.message.rfind("setting master.port", 0) == 0;
        return n;
    };
    Settings::Set("master.port", "x");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Settings::GetInt("master.port", 30000, 1, 65535), 30000);
    EXPECT_EQ(warnings(), 1);
    Settings::Set("master.port", "0");
    for (int i = 0; i < 3; ++i) Settings::GetInt("master.port", 30000, 1, 65535);
    EXPECT_EQ(warnings(), 2) << "another wrong value is warned about too";
    StartEngine();
    log.clear();
    Settings::Set("master.port", "x");
    Settings::GetInt("master.port", 30000, 1, 65535);
    EXPECT_EQ(warnings(), 1) << "and again in the next run";
}
