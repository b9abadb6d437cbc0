// The drawing kit: its scale and hit-test maths on a screen size set by hand, the name field filter,
// the hover rules of its buttons and the "OnResize" broadcast in a running engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GUIM.h"
#include "core/TEX.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "tests/engine/GuiTestUtil.h"
#include "tests/support/EngineFixture.h"

using engine::Rect;
using engine::Screen;

namespace {

// Restores the kit's static state and the screen size around each test.
class GUIMMath : public ::testing::Test {
protected:
    void SetUp() override { GUIM::ResetStatic(); }
    void TearDown() override {
        GUIM::ResetStatic();
        Screen::SetSize(1280, 720);
    }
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
        GUIM::ResetStatic();
        g_resized.clear();
        TEX::Init();
        GUIM::Init();
    }
    void TearDown() override {
        GUIM::ResetStatic();
        EngineFixture::TearDown();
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

}  // namespace
