// The drawing kit: its scale and hit-test maths on a screen size set by hand, the name field filter,
// the hover rules of its buttons and the "OnResize" broadcast in a running engine.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GUIM.h"
#include "core/TEX.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "tests/core/GuiShot.h"
#include "tests/engine/GuiTestUtil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pixels.h"

using engine::Rect;
using engine::Screen;
using testsupport::FindPixels;
using testsupport::GuiPixel;
using testsupport::PixelBox;

namespace {

// Restores the kit's static state and the screen size around each test.
class GUIMMath : public ::testing::Test {
protected:
    void TearDown() override { Screen::SetSize(1280, 720); }
};

TEST_F(GUIMMath, ScaleFontSizeAndShadowFollowTheScreenHeight) {
    struct Case {
        int height;
        float yres10;
        int font16;
        int shadow;
        int box;
    };
    const Case cases[] = {
        {720, 10, 16, 2, 1},       {1080, 15, 24, 3, 1}, {600, 8.3333f, 13, 1, 1}, {719, 9.9861f, 15, 1, 1},
        {1079, 14.986f, 23, 2, 1}, {1440, 20, 32, 4, 2}, {2160, 30, 48, 4, 3},     {360, 5, 8, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Screen::SetSize(1280, c.height);
        EXPECT_NEAR(GUIM::YRES(10), c.yres10, 1e-3);
        EXPECT_NEAR(GUIM::RESY(GUIM::YRES(37.5f)), 37.5f, 1e-4);
        EXPECT_EQ(GUIM::FontSize(16), c.font16);
        EXPECT_EQ(GUIM::ShadowOffset(), c.shadow);
        EXPECT_EQ(GUIM::BoxBorder(), c.box);
    }
    Screen::SetSize(1280, 720);
    EXPECT_FLOAT_EQ(GUIM::YRES(0.5f), 0.5f) << "not truncated";
}

TEST_F(GUIMMath, PadIsARatioBelow135TakenOnceUntilAResize) {
    struct Case {
        int w, h;
        bool pad;
    };
    const Case cases[] = {{1920, 1080, false}, {1024, 768, true},  {2048, 1536, true},
                          {1350, 1000, false}, {1349, 1000, true}, {720, 1280, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        GUIM::AspectRatio = -1;
        Screen::SetSize(c.w, c.h);
        EXPECT_EQ(GUIM::isPad(), c.pad);
    }
    // The first answer stays until a resize replaces the ratio.
    GUIM::AspectRatio = -1;
    Screen::SetSize(1920, 1080);
    EXPECT_FALSE(GUIM::isPad());
    Screen::SetSize(1024, 768);
    EXPECT_FALSE(GUIM::isPad());
}

TEST_F(GUIMMath, ScrollBarIsTheViewsShareOfTheContent) {
    struct Case {
        Rect view;
        float contentHeight, scrollY;
        Rect bar;
    };
    const Case cases[] = {
        {{10, 20, 200, 100}, 400, 0, {193, 20, 17, 25}},
        {{10, 20, 200, 100}, 400, 300, {193, 95, 17, 25}},
        {{0, 0, 50, 80}, 160, 40, {33, 20, 17, 40}},
        {{10, 20, 200, 100}, 100, 0, {0, 0, 0, 0}},  // fits exactly: no bar
        {{10, 20, 200, 100}, 60, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Rect r = GUIM::ScrollBarRect(c.view, c.contentHeight, c.scrollY, 17);
        EXPECT_FLOAT_EQ(r.x, c.bar.x);
        EXPECT_FLOAT_EQ(r.y, c.bar.y);
        EXPECT_FLOAT_EQ(r.width, c.bar.width);
        EXPECT_FLOAT_EQ(r.height, c.bar.height);
    }
}

TEST_F(GUIMMath, ContainsAddsOnlyTheVerticalScrollContainsScrollBoth) {
    // A view at (100, 50) scrolled by (10, 50).
    GUIM::offsetx = 100;
    GUIM::offsety = 50;
    GUIM::offsetx2 = 10;
    GUIM::offsety2 = 50;
    const Rect item(0, 60, 20, 20);  // content space
    struct Case {
        engine::Vector2 pointer;
        bool contains, containsScroll;
    };
    const Case cases[] = {
        {{105, 65}, true, true},    // (5, 65) and (15, 65); without the vertical scroll y would be 15
        {{115, 65}, true, false},   // (15, 65) and (25, 65)
        {{95, 65}, false, true},    // (-5, 65) and (5, 65)
        {{115, 85}, false, false},  // below the item
        {{115, 5}, false, false},   // above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
        EXPECT_EQ(GUIM::Contains(item, c.pointer), c.contains);
        EXPECT_EQ(GUIM::ContainsScroll(item, c.pointer), c.containsScroll);
    }
    // Outside a scroll view both are the plain test.
    GUIM::offsetx = GUIM::offsety = GUIM::offsetx2 = GUIM::offsety2 = 0;
    EXPECT_TRUE(GUIM::Contains(item, {5, 65}));
    EXPECT_TRUE(GUIM::ContainsScroll(item, {5, 65}));
    EXPECT_FALSE(GUIM::Contains(item, {20, 65})) << "the max edge is outside";
}

TEST_F(GUIMMath, CheckEditFiltersTheTypedCharacter) {
    struct Case {
        const char* text;
        char32_t typed;
        const char* textAfter;
        char32_t charAfter;
    };
    const Case cases[] = {
        {"", U'a', "", U'a'},
        {"", U'я', "", U'я'},
        {"abc", U'd', "abc", U'd'},
        {"abc", U'Ж', "", U'Ж'},       // Cyrillic into Latin empties the field
        {"Жук", U'z', "", U'z'},       // and the other way round
        {"12_.", U'Ж', "12_.", U'Ж'},  // no letters: no script yet
        {"1a", U'б', "", U'б'},        // the first letter decides, digits are skipped
        {"abc", U'-', "abc", 0},       // not a name character: swallowed
        {"abc", U' ', "abc", 0},
        {"abc", U'ё', "abc", 0},  // U+0451 is outside the accepted block
        {"abc", U'5', "abc", U'5'},
        {"abc", U'_', "abc", U'_'},
        {"abcdefghijklmnop", U'q', "abcdefghijklmnop", 0},   // a 17th character is refused
        {"abcdefghijklmno", U'p', "abcdefghijklmno", U'p'},  // the 16th is not
        {"абвгдежзийклмноп", U'р', "абвгдежзийклмноп", 0},   // counted in characters, not bytes
        {"abcdefghijklmnop", U'Ж', "", U'Ж'},                // emptied first, so it fits again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Event e;
        e.type = engine::EventType::KeyDown;
        e.character = c.typed;
        engine::Event::SetCurrent(&e);
        std::string s = c.text;
        GUIM::CheckEdit(s);
        EXPECT_EQ(s, c.textAfter);
        EXPECT_EQ(static_cast<uint32_t>(e.character), static_cast<uint32_t>(c.charAfter));
        engine::Event::SetCurrent(nullptr);
    }
}

TEST_F(GUIMMath, ColourMarkupIsRemovedForTheShadow) {
    EXPECT_EQ(GUIM::StripColor("<color=#F20>HP</color> <color=#FFF>100</color>"), "HP 100");
    EXPECT_EQ(GUIM::StripColor("plain"), "plain");
}

TEST_F(GUIMMath, InitFillsThePalette) {
    GUIM::Init();
    struct Case {
        int index;
        Color c;
    };
    const Case cases[] = {
        {BaseColor::Black, {0, 0, 0}},        {BaseColor::White, {1, 1, 1}},
        {BaseColor::Blue, {0, 0.4f, 1}},      {BaseColor::Yellow, {1, 0.8f, 0}},
        {BaseColor::Block, {1, 0.4f, 0.35f}}, {BaseColor::Gray64, {0.2509f, 0.2509f, 0.2509f}}};
    for (const auto& c : cases) {
        const Color& got = GUIM::colorlist[static_cast<size_t>(c.index)];
        EXPECT_FLOAT_EQ(got.r, c.c.r);
        EXPECT_FLOAT_EQ(got.g, c.c.g);
        EXPECT_FLOAT_EQ(got.b, c.c.b);
        EXPECT_FLOAT_EQ(got.a, 1);
    }
}

// ---- in a running engine ----

std::vector<std::string> g_resized;

class ResizeProbe : public Component {
public:
    ResizeProbe() {
        AnswerMessage("OnResize", [this] { g_resized.push_back(gameObject()->name); });
    }
};
engine::ComponentType<ResizeProbe> kResizeProbeType("ResizeProbe");

class GUIMEngine : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_resized.clear();
        TEX::Init();
        GUIM::Init();
    }
    static engine::Vector2 P(float x, float y) { return {x, static_cast<float>(Screen::height()) - y}; }
};

TEST_F(GUIMEngine, FirstFrameBroadcastsOnResizeThenOnlyWidthChanges) {
    // The kit sits on Core here; the roots are told in their fixed order whatever the scene order.
    LoadSceneJson(R"({"objects": [
        {"name": "GUIDEV", "components": [{"type": "ResizeProbe"}]},
        {"name": "Core", "components": [{"type": "GUIM"}, {"type": "ResizeProbe"}]},
        {"name": "HUD", "components": [{"type": "ResizeProbe"}], "children": [
            {"name": "Deep", "components": [{"type": "ResizeProbe"}]}]},
        {"name": "GUI", "components": [{"type": "ResizeProbe"}]}]})");
    const int w = Screen::width(), h = Screen::height();
    EXPECT_FLOAT_EQ(GUIM::rScreen.width, 1) << "until the first resize";
    Step(1);
    EXPECT_EQ(g_resized, (std::vector<std::string>{"GUI", "HUD", "Deep", "Core", "GUIDEV"}));
    EXPECT_FLOAT_EQ(GUIM::rScreen.width, static_cast<float>(w));
    EXPECT_FLOAT_EQ(GUIM::rScreen.height, static_cast<float>(h));
    EXPECT_FLOAT_EQ(GUIM::AspectRatio, static_cast<float>(w) / static_cast<float>(h));

