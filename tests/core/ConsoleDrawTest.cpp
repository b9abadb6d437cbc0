// The open console drawn off-screen over a light backdrop: the upper half darkened, the log lines
// in grey with the newest just above the input line, the version label at the upper right and the
// black SEND button at the lower right of the dark half. Written to console_open.png.
#include <gtest/gtest.h>

#include "core/Console.h"
#include "engine/gui/GUI.h"
#include "engine/io/Application.h"
#include "tests/core/GuiShot.h"
#include "tests/engine/GuiTestUtil.h"
#include "tests/support/Pixels.h"

using engine::Rect;
using testsupport::FindPixels;
using testsupport::GuiPixel;
using testsupport::PixelBox;

namespace {

class ConsoleDrawTest : public guishot::GuiShotFixture {
protected:
    void SetUp() override {
        GuiShotFixture::SetUp();
        StartRendering(kW, kH);
    }
    void TearDown() override {
        Application::SetVersion(m_version);
        GuiShotFixture::TearDown();
    }
    static constexpr int kW = 1280, kH = 720;
    std::string m_version = Application::version();
};

TEST_F(ConsoleDrawTest, OpenConsole) {
    if (IsSkipped()) return;
    auto* backdrop =
        guitest::MakeHook("backdrop", [] { engine::GUI::DrawTexture(Rect(0, 0, kW, kH), TEX::tGray64); });
    (void)backdrop;
    GameObject* core = GameObject::Create("Core");
    auto* console = core->AddComponent<Console>();
    Application::SetVersion("1.2.3");
    core->BroadcastMessage("LoadEnd");
    for (const char* line : {"MCL connected OK", "fps_max 60", "NETWORK STATUS: False"})
        Console::LogMessage(line);
    Console::SetActive(true);
    console->command = "netstatus";
    Step(2);
    auto shot = Capture("console_open.png");
    ASSERT_TRUE(shot);
    const auto& s = *shot;

    // Backdrop: black at 0.75 over the grey in the upper half only.
    const Color lower = GuiPixel(s, 640, 600);
    const Color upper = GuiPixel(s, 640, 120);
    EXPECT_LT(upper.r, lower.r * 0.5f);
    // The SEND button is solid black with white text in it.
    const Rect send = console->rSend;
    EXPECT_TRUE(IsBlack(GuiPixel(s, send.x + 4, send.y + 4)));
    EXPECT_GT(FindPixels(s, send, IsWhite).count, 30);
    // The newest log line sits in the band above the input line, grey and not white.
    auto grey = [](const Color& c) { return c.r > 0.35f && c.r < 0.8f && std::abs(c.r - c.g) < 0.05f; };
    EXPECT_GT(FindPixels(s, Rect(4, kH * 0.5f - 46, 400, 24), grey).count, 30);
    // The version label at the upper right, white.
    PixelBox version = FindPixels(s, Rect(kW * 0.5f, 8, kW * 0.5f - 16, 24), IsWhite);
    EXPECT_GT(version.count, 30);
    EXPECT_GT(version.x1, kW - 40);
    // The input line's text, white, at the left above the middle.
    EXPECT_GT(FindPixels(s, Rect(4, kH * 0.5f - 28, 300, 24), IsWhite).count, 20);
}

}  // namespace
