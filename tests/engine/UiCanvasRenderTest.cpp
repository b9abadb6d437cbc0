// A canvas from a JSON fixture drawn off-screen (EGL) at two screen sizes: the scaler keeps the
// 720-line reference layout, and pixel probes find each widget where its rect puts it. Pictures are
// written to ui_canvas_<w>x<h>.png in build/<preset>/pictures for a person to look at.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/gui/Font.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pictures.h"

using namespace engine;

namespace {

// Canvas units; the main canvas scales to 720 lines. The panel's image is nine-sliced from an 8x8
// sprite with a 2-texel red frame round a green middle.
const char* kFixture = R"({"objects": [
  {"name": "Main", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
    {"name": "Backdrop", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "color": [0.1, 0.1, 0.3, 1]}]},
    {"name": "Panel", "rect": {"sizeDelta": [600, 400]},
     "components": [{"type": "Image", "imageType": 1, "border": [2, 2, 2, 2]}], "children": [
      {"name": "Bar", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                               "anchoredPosition": [20, -20], "sizeDelta": [200, 20]},
       "components": [{"type": "Image", "color": [1, 1, 0, 1], "imageType": 3, "fillAmount": 0.4}]},
      {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                 "anchoredPosition": [0, -50], "sizeDelta": [-40, 60]},
       "components": [{"type": "Text", "text": "Title", "alignment": 4, "resizeTextForBestFit": true,
                       "resizeTextMinSize": 10, "resizeTextMaxSize": 200}]},
      {"name": "Button", "rect": {"anchoredPosition": [-200, 50], "sizeDelta": [160, 50]},
       "components": [{"type": "Image", "color": [0.2, 0.4, 0.9, 1]}, {"type": "Button"}], "children": [
        {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Text", "text": "OK", "fontSize": 24, "alignment": 4}]}]},
      {"name": "Input", "rect": {"anchoredPosition": [-200, -30], "sizeDelta": [160, 36]},
       "components": [{"type": "Image", "color": [0.9, 0.9, 0.9, 1]},
                      {"type": "InputField", "placeholder": "Main/Panel/Input/Placeholder"}], "children": [
        {"name": "Placeholder", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, 0]},
         "components": [{"type": "Text", "text": "Name", "fontSize": 20, "alignment": 3,
                         "color": [0.3, 0.3, 0.3, 1]}]}]},
      {"name": "View", "rect": {"anchoredPosition": [130, -60], "sizeDelta": [300, 220]},
       "components": [{"type": "Image", "color": [0.2, 0.2, 0.2, 1]}, {"type": "RectMask2D"},
                      {"type": "ScrollRect", "content": "Main/Panel/View/Content", "horizontal": false}],
       "children": [
        {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "GridLayoutGroup", "cellSize": [60, 60], "spacing": [10, 10],
                         "padding": [10, 10, 10, 10]},
                        {"type": "ContentSizeFitter", "verticalFit": 2}], "children": [
        {"name": "Tile0", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile1", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile2", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile3", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile4", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile5", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile6", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile7", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile8", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile9", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile10", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile11", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile12", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile13", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile14", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Tile15", "rect": {}, "components": [{"type": "Image", "color": [1, 0.5, 0, 1]}]}
        ]}]}
    ]},
    {"name": "Badge", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-60, -60],
                               "sizeDelta": [80, 80]},
     "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 2},
                    {"type": "Image", "color": [1, 0, 1, 1]}]}
  ]},
  {"name": "Overlay", "rect": {}, "components": [{"type": "Canvas", "sortingOrder": 1}, {"type": "CanvasScaler"}],
   "children": [
    {"name": "Square", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-40, -40],
                                "sizeDelta": [80, 80]},
     "components": [{"type": "Image", "color": [0, 0, 1, 1]}]}
  ]}
]})";

struct Size {
    // In pixels of the off-screen target.
    int width, height;
};