    g_resized.clear();
    Step(3);
    Screen::SetSize(w, h + 200);  // same width: nothing
    Step(1);
    EXPECT_TRUE(g_resized.empty());
    EXPECT_FLOAT_EQ(GUIM::currheight, static_cast<float>(h)) << "not refreshed without a broadcast";

    Screen::SetSize(h + 200, w);  // turned: the width changed
    Step(1);
    EXPECT_EQ(g_resized.size(), 5u);
    EXPECT_FLOAT_EQ(GUIM::currwidth, static_cast<float>(h + 200));
    EXPECT_TRUE(GUIM::isPad()) << "the ratio is taken again on a resize";
    Screen::SetSize(w, h);
}

TEST_F(GUIMEngine, MissingRootsAreSkipped) {
    LoadSceneJson(
        R"({"objects": [{"name": "Core", "components": [{"type": "GUIM"}, {"type": "ResizeProbe"}]}]})");
    Step(1);
    EXPECT_EQ(g_resized, (std::vector<std::string>{"Core"}));
}

TEST_F(GUIMEngine, ButtonHoverRules) {
    GUIM::LoadEnd();
    ASSERT_TRUE(GUIM::tButton);
    const Rect a(100, 100, 80, 30);       // uid 310
    const Rect same(110, 90, 80, 30.5f);  // 310.5 truncates to the same uid
    const Rect b(300, 100, 80, 30);
    std::vector<int> textColours;  // the caption colour each call ended with, as a palette index
    auto colourIndex = [] {
        for (int i = 0; i < BaseColor::kCount; ++i)
            if (GUIM::guistyle.normal.textColor == GUIM::colorlist[static_cast<size_t>(i)]) return i;
        return -1;
    };
    std::vector<Rect> buttons = {a};
    auto* hook = guitest::MakeHook("buttons", [&] {
        if (engine::Event::current().type != engine::EventType::Repaint) return;
        for (const auto& r : buttons) {
            GUIM::Button(r, BaseColor::Gray, "OK", 4, BaseColor::White, 0, 14, false);
            textColours.push_back(colourIndex());
        }
    });
    (void)hook;

    Step(1);  // game time 0 would read as "no hover"
    engine::Input::QueueMouseMove(P(120, 110));
    Step(1);
    const float firstHover = GUIM::hover_time;
    EXPECT_EQ(GUIM::hover_uid, 310);
    EXPECT_GT(firstHover, 0);
    EXPECT_EQ(textColours.back(), BaseColor::Blue) << "blue text from the first hovered frame";
    Step(1);
    EXPECT_FLOAT_EQ(GUIM::hover_time, firstHover) << "still the same button";
    EXPECT_GT(engine::Time::time() - GUIM::hover_time, 0) << "from now on the yellow overlay";

    // A button of the same uid counts as the same one.
    buttons = {same};
    engine::Input::QueueMouseMove(P(150, 110));
    Step(1);
    EXPECT_FLOAT_EQ(GUIM::hover_time, firstHover);

    // Another button not hovered in the same pass clears the state after the hovered one set it.
    buttons = {a, b};
    textColours.clear();
    Step(1);
    EXPECT_EQ(GUIM::hover_time, 0);
    EXPECT_EQ(GUIM::hover_uid, 0);
    EXPECT_EQ(textColours, (std::vector<int>{BaseColor::Blue, BaseColor::White}));

    // So the hovered button starts over each frame: never past its first hovered frame.
    buttons = {a, b};
    Step(1);
    EXPECT_EQ(GUIM::hover_time, 0);

    // Off every button: white text, no hover.
    buttons = {a};
    engine::Input::QueueMouseMove(P(10, 10));
    textColours.clear();
    Step(1);
    EXPECT_EQ(GUIM::hover_time, 0);
    EXPECT_EQ(textColours, (std::vector<int>{BaseColor::White}));
}

