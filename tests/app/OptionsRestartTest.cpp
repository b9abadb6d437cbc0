// The options survive a restart: the real client, headless, opens the options screen with scripted
// clicks, changes the resolution, the frame-rate target and the sound buffer, applies, and quits;
// started again on the same data folder it puts the stored values into effect and shows them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "tests/support/Pictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

namespace {

std::filesystem::path ClientBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "client";
}

std::string RunAndRead(const std::string& cmdline) {
    std::string out;
    FILE* p = popen(cmdline.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

int StoredInt(const nlohmann::json& prefs, const char* key) {
    auto it = prefs.find(key);
    return it != prefs.end() && it->contains("i") ? (*it)["i"].get<int>() : -1;
}

nlohmann::json ReadPrefs(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Screen pixels (from the upper left) at 1280 x 720, where the menu canvas is at its reference
// size: the menu's options entry, the options tabs, the resolution slider, the arrows and apply.
constexpr const char* kOpenOptions = " --click 300:72,648";
constexpr const char* kVideoTab = " --click 310:860,68";

}  // namespace

TEST(OptionsRestart, AppliedOptionsAreInEffectAfterARestart) {
    const auto client = ClientBinary();
    if (!std::filesystem::exists(client)) GTEST_SKIP() << "client is not built next to the tests";
    testsupport::TempDir dir;
    const std::string base = "ALSOFT_DRIVERS=null '" + client.string() +
                             "' --headless --size 1280x720 --user-dir '" + dir.path().string() + "'";

    // First run: the resolution slider near 80 %, the frame rate one step down, the sound buffer one
    // step up, then apply.
    const std::string first = RunAndRead(base + " --frames 400" + kOpenOptions + kVideoTab +
                                         " --click 320:872,144 --click 330:578,208 --click 340:1130,68"
                                         " --click 350:958,208 --click 360:1130,650 2>&1");
    // The first start has no stored resolution: half the screen on this device.
    EXPECT_NE(first.find("screen: resolution 640 x 360, full screen"), std::string::npos) << first;
    auto prefs = ReadPrefs(dir.path() / "prefs.json");
    ASSERT_TRUE(prefs.is_object()) << first;
    const int resolution = StoredInt(prefs, "qvx_resolution");
    EXPECT_GT(resolution, 60);
    EXPECT_LT(resolution, 99);
    EXPECT_EQ(StoredInt(prefs, "qvx_targetfps"), 45);
    EXPECT_EQ(StoredInt(prefs, "qvx_dspbuffersize"), 512);
    EXPECT_EQ(StoredInt(prefs, "qvx_sens"), 10);
    const std::string applied = "screen: resolution " + std::to_string(1280 * resolution / 100) + " x " +
                                std::to_string(720 * resolution / 100) + ", full screen";
    EXPECT_NE(first.find(applied), std::string::npos) << first;

    // Second run: the stored resolution from the first frame on, and the video page shows the stored
    // values.
    const auto picture = testsupport::PicturePath("options_after_restart.png");
    const std::string second = RunAndRead(base + " --frames 340" + kOpenOptions + kVideoTab +
                                          " --screenshot '" + picture.string() + "' 2>&1");
    const size_t at = second.find("screen: resolution ");
    ASSERT_NE(at, std::string::npos) << second;
    EXPECT_EQ(second.compare(at, applied.size(), applied), 0) << second;
    prefs = ReadPrefs(dir.path() / "prefs.json");
    EXPECT_EQ(StoredInt(prefs, "qvx_resolution"), resolution);
    EXPECT_EQ(StoredInt(prefs, "qvx_targetfps"), 45);
    EXPECT_EQ(StoredInt(prefs, "qvx_dspbuffersize"), 512);

    // The slider's handle sits at the stored percentage (25 to 100 over the slide area), not at 50 %.
    std::ifstream png(picture, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    auto shot = engine::Texture2D::Create(1, 1);
    ASSERT_TRUE(shot->LoadImage(bytes)) << second;
    auto white = [](const engine::Color& c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; };
    const float handle = 560.0f + 420.0f * static_cast<float>(resolution - 25) / 75.0f;
    EXPECT_TRUE(white(testsupport::GuiPixel(*shot, handle, 144)));
    EXPECT_FALSE(white(testsupport::GuiPixel(*shot, 700, 144)));
}