// Runs the same checks at each screen size. Probes are given in canvas units from the screen's
// centre or its upper right corner, and At and FromUpperRight turn them into pixels with scale, so
// one set of numbers serves all sizes.
class UiCanvasRenderTest : public testsupport::EngineFixture, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        options.noRender = false;
        options.width = GetParam().width;
        options.height = GetParam().height;
        // Comes after the options are changed, so that the engine starts with drawing on and at
        // the size under test.
        StartEngine();
        // A skip in SetUp also keeps the test body from running, so a machine without a graphics
        // device or the font reports a skip and not a failure.
        if (render::GraphicsDevice::Current().isNull())
            GTEST_SKIP() << "no off-screen OpenGL on this machine";
        if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
        // Only the height counts: 720 lines give 1 and 1536 give about 2.13. At 2048 x 1536 the
        // canvas is therefore 960 units wide, not 1280, which is why no probe is measured from the
        // left edge.
        scale = static_cast<float>(GetParam().height) / 720.0f;
    }

    // A pixel at (dx, dy) canvas units from the screen's centre, y down.
    Color At(float dx, float dy) const {
        int x = static_cast<int>(GetParam().width / 2.0f + dx * scale);
        int y = static_cast<int>(GetParam().height / 2.0f + dy * scale);
        // GetPixel counts rows from the bottom while dy runs down, so the row is flipped. At 1280
        // x 720, At(-299, 0) is column 341 and row 359, counted from the bottom.
        return shot->GetPixel(x, GetParam().height - 1 - y);
    }
    // From the screen's upper right corner, canvas units (x left, y down).
    Color FromUpperRight(float dx, float dy) const {
        // dx and dy must lie above 0: with dx at 0 the column would be the width itself, one past
        // the last.
        int x = static_cast<int>(GetParam().width - dx * scale);
        int y = static_cast<int>(dy * scale);
        return shot->GetPixel(x, GetParam().height - 1 - y);
    }
    // The tolerance of 0.06 is about 15 of 255 colour steps for each channel. Alpha is not
    // compared.
    static bool Near(const Color& a, const Color& b, float tol = 0.06f) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }

    // Pixels for each canvas unit.
    float scale = 1;
    // Must be set before At or FromUpperRight is called, as both read from it unchecked.
    std::shared_ptr<Texture2D> shot;
};