TEST_F(GUIMEngine, LoadEndTakesFontsAndTextures) {
    GUIM::LoadEnd();
    for (const auto& f : GUIM::fontlist) EXPECT_TRUE(f);
    EXPECT_EQ(GUIM::tButton, TEX::tGray24);
    EXPECT_EQ(GUIM::tBar[0], TEX::GetTextureByName("lightgray"));
    EXPECT_EQ(GUIM::tBar[3], TEX::GetTextureByName("lightgray"));
    EXPECT_EQ(GUIM::tBar[4], TEX::tRed);
    EXPECT_EQ(GUIM::tBar[5], TEX::tGray);
    EXPECT_FALSE(GUIM::tButtonPic[0]);
    // No start cap in the registry: the picture button draws nothing and is never pressed.
    engine::Input::QueueMouseDown(P(15, 15));
    engine::Input::QueueMouseUp(P(15, 15));
    bool pressed = false;
    auto* hook = guitest::MakeHook("pic", [&] {
        pressed |=
            GUIM::ButtonPic(Rect(0, 0, 40, 40), BaseColor::White, "x", 4, 1, 0, 12, false, TEX::tWhite);
    });
    (void)hook;
    Step(1);
    EXPECT_FALSE(pressed);
    // Without a face the textured button is never pressed either; with one it is.
    GUIM::tButton = nullptr;
    engine::Input::QueueMouseDown(P(15, 15));
    engine::Input::QueueMouseUp(P(15, 15));
    bool plain = false;
    hook->draw = [&] { plain |= GUIM::Button(Rect(0, 0, 40, 40), 1, "x", 4, 1, 0, 12, false); };
    Step(1);
    EXPECT_FALSE(plain);
    GUIM::tButton = TEX::tGray24;
    engine::Input::QueueMouseDown(P(15, 15));
    engine::Input::QueueMouseUp(P(15, 15));
    Step(1);
    EXPECT_TRUE(plain);
}

