// The on-screen log drawn off-screen: its lines in white bold with a black shadow, 16 reference
// pixels apart from y 200 at the left edge, scaled to the screen height; nothing while it is off.
// The picture is written to log_overlay.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/gui/GUI.h"
#include "tests/core/GuiShot.h"
#include "tests/engine/GuiTestUtil.h"
#include "tests/support/Pixels.h"

using engine::Rect;
using testsupport::FindPixels;
using testsupport::GuiPixel;
using testsupport::PixelBox;

namespace {

class LogDrawTest : public guishot::GuiShotFixture {
protected:
    void SetUp() override {
        GuiShotFixture::SetUp();
        StartRendering(kW, kH);
    }
    static constexpr int kW = 960, kH = 1080;  // 1.5 times the reference height

    // Line a's band on screen.
    static Rect Band(int a) {
        const Rect r = Log::LineRect(a);
        return {GUIM::YRES(r.x), GUIM::YRES(r.y), GUIM::YRES(r.width), GUIM::YRES(r.height)};
    }
};

TEST_F(LogDrawTest, OverlayDrawsTheKeptLines) {
    if (IsSkipped()) return;
    // A backdrop first, so the black shadow shows.
    auto* backdrop =
        guitest::MakeHook("backdrop", [] { engine::GUI::DrawTexture(Rect(0, 0, kW, kH), TEX::tGray48); });
    (void)backdrop;
    GameObject::Create("GUI")->AddComponent<Log>();
    Log::SetActive(true);
    for (const char* line : {"MCL connected OK", "items loaded: 212", "connect 127.0.0.1:7777"})
        Log::Add(line);
    Step(1);
    auto shot = Capture("log_overlay.png");
    ASSERT_TRUE(shot);
    const auto& s = *shot;

    const int shadow = GUIM::ShadowOffset();
    ASSERT_EQ(shadow, 3);
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        const Rect band = Band(a);
        PixelBox lit = FindPixels(s, band, IsWhite);
        EXPECT_GT(lit.count, 80);
        EXPECT_GE(lit.x0, static_cast<int>(band.x));
        EXPECT_LE(lit.x0, static_cast<int>(band.x) + 3) << "anchored left";
        // The shadow's far edge is the text's moved by the offset (to a pixel of antialiasing).
        PixelBox dark = FindPixels(s, Rect(band.x, band.y, band.width + 8, band.height + shadow), IsBlack);
        EXPECT_NEAR(dark.x1, lit.x1 + shadow, 1);
    }
    // Middle-anchored: the ink of a line sits around its band's centre.
    PixelBox first = FindPixels(s, Band(0), IsWhite);
    EXPECT_NEAR((first.y0 + first.y1) / 2.0, Band(0).center().y, 3);
    EXPECT_EQ(FindPixels(s, Band(3), IsWhite).count, 0) << "no fourth line";
    EXPECT_EQ(FindPixels(s, Rect(0, 0, kW, Band(0).y - 2), IsWhite).count, 0) << "nothing above";

    // Sixteen lines show as fifteen.
    for (int i = 1; i <= 16; ++i) Log::Add(fmt::format("line {}", i));
    Step(1);
    shot = Capture(nullptr);
    for (int a = 0; a < 15; ++a) EXPECT_GT(FindPixels(*shot, Band(a), IsWhite).count, 30) << a;
    EXPECT_EQ(FindPixels(*shot, Band(15), IsWhite).count, 0);

    // Off: the overlay is gone.
    Log::SetActive(false);
    Step(1);
    shot = Capture(nullptr);
    EXPECT_EQ(FindPixels(*shot, Rect(0, 0, kW / 2, kH), IsWhite).count, 0);
}

}  // namespace
