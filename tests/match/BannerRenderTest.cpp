// The two banners of the match hub drawn off-screen on a 720-line HUD canvas once their animation
// has played: the strip with its title, the icon above it and, for the round's end, the reason
// line. Pictures go to banner_gamemode.png and banner_roundend.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include <string>

#include "core/Lang.h"
#include "core/Main.h"
#include "engine/gui/Font.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pictures.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

const char* kScene = R"({"objects": [
  {"name": "Back", "rect": {}, "components": [{"type": "Canvas", "sortingOrder": -1}, {"type": "CanvasScaler"}],
   "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 "components": [{"type": "Image", "color": [0.35, 0.45, 0.4, 1]}]}]},
  {"name": "Canvas", "layer": 5, "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}]}
]})";

class BannerRender : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        options.noRender = false;
        options.width = kWidth;
        options.height = kHeight;
        StartEngine();
        if (engine::render::GraphicsDevice::Current().isNull())
            GTEST_SKIP() << "no off-screen OpenGL on this machine";
        if (!engine::Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
        Lang::Load("en");
        LoadSceneJson(kScene);
        Main::goCanvas = GameObject::Find("Canvas");
    }

    std::shared_ptr<engine::Texture2D> Shoot(const char* file) {
        StepSeconds(1.0f);
        auto shot = engine::Screenshot::CaptureScreen();
        if (shot) testsupport::WritePicture(*shot, file);
        return shot;
    }

    // Pixels of a row band (canvas units from the top, 1:1 at 720 lines) that are near white.
    static int WhiteIn(const engine::Texture2D& shot, int top, int bottom, int left, int right) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                Color c = shot.GetPixel(x, kHeight - 1 - y);
                n += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
            }
        return n;
    }
    static Color At(const engine::Texture2D& shot, int x, int y) { return shot.GetPixel(x, kHeight - 1 - y); }
};

TEST_F(BannerRender, GameModeBannerShowsItsTitleUnderItsIcon) {
    Controll::gamemode = 100;
    Controll::SetActive(true);
    Controll::Spawn(0, 0, 0, 0);
    auto shot = Shoot("banner_gamemode.png");
    ASSERT_TRUE(shot);
    // The strip (centre 110 + 124 = 234 from the top, 58 high) is dark with white title ink in its
    // middle and none at its faded ends; the bars have folded away.
    EXPECT_GT(WhiteIn(*shot, 210, 258, 440, 840), 400) << "title ink";
    EXPECT_EQ(WhiteIn(*shot, 210, 258, 270, 300), 0) << "the bars are gone";
    const Color strip = At(*shot, 420, 234);
    EXPECT_LT(strip.r + strip.g + strip.b, 0.6f) << "the strip's dark middle";
    // The icon (84 units from 118 down) shows the mode's badge: a light rim on the backdrop.
    EXPECT_GT(WhiteIn(*shot, 118, 202, 598, 682), 100) << "the badge's rim";
    const Color back = At(*shot, 100, 500);
    EXPECT_NEAR(back.g, 0.45f, 0.03f) << "the backdrop elsewhere";
}

TEST_F(BannerRender, RoundEndBannerShowsTheWinnerAndTheReason) {
    Controll::SetMsgRoundInfo(1, 1, 0);
    auto shot = Shoot("banner_roundend.png");
    ASSERT_TRUE(shot);
    // Winner's line in the strip (150 + 124 = 274 from the top), the reason line at 150 + 180 = 330
    // in light yellow, and the team's orange icon above.
    EXPECT_GT(WhiteIn(*shot, 250, 298, 440, 840), 400) << "winner's line";
    int reason = 0;
    for (int y = 315; y < 345; ++y)
        for (int x = 440; x < 840; ++x) {
            const Color c = At(*shot, x, y);
            reason += c.r > 0.9f && c.g > 0.8f && c.b > 0.55f && c.b < 0.8f;
        }
    EXPECT_GT(reason, 150) << "reason line";
    int orange = 0;
    for (int y = 158; y < 242; ++y)
        for (int x = 598; x < 682; ++x) {
            const Color c = At(*shot, x, y);
            orange += c.r > 0.9f && c.g > 0.55f && c.g < 0.75f && c.b < 0.3f;
        }
    EXPECT_GT(orange, 500) << "the tinted team icon";
}

}  // namespace