TEST_F(GUIMEngine, DrawEditEditsInPlaceAndRestoresTheStyle) {
    GUIM::LoadEnd();
    std::string name = "ab";
    auto* hook = guitest::MakeHook(
        "edit", [&] { GUIM::DrawEdit(Rect(10, 10, 200, 30), name, 3, BaseColor::White, 0, 16, true, true); });
    (void)hook;
    Step(1);  // draws the field and moves the focus to it
    EXPECT_EQ(engine::GUI::GetNameOfFocusedControl(), "123");
    engine::Input::QueueText("cd");
    Step(1);
    EXPECT_EQ(name, "abcd");
    EXPECT_TRUE(GUIM::guistyle.richText) << "rich text on again after the field";
    EXPECT_EQ(GUIM::guistyle.clipping, engine::TextClipping::Overflow);
    EXPECT_FALSE(GUIM::guistyle.wordWrap);
}

// ---- the kit drawn off-screen ----

class GUIMKitPicture : public guishot::GuiShotFixture {
protected:
    void SetUp() override {
        GuiShotFixture::SetUp();
        StartRendering(kW, kH);
    }
    static constexpr int kW = 1920, kH = 1440;  // twice the reference height
    static Rect R(float x, float y, float w, float h) {
        return {GUIM::YRES(x), GUIM::YRES(y), GUIM::YRES(w), GUIM::YRES(h)};
    }
};

