// The GUI pass drawn off-screen (EGL): a label with its shadow, a line in three colours of markup, a
// texture and its mirror, a button, a scroll view with its bar, and Cyrillic and Turkish text. Pixel
// probes find each where the controls put it; the picture is written to gui_headless.png in
// build/<preset>/pictures for a person to look at.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/gui/Font.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIPass.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/GuiTestUtil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/Pixels.h"

using namespace engine;
using testsupport::FindPixels;
using testsupport::GuiPixel;
using testsupport::PixelBox;

namespace {

constexpr int kWidth = 400, kHeight = 300;
const Color kBackdrop(0.1f, 0.2f, 0.45f, 1);

class GuiScreenshotTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        options.noRender = false;
        options.width = kWidth;
        options.height = kHeight;
        StartEngine();
        if (render::GraphicsDevice::Current().isNull())
            GTEST_SKIP() << "no off-screen OpenGL on this machine";
        if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }

    static bool Near(const Color& a, const Color& b, float tol = 0.06f) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }

    std::shared_ptr<Texture2D> shot;
};

TEST_F(GuiScreenshotTest, ControlsAreDrawnWhereTheyArePlaced) {
    auto white = Texture2D::Create(1, 1, TextureFormat::RGBA32, false);
    white->SetPixel(0, 0, Color::white());
    white->Apply();
    // Left column red, right column blue.
    auto halves = Texture2D::Create(2, 1, TextureFormat::RGBA32, false);
    halves->SetFilterMode(FilterMode::Point);
    halves->SetPixels({Color::red(), Color::blue()});
    halves->Apply();
    const Color rowColours[2] = {Color(1, 0.5f, 0, 1), Color(0, 0.8f, 0.8f, 1)};

    GUIStyle text;
    text.font = Font::Load("fonts/Kelson Sans Bold RU");
    text.fontSize = 22;
    text.normal.textColor = Color::white();
    GUIStyle plain = text;
    plain.font = Font::Load("fonts/Kelson Sans Regular RU");

    auto* hook = guitest::MakeHook("gui", [&] {
        GUI::color = kBackdrop;
        GUI::DrawTexture(Rect(0, 0, kWidth, kHeight), white);
        GUI::color = Color::white();
        // A label with its shadow: a black copy 2 pixels right and down, drawn first.
        GUIStyle shadow = text;
        shadow.normal.textColor = Color::black();
        GUI::Label(Rect(12, 12, 150, 30), "Shadow", shadow);
        GUI::Label(Rect(10, 10, 150, 30), "Shadow", text);
        GUI::Label(Rect(10, 50, 380, 30),
                   "<color=red>RED</color> <color=#00FF00>GREEN</color> <color=#0000ffff>BLUE</color>", text);
        GUI::DrawTexture(Rect(10, 90, 60, 40), halves);
        GUI::DrawTextureWithTexCoords(Rect(80, 90, 60, 40), halves, Rect(1, 0, -1, 1));
        GUI::Button(Rect(160, 90, 100, 32), "OK");
        GUI::BeginScrollView(Rect(10, 150, 150, 90), Vector2(0, 40), Rect(0, 0, 130, 300));
        for (int row = 0; row < 10; ++row) {
            GUI::color = rowColours[row % 2];
            GUI::DrawTexture(Rect(0, static_cast<float>(30 * row), 130, 30), white);
        }
        GUI::color = Color::white();
        GUI::EndScrollView();
        GUI::Label(Rect(180, 150, 200, 30), "РУССКИЙ", plain);
        GUI::Label(Rect(180, 190, 200, 30), "TÜRKÇE", plain);
        GUI::Label(Rect(180, 230, 200, 30), "TURKCE", plain);
    });
    (void)hook;
    Step(1);
    shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    testsupport::WritePicture(*shot, "gui_headless.png");

    EXPECT_TRUE(Near(GuiPixel(*shot, 395, 5), kBackdrop)) << "the backdrop covers the screen";

    // Shadow: the dark pixels are the white ones' shape moved by (2, 2).
    auto isWhite = [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    auto isBlack = [](const Color& c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; };
    PixelBox lit = FindPixels(*shot, Rect(0, 0, 200, 48), isWhite);
    PixelBox dark = FindPixels(*shot, Rect(0, 0, 200, 48), isBlack);
    ASSERT_GT(lit.count, 50);
    ASSERT_GT(dark.count, 20);
    EXPECT_EQ(dark.x1, lit.x1 + 2);
    EXPECT_EQ(dark.y1, lit.y1 + 2);
    EXPECT_LE(lit.x0, 12) << "the label starts at its rectangle's left edge";

    // Markup: red, then green, then blue ink along the line.
    Rect line(0, 48, kWidth, 36);
    PixelBox red =
        FindPixels(*shot, line, [](const Color& c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; });
    PixelBox green =
        FindPixels(*shot, line, [](const Color& c) { return c.g > 0.8f && c.r < 0.2f && c.b < 0.3f; });
    PixelBox blue =
        FindPixels(*shot, line, [](const Color& c) { return c.b > 0.8f && c.r < 0.2f && c.g < 0.3f; });
    ASSERT_GT(red.count, 20);
    ASSERT_GT(green.count, 20);
    ASSERT_GT(blue.count, 20);
    EXPECT_LT(red.x1, green.x0);
    EXPECT_LT(green.x1, blue.x0);

    // The texture, then its mirror.
    EXPECT_TRUE(Near(GuiPixel(*shot, 20, 110), Color::red()));
    EXPECT_TRUE(Near(GuiPixel(*shot, 60, 110), Color::blue()));
    EXPECT_TRUE(Near(GuiPixel(*shot, 90, 110), Color::blue())) << "mirrored";
    EXPECT_TRUE(Near(GuiPixel(*shot, 130, 110), Color::red())) << "mirrored";

    // Button: its frame, its face, and its caption in the middle.
    EXPECT_TRUE(Near(GuiPixel(*shot, 160, 105), Color(0.5f, 0.5f, 0.5f, 1))) << "frame";
    EXPECT_TRUE(Near(GuiPixel(*shot, 165, 95), Color(0.25f, 0.25f, 0.25f, 1))) << "face";
    PixelBox caption =
        FindPixels(*shot, Rect(160, 90, 100, 32), [](const Color& c) { return c.r > 0.6f && c.r < 0.95f; });
    ASSERT_GT(caption.count, 10);
    EXPECT_NEAR((caption.x0 + caption.x1) / 2.0, 210, 2) << "caption centred";

    // Scroll view scrolled by 40 of 300: content row 1 (30..60) shows from the top, row 2 below it;
    // the bar (15 wide) sits at the right with a thumb 27 long, 12 down.
    EXPECT_TRUE(Near(GuiPixel(*shot, 20, 152), rowColours[1]));
    EXPECT_TRUE(Near(GuiPixel(*shot, 20, 185), rowColours[0]));
    EXPECT_TRUE(Near(GuiPixel(*shot, 20, 145), kBackdrop)) << "nothing above the view";
    EXPECT_TRUE(Near(GuiPixel(*shot, 139, 200), rowColours[0]) ||
                Near(GuiPixel(*shot, 139, 200), rowColours[1]))
        << "content to its right end";
    EXPECT_TRUE(Near(GuiPixel(*shot, 142, 200), kBackdrop)) << "the view is wider than its content";
    EXPECT_TRUE(Near(GuiPixel(*shot, 150, 150 + 12 + 13), Color(0.55f, 0.55f, 0.55f, 1))) << "thumb";
    EXPECT_TRUE(Near(GuiPixel(*shot, 150, 150 + 70), Color(0.12f, 0.12f, 0.12f, 1))) << "track";
    EXPECT_TRUE(Near(GuiPixel(*shot, 20, 243), kBackdrop)) << "nothing below the view";

    // Cyrillic and Turkish: every glyph has ink where the layout put it, and the ink's bounds are
    // the glyph quads' bounds.
    const auto& quads = GUIPass::LastPaint();
    for (float top : {150.0f, 190.0f}) {
        Rect band(180, top, 200, 30);
        PixelBox ink = FindPixels(*shot, band, isWhite);
        PixelBox laid;
        int glyphs = 0;
        for (const auto& q : quads) {
            if (q.rect.y < top - 10 || q.rect.y > top + 30 || q.rect.x < 175) continue;
            ++glyphs;
            laid.Add(static_cast<int>(q.rect.x), static_cast<int>(q.rect.y));
            laid.Add(static_cast<int>(q.rect.xMax()) - 1, static_cast<int>(q.rect.yMax()) - 1);
            PixelBox inGlyph = FindPixels(*shot, q.rect, [](const Color& c) { return c.r > 0.5f; });
            EXPECT_GT(inGlyph.count, 3) << "glyph at x " << q.rect.x;
        }
        EXPECT_EQ(glyphs, top == 150.0f ? 7 : 6);
        EXPECT_NEAR(ink.x0, laid.x0, 1);
        EXPECT_NEAR(ink.x1, laid.x1, 1);
        EXPECT_NEAR(ink.y0, laid.y0, 1);
        EXPECT_NEAR(ink.y1, laid.y1, 1);
    }
    // The dieresis and the cedilla reach above and below the plain letters.
    PixelBox turkish = FindPixels(*shot, Rect(180, 190, 200, 30), isWhite);
    PixelBox plainLatin = FindPixels(*shot, Rect(180, 230, 200, 30), isWhite);
    EXPECT_LT(turkish.y0 - 190, plainLatin.y0 - 230);
    EXPECT_GT(turkish.y1 - 190, plainLatin.y1 - 230);
}

}  // namespace
