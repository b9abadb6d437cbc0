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