TEST_F(GUIMKitPicture, EveryElementWhereItIsPlaced) {
    if (IsSkipped()) return;
    LoadSceneJson(R"({"objects": [{"name": "Core", "components": [{"type": "GUIM"}]}]})");
    const Color backdrop = TEX::tGray48->GetPixel(0, 0);
    const Rect hovered = R(460, 130, 180, 44), plain = R(660, 130, 180, 44);
    const Rect view = R(460, 200, 240, 160);
    const Rect content(0, 0, GUIM::YRES(220), GUIM::YRES(480));
    const float rowH = GUIM::YRES(40);
    const int rowColour[2] = {BaseColor::Orange, BaseColor::Green};
    const Rect box = R(40, 420, 200, 120), border = R(300, 420, 200, 120), slider = R(560, 420, 300, 40);
    bool onlyHovered = false;
    Vector2 scroll(0, GUIM::YRES(80));

    auto* kit = guitest::MakeHook("kit", [&] {
        engine::GUI::DrawTexture(GUIM::rScreen, TEX::tGray48);
        if (onlyHovered) {
            GUIM::Button(hovered, BaseColor::White, "Hover", 4, BaseColor::White, 1, 22, false);
            return;
        }
        for (int i = 0; i < BaseColor::kCount; ++i) {
            engine::GUI::color = GUIM::colorlist[static_cast<size_t>(i)];
            engine::GUI::DrawTexture(R(10 + 45.0f * static_cast<float>(i), 10, 40, 40), TEX::tWhite);
        }
        engine::GUI::color = Color::white();
        for (int face = 0; face < 3; ++face)
            GUIM::DrawText(R(10, 60 + 40.0f * static_cast<float>(face), 420, 36), "Kit faces 123", 3,
                           BaseColor::White, face, 26, false);
        GUIM::DrawText(R(460, 60, 400, 50), "Shadowed", 3, BaseColor::Yellow, 1, 36, true);
        GUIM::Button(hovered, BaseColor::White, "Hover", 4, BaseColor::White, 1, 22, false);
        GUIM::Button(plain, BaseColor::White, "Plain", 4, BaseColor::White, 1, 22, false);
        scroll = GUIM::BeginScrollView(view, scroll, content);
        for (int row = 0; row < 12; ++row) {
            const Rect r(0, rowH * static_cast<float>(row), content.width, rowH);
            engine::GUI::color = GUIM::colorlist[static_cast<size_t>(rowColour[row % 2])];
            engine::GUI::DrawTexture(r, TEX::tWhite);
            engine::GUI::color = Color::white();
            GUIM::DrawText(r, fmt::format("row {}", row), 3, BaseColor::Black, 0, 18, false);
        }
        GUIM::EndScrollView();
        GUIM::DrawBox(box, TEX::tWhite);
        GUIM::DrawBoxBorder(border, TEX::tRed, 1);
        GUIM::DrawSliderH(slider, 300, 0, 1, 0.5f);
    });
    (void)kit;
    Step(1);  // the first frame: resize, so rScreen is the whole screen
    engine::Input::QueueMouseMove(P(hovered.center().x, hovered.center().y));
    Step(2);
    auto shot = Capture("guim_kit.png");
    ASSERT_TRUE(shot);
    const auto& s = *shot;

    EXPECT_TRUE(Near(GuiPixel(s, kW - 5, kH - 5), backdrop)) << "the backdrop covers the screen";
    for (int i = 0; i < BaseColor::kCount; ++i) {
        const Rect sw = R(10 + 45.0f * static_cast<float>(i), 10, 40, 40);
        EXPECT_TRUE(Near(GuiPixel(s, sw.center().x, sw.center().y), GUIM::colorlist[static_cast<size_t>(i)]))
            << "swatch " << i;
    }

    // The same text in the three faces: bold has the most ink, light the least.
    int ink[3];
    for (int face = 0; face < 3; ++face) {
        PixelBox b = FindPixels(s, R(10, 60 + 40.0f * static_cast<float>(face), 420, 36), IsWhite);
        ink[face] = b.count;
        EXPECT_GT(b.count, 200) << "face " << face;
        EXPECT_LE(b.x0, GUIM::YRES(10) + 12) << "middle left";
        EXPECT_GE(b.x0, GUIM::YRES(10));
    }
    EXPECT_GT(ink[1], ink[0] * 1.15);
    EXPECT_GT(ink[0], ink[2] * 1.15);

    // The shadow: the yellow text's shape, black, moved by the offset for 1440 lines (4 pixels).
    ASSERT_EQ(GUIM::ShadowOffset(), 4);
    const Color yellow = GUIM::colorlist[BaseColor::Yellow];
    PixelBox lit = FindPixels(s, R(455, 55, 420, 60), [&](const Color& c) { return Near(c, yellow, 0.05f); });
    PixelBox dark = FindPixels(s, R(455, 55, 420, 60), IsBlack);
    ASSERT_GT(lit.count, 300);
    ASSERT_GT(dark.count, 100);
    EXPECT_EQ(dark.x1, lit.x1 + 4);
    EXPECT_EQ(dark.y1, lit.y1 + 4);

    // Buttons: the face is tGray24 tinted white; the hovered caption is blue, the other white. The
    // plain button clears the hover in every pass, so the hovered one never gets its overlay here.
    const Color face = TEX::tGray24->GetPixel(0, 0);
    const Color blue = GUIM::colorlist[BaseColor::Blue];
    EXPECT_TRUE(Near(GuiPixel(s, hovered.x + 3, hovered.y + 3), face, 0.01f));
    EXPECT_TRUE(Near(GuiPixel(s, plain.x + 3, plain.y + 3), face, 0.01f));
    auto isBlue = [&](const Color& c) { return Near(c, blue, 0.08f); };
    EXPECT_GT(FindPixels(s, hovered, isBlue).count, 50);
    EXPECT_EQ(FindPixels(s, hovered, IsWhite).count, 0);
    EXPECT_GT(FindPixels(s, plain, IsWhite).count, 50);
    EXPECT_EQ(FindPixels(s, plain, isBlue).count, 0);
    EXPECT_NEAR(FindPixels(s, hovered, isBlue).x0 - static_cast<int>(hovered.x),
                static_cast<int>(hovered.xMax()) - 1 - FindPixels(s, hovered, isBlue).x1, 4)
        << "caption centred";

    // The scroll view at 80 of 480 (reference): row 2 at the top of the view, row 3 below it; the
    // yellow bar at the right edge, a third of the view long and a sixth down; the track below it.
    EXPECT_TRUE(Near(GuiPixel(s, view.x + 150, view.y + 3), GUIM::colorlist[rowColour[0]]));
    EXPECT_TRUE(Near(GuiPixel(s, view.x + 150, view.y + rowH + 3), GUIM::colorlist[rowColour[1]]));
    EXPECT_TRUE(Near(GuiPixel(s, view.x + 150, view.y - 3), backdrop)) << "clipped above";
    EXPECT_TRUE(Near(GuiPixel(s, view.x + 150, view.yMax() + 2), backdrop)) << "clipped below";
    const float barW = GUIM::YRES(17);
    const Rect bar = GUIM::rBar;
    EXPECT_FLOAT_EQ(bar.x, view.xMax() - barW);
    EXPECT_NEAR(bar.y, view.y + view.height / 6, 0.01);
    EXPECT_NEAR(bar.height, view.height / 3, 0.01);
    const Color yellow190 = TEX::tYellow190->GetPixel(0, 0);
    EXPECT_TRUE(Near(GuiPixel(s, bar.center().x, bar.center().y), yellow190));
    EXPECT_TRUE(Near(GuiPixel(s, bar.center().x, bar.y + 2), yellow190));
    EXPECT_TRUE(Near(GuiPixel(s, bar.center().x, bar.yMax() + 30), face, 0.01f)) << "track";
    EXPECT_TRUE(Near(GuiPixel(s, bar.x - 3, bar.center().y), backdrop)) << "between content and bar";

    // DrawBox at 2 pixels per strip: the box, the grown frame, a gap-free outer strip, then nothing.
    ASSERT_EQ(GUIM::BoxBorder(), 2);
    auto over = [&](float under, float a) { return under * (1 - a) + a; };
    const float inFrame = over(backdrop.r, 0.4f), inBox = over(inFrame, 0.4f), strip = over(backdrop.r, 0.2f);
    struct Probe {
        float x, y, grey;
        const char* what;
    };
    const float cx = box.center().x, cy = box.center().y;
    const Probe boxProbes[] = {
        {cx, cy, inBox, "inside"},
        {cx, box.y - 1, inFrame, "grown frame"},
        {cx, box.y - 3, strip, "outer strip above"},
        {cx, box.yMax() + 3, strip, "outer strip below"},
        {box.x - 4, cy, strip, "outer strip left"},
        {box.xMax() + 2, cy, strip, "outer strip right"},
        {cx, box.y - 5, backdrop.r, "outside"},
        {box.x - 3, box.y - 3, backdrop.r, "no corner"},
    };
    for (const auto& p : boxProbes) {
        const Color c = GuiPixel(s, p.x, p.y);
        EXPECT_NEAR(c.r, p.grey, 0.02) << p.what;
        EXPECT_NEAR(c.b, p.grey, 0.02) << p.what;
    }

    // DrawBoxBorder: red strips 2 pixels thick just outside, the inside untouched.
    const Color red = TEX::tRed->GetPixel(0, 0);
    const float bx = border.center().x, by = border.center().y;
    const Probe borderProbes[] = {
        {bx, border.y - 1, 1, "top"},           {bx, border.y - 2, 1, "top"},
        {bx, border.yMax(), 1, "bottom"},       {bx, border.yMax() + 1, 1, "bottom"},
        {border.x - 2, by, 1, "left"},          {border.xMax() + 1, by, 1, "right"},
        {bx, border.y - 3, 0, "above"},         {bx, border.y + 1, 0, "inside"},
        {border.xMax() + 2, by, 0, "right of"}, {border.x - 1, border.y - 1, 0, "corner"},
    };
    for (const auto& p : borderProbes)
        EXPECT_TRUE(Near(GuiPixel(s, p.x, p.y), p.grey > 0 ? red : backdrop)) << p.what;

    // The slider: a light grey track with the yellow thumb on it.
    const Color thumb = TEX::GetTextureByName("yellow")->GetPixel(0, 0);
    PixelBox knob = FindPixels(s, slider, [&](const Color& c) { return Near(c, thumb, 0.02f); });
    PixelBox track =
        FindPixels(s, slider, [&](const Color& c) { return Near(c, Color(0.8f, 0.8f, 0.8f), 0.02f); });
    EXPECT_EQ(knob.x1 - knob.x0 + 1, 16);
    EXPECT_EQ(knob.y1 - knob.y0 + 1, 16);
    EXPECT_GT(track.count, 16 * 200);
    EXPECT_GT(knob.x0, track.x0 + 100);
    EXPECT_LT(knob.x1, track.x1 - 100);

    // Alone, the hovered button shows its yellow overlay from its second hovered frame on.
    onlyHovered = true;
    Step(1);
    auto first = Capture(nullptr);
    Step(1);
    auto later = Capture(nullptr);
    ASSERT_TRUE(first && later);
    const Color overlay = face * GUIM::colorlist[BaseColor::Yellow];
    EXPECT_TRUE(Near(GuiPixel(*first, hovered.x + 3, hovered.y + 3), face, 0.01f)) << "first hovered frame";
    EXPECT_TRUE(Near(GuiPixel(*later, hovered.x + 3, hovered.y + 3), overlay, 0.01f))
        << "yellow from then on";
}

}  // namespace