TEST_P(UiCanvasRenderTest, FixtureLaysOutAtTheReferenceScale) {
    LoadSceneJson(kFixture);
    auto frame = Texture2D::Create(8, 8, TextureFormat::RGBA32, false);
    // Point sampling keeps the line between red and green sharp when the sprite is stretched;
    // blending would tint the probes near the frame.
    frame->SetFilterMode(FilterMode::Point);
    std::vector<Color> px(64, Color::red());
    // Rows and columns 2 to 5 turn green, which leaves two red texels on each side to match the
    // fixture's border of 2.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) px[static_cast<size_t>(y * 8 + x)] = Color::green();
    frame->SetPixels(px);
    frame->Apply();
    // The sprite is made in code, so it is attached after the scene is loaded and before the step
    // that draws it.
    GameObject::Find("Main/Panel")->GetComponent<Image>()->sprite = frame;
    Step(1);
    shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    // Written before the checks, so a picture is there to look at even when they fail.
    testsupport::WritePicture(*shot, fmt::format("ui_canvas_{}x{}.png", GetParam().width, GetParam().height));
    const Color backdrop(0.1f, 0.1f, 0.3f, 1), yellow(1, 1, 0, 1);

    // Panel 600 x 400 in the middle: a 2-unit red frame whatever the scale, the middle stretched green.
    EXPECT_TRUE(Near(At(-302, 0), backdrop));
    // The panel spans -300..300 by -200..200, so the frame on its left side covers -300 to -298:
    // -302 is outside, -299 is on it and -296 is already in the middle part.
    EXPECT_TRUE(Near(At(-299, 0), Color::red()));
    EXPECT_TRUE(Near(At(299, 100), Color::red()));
    EXPECT_TRUE(Near(At(0, -199), Color::red()));
    EXPECT_TRUE(Near(At(-296, 0), Color::green()));
    EXPECT_TRUE(Near(At(-150, 150), Color::green()));
    EXPECT_TRUE(Near(At(0, 202), backdrop));

    // Bar 200 wide from the panel's upper left (20, 20) in, filled to 0.4: yellow for 80 units.
    EXPECT_TRUE(Near(At(-278, -170), yellow));
    // The bar starts at -300 + 20 = -280 and its fill ends at -280 + 0.4 * 200 = -200, so the
    // probes at -202 and -198 sit on either side of that edge. From top to bottom it covers -180
    // to -160.
    EXPECT_TRUE(Near(At(-202, -170), yellow));
    EXPECT_TRUE(Near(At(-198, -170), Color::green()));
    EXPECT_TRUE(Near(At(-250, -157), Color::green()));

    // Title: best fit into 560 x 60 units, white ink centred in that band.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    // The title's band is -280..280 by -150..-90. The scan goes 5 to 10 units further on each
    // side, so that ink outside the band is seen and fails the checks below. Only white passes the
    // colour test: the panel's red and green each lack two channels.
    for (float dy = -155; dy < -85; dy += 0.5f)
        for (float dx = -290; dx < 290; dx += 0.5f)
            if (Color c = At(dx, dy); c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) {
                // Grows a box round the ink found so far; the start values are reversed so that
                // the first hit sets all four sides.
                x0 = std::min(x0, dx);
                x1 = std::max(x1, dx);
                y0 = std::min(y0, dy);
                y1 = std::max(y1, dy);
            }
    // With no ink the box is still reversed, and the checks after this one would mean nothing.
    ASSERT_GT(x1, x0) << "the title has ink";
    EXPECT_NEAR((x0 + x1) / 2.0, 0, 4) << "centred";
    EXPECT_GE(y0, -150) << "inside its band";
    EXPECT_LE(y1, -90);
    EXPECT_GT(y1 - y0, 25) << "grown well past the 14-unit default";
    auto* title = GameObject::Find("Main/Panel/Title")->GetComponent<Text>();
    int size = title->ResolvedFontSize();
    // Best fit may pick any size from 10 to 200, so a result between 30 and 60 shows that the
    // 60-unit band decided it and not one of the limits.
    EXPECT_GT(size, 30);
    EXPECT_LT(size, 60);

    // Button: its face and its caption's ink in the middle.
    const Color face(0.2f, 0.4f, 0.9f, 1);
    // The button covers -280..-120 by -75..-25. These two probes lie near opposite corners, clear
    // of the caption in the middle.
    EXPECT_TRUE(Near(At(-275, -30), face));
    EXPECT_TRUE(Near(At(-125, -70), face));
    EXPECT_TRUE(Near(At(-200, -78), Color::green())) << "above the button";
    int ink = 0;
    // Adds 1 for each white sample among 60 along the middle line. The face has only 0.2 of red,
    // so it cannot count as ink.
    for (float dx = -215; dx < -185; dx += 0.5f) ink += At(dx, -50).r > 0.9f && At(dx, -50).b > 0.9f;
    EXPECT_GT(ink, 4) << "caption";

    // Input field with its placeholder on the left.
    const Color field(0.9f, 0.9f, 0.9f, 1);
    // The field covers -280..-120 by 12..48; this point is near its right end, beyond the short
    // placeholder text.
    EXPECT_TRUE(Near(At(-130, 30), field));
    int grey = 0;
    // Starts at -275, the left edge of the placeholder's rect, which is 10 units narrower than the
    // field. The limit of 0.6 lies half way between the text's 0.3 and the field's 0.9.
    for (float dx = -275; dx < -200; dx += 0.5f) grey += At(dx, 30).r < 0.6f;
    EXPECT_GT(grey, 3) << "placeholder text";

    // Scroll view at (-20..280, -50..170) with a 4-column grid of 60-unit tiles, 10 apart and 10 in;
    // the fourth row lies past the view's bottom and is clipped away.
    const Color orange(1, 0.5f, 0, 1), view(0.2f, 0.2f, 0.2f, 1);
    EXPECT_TRUE(Near(At(-15, -45), view)) << "padding";
    // The first tile covers -10..50 by -40..20: the view's corner plus 10 of padding. The next
    // column starts 70 further on, so x = 55 falls in the gap between them.
    EXPECT_TRUE(Near(At(20, -10), orange)) << "first tile";
    EXPECT_TRUE(Near(At(55, -10), view)) << "spacing";
    // The fourth column starts at -10 + 3 * 70 = 200 and ends at 260. Four tiles and three gaps
    // take 270 of the 280 units left inside the padding, so a fifth column does not fit.
    EXPECT_TRUE(Near(At(250, -10), orange)) << "fourth column";
    // The third row runs from -40 + 2 * 70 = 100 to 160.
    EXPECT_TRUE(Near(At(20, 130), orange)) << "third row";
    EXPECT_TRUE(Near(At(20, 167), view)) << "fourth row starts below the view";
    // The fourth row would cover 170 to 230, so without the mask this point would be orange. The
    // panel reaches down to 200 and shows through instead.
    EXPECT_TRUE(Near(At(20, 175), Color::green())) << "nothing drawn past the view";
    auto* content = GameObject::Find("Main/Panel/View/Content")->GetComponent<Graphic>();
    // The content object only arranges its children and has nothing to draw, which is why the
    // view's grey is seen between the tiles.
    EXPECT_EQ(content, nullptr);

    // Corner squares: the overlay canvas (order 1) over the main one, the badge canvas (override,
    // order 2) over both where they overlap.
    EXPECT_TRUE(Near(FromUpperRight(5, 5), Color::blue())) << "overlay only";
    // Measured from the corner, the overlay's square covers 0 to 80 and the badge 20 to 100 both
    // ways. So 5 is on the square alone, 60 on both and 95 on the badge alone.
    EXPECT_TRUE(Near(FromUpperRight(60, 60), Color::magenta())) << "overlap: the badge is on top";
    EXPECT_TRUE(Near(FromUpperRight(95, 95), Color::magenta())) << "badge only";
}

// The second size differs in shape as well as scale, 4:3 against 16:9, so a layout that followed
// the width would fail there.
INSTANTIATE_TEST_SUITE_P(Sizes, UiCanvasRenderTest, ::testing::Values(Size{1280, 720}, Size{2048, 1536}),
                         [](const auto& info) {
                             // Gives names such as 2048x1536; GoogleTest accepts only letters,
                             // digits and underscores in them.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
