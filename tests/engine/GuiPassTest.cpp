// The GUI pass on the null renderer: OnGUI per event and once to paint, buttons, text fields,
// control names and focus, swallowing keys, depth, tints, scroll views and layout-area sliders.
// Synthetic input goes in through the scripted source; what was painted is read from the pass.
#include <gtest/gtest.h>

#include "engine/gui/Font.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUILayout.h"
#include "engine/gui/GUIPass.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/GuiTestUtil.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using guitest::GuiHook;
using guitest::MakeHook;

namespace {

// Press, Release, Click and Type only queue input; OnGUI sees it when Step next runs a frame. A
// test therefore queues first, steps, and then reads its own variables or the quads of the last
// paint.
class GuiPassTest : public testsupport::EngineFixture {
protected:
    // GUI pixels (y down) to the engine's pointer positions (y up).
    static Vector2 P(float x, float y) { return Vector2(x, static_cast<float>(Screen::height()) - y); }
    static void Press(float x, float y) { Input::QueueMouseDown(P(x, y)); }
    static void Release(float x, float y) { Input::QueueMouseUp(P(x, y)); }
    static void Click(float x, float y) {
        Press(x, y);
        Release(x, y);
    }
    // Key and text are queued separately, so an editing key such as Backspace is sent with no text
    // at all.
    static void Type(KeyCode key, std::string_view text = {}) {
        Input::QueueKeyDown(key);
        if (!text.empty()) Input::QueueText(text);
        Input::QueueKeyUp(key);
    }
    // Each call makes a new texture, so a test can tell its own quads from others by pointer.
    static std::shared_ptr<Texture2D> Pixel() {
        auto t = Texture2D::Create(1, 1, TextureFormat::RGBA32, false);
        t->SetPixel(0, 0, Color::white());
        return t;
    }
    // Compares the texture pointers, not the pixels: two textures from Pixel() count separately.
    static size_t QuadsWith(const std::shared_ptr<Texture>& t) {
        size_t n = 0;
        for (const auto& q : GUIPass::LastPaint()) n += q.texture == t;
        return n;
    }
};

TEST_F(GuiPassTest, OnGuiRunsOncePerEventAndOnceToPaintAndOnlyThePaintDraws) {
    auto tex = Pixel();
    for (bool layout : {false, true}) {
        GuiHook* hook = MakeHook("hook", [&] { GUI::DrawTexture(Rect(0, 0, 10, 10), tex); });
        hook->useGUILayout = layout;
        Step(1);
        // Drops what the first frame recorded, so that the comparison below covers just the frame
        // with input.
        hook->seen.clear();
        Press(5, 5);
        Input::QueueMouseMove(P(8, 5));  // a drag: the button is held
        Release(8, 5);
        Input::QueueMouseMove(P(9, 9));  // no button held: no event
        Type(KeyCode::A, "a");
        Input::QueueScroll(Vector2(0, 1));
        Step(1);
        using T = EventType;
        // Nine queued inputs give six input events, then the paint: the move with no button held
        // and the text "a" add no entry of their own.
        std::vector<T> want = {T::MouseDown, T::MouseDrag,   T::MouseUp, T::KeyDown,
                               T::KeyUp,     T::ScrollWheel, T::Repaint};
        if (layout) {
            // With the layout step on, a Layout run comes before each event and before the paint
            // too, so 7 entries become 14.
            std::vector<T> withLayout;
            for (T t : want) withLayout.insert(withLayout.end(), {T::Layout, t});
            want = withLayout;
        }
        EXPECT_EQ(hook->seen, want) << "layout step " << layout;
        EXPECT_EQ(QuadsWith(tex), 1u) << "drawn once, in the paint";
        Object::DestroyImmediate(hook->gameObject());
    }
    EXPECT_EQ(Event::current().type, EventType::Ignore) << "outside the pass";
}

TEST_F(GuiPassTest, AButtonIsClickedExactlyOnce) {
    struct Case {
        const char* what;
        Vector2 press, release;
        bool sameFrame;
        int clicks;
    };
    // The button spans x 10 to 110 and y 10 to 40. A tap may slide from (20, 20) to (25, 22) and
    // still count, while x = 200 is outside for either half.
    const Case cases[] = {
        {"tap in one frame", {20, 20}, {25, 22}, true, 1},
        {"press, release next frame", {20, 20}, {20, 20}, false, 1},
        {"released outside", {20, 20}, {200, 20}, false, 0},
        {"pressed outside", {200, 20}, {20, 20}, false, 0},
    };
    for (const auto& c : cases) {
        int clicks = 0;
        std::vector<EventType> clickedIn;
        GuiHook* hook = MakeHook("buttons", [&] {
            if (GUI::Button(Rect(10, 10, 100, 30), "OK")) {
                ++clicks;
                clickedIn.push_back(Event::current().type);
            }
        });
        Step(1);
        Press(c.press.x, c.press.y);
        // A frame between press and release makes the button remember the press from one frame to
        // the next.
        if (!c.sameFrame) Step(1);
        Release(c.release.x, c.release.y);
        // Runs past the release, so a click reported again in a later frame would raise the count.
        Step(3);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        if (c.clicks > 0) {
            // The button uses up the event before it returns true, so the caller already reads
            // Used here, not MouseUp.
            EXPECT_EQ(clickedIn, std::vector<EventType>{EventType::Used}) << "true in the release's pass";
        }
        Object::DestroyImmediate(hook->gameObject());
    }
}

// Both buttons cover the same rectangle, so one click has two takers. Events go to the lowest
// depth first while painting goes the other way, which is why the hook made second gets the click
// and is also drawn last.
TEST_F(GuiPassTest, TheTopMostComponentTakesTheClickAndDrawsLast) {
    auto lowTex = Pixel(), topTex = Pixel();
    int top = 0, low = 0;
    MakeHook("low", [&] {
        GUI::DrawTexture(Rect(0, 0, 5, 5), lowTex);
        low += GUI::Button(Rect(10, 10, 100, 30), "below");
    });
    // Made after the other, but with a lower depth: on top.
    MakeHook("top", [&] {
        GUI::depth = -5;
        GUI::DrawTexture(Rect(0, 0, 5, 5), topTex);
        top += GUI::Button(Rect(10, 10, 100, 30), "above");
    });
    Step(1);
    Click(20, 20);
    Step(1);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(low, 0);
    const auto& quads = GUIPass::LastPaint();
    // Finds the position of the first quad with this texture; positions follow the paint order, so
    // a larger one lies on top.
    auto at = [&](const std::shared_ptr<Texture2D>& t) {
        return std::find_if(quads.begin(), quads.end(), [&](const auto& q) { return q.texture == t; }) -
               quads.begin();
    };
    EXPECT_LT(at(lowTex), at(topTex)) << "lower depth drawn later, on top";
}

TEST_F(GuiPassTest, TextFieldsEditTheirStringInPlace) {
    struct Case {
        const char* what;
        std::string start;
        std::function<void()> keys;
        std::string want;
        // Cases that leave this at -1 type without a limit.
        int limit = -1;
    };
    const Case cases[] = {
        {"typing", "",
         [] {
             Type(KeyCode::H, "h");
             Input::QueueText("éllo ж");
         },
         "héllo ж"},
        {"backspace and delete", "abcd",
         [] {
             // From "abcd" with the caret at the end: Backspace leaves "abc", Home goes to the
             // front, Delete takes the "a" and leaves "bc".
             Type(KeyCode::Backspace);
             Type(KeyCode::Home);
             Type(KeyCode::Delete);
         },
         "bc"},
        {"arrows move the caret", "ac",
         [] {
             // The caret goes between "a" and "c", so "b" gives "abc"; End then puts "d" last.
             Type(KeyCode::LeftArrow);
             Type(KeyCode::B, "b");
             Type(KeyCode::End);
             Type(KeyCode::D, "d");
         },
         "abcd"},
        {"shift selects, typing replaces", "Привет",
         [] {
             // Shift stays down over both arrows, so they select the last two letters and "x"
             // replaces the pair. The letters take two bytes each in UTF-8, so the caret has to
             // step by whole letters.
             Input::QueueKeyDown(KeyCode::LeftShift);
             Type(KeyCode::LeftArrow);
             Type(KeyCode::LeftArrow);
             Input::QueueKeyUp(KeyCode::LeftShift);
             Type(KeyCode::X, "x");
         },
         "Привx"},
        {"control characters are not typed", "a", [] { Input::QueueText("\t\r\x7f"); }, "a"},
        {"the limit refuses more", "abcd", [] { Input::QueueText("efg"); }, "abcde", 5},
    };
    for (const auto& c : cases) {
        // The field edits the string it is given, so each case works on a copy and keeps its start
        // for the comparison below.
        std::string text = c.start;
        int changes = 0;
        GuiHook* hook =
            MakeHook("field", [&] { changes += GUI::TextField(Rect(10, 10, 300, 24), text, c.limit); });
        Step(1);
        // x = 300 is still inside the field, which ends at 310, but to the right of these short
        // texts.
        Click(300, 20);  // focus, caret at the end
        Step(1);
        c.keys();
        Step(1);
        EXPECT_EQ(text, c.want) << c.what;
        // TextField must return true when it edits and stay false otherwise: the control
        // characters leave "a" as it was and must report no change.
        EXPECT_EQ(changes > 0, c.want != c.start) << c.what;
        Object::DestroyImmediate(hook->gameObject());
    }
}

TEST_F(GuiPassTest, FocusMovesByControlNameAndTypingFollowsIt) {
    std::string a, b;
    std::string focusTo;
    std::string focusedName;
    MakeHook("fields", [&] {
        GUI::SetNextControlName("first");
        GUI::TextField(Rect(10, 10, 200, 24), a);
        GUI::SetNextControlName("second");
        GUI::TextField(Rect(10, 40, 200, 24), b);
        GUI::SetNextControlName("matrix");
        // Far off the screen and without size, this button cannot be clicked and takes the focus
        // by name only.
        GUI::Button(Rect(-10000, -10000, 0, 0), GUIContent::none());
        // An empty focusTo means no request, so "-" stands for the empty name. Clearing it makes
        // the request once, leaving later clicks free to move the focus.
        if (!focusTo.empty()) {
            GUI::FocusControl(focusTo == "-" ? "" : focusTo);
            focusTo.clear();
        }
        focusedName = GUI::GetNameOfFocusedControl();
    });
    Step(1);
    EXPECT_EQ(focusedName, "");
    focusTo = "second";
    Step(1);
    EXPECT_EQ(focusedName, "second");
    Type(KeyCode::X, "x");
    Step(1);
    EXPECT_EQ(b, "x");
    EXPECT_EQ(a, "");

    focusTo = "first";
    Step(1);
    Type(KeyCode::Y, "y");
    Step(1);
    EXPECT_EQ(a, "y");
    EXPECT_EQ(b, "x");
    ASSERT_NE(GUI::FocusedTextEditor(), nullptr);

    // Focusing a button takes the focus away from every field.
    focusTo = "matrix";
    Step(1);
    EXPECT_EQ(focusedName, "matrix");
    EXPECT_EQ(GUI::FocusedTextEditor(), nullptr);
    Type(KeyCode::Z, "z");
    Step(1);
    // "y" from the first field and "x" from the second: the "z" went into neither.
    EXPECT_EQ(a + b, "yx");

    // A click on a field focuses it; a click on nothing drops the focus; so does an empty name.
    Click(50, 50);
    // y = 50 falls in the second field, which spans 40 to 64; the first ends at 34.
    Step(1);
    EXPECT_EQ(focusedName, "second");
    Click(600, 600);
    Step(1);
    EXPECT_EQ(focusedName, "");
    focusTo = "first";
    Step(1);
    focusTo = "-";
    Step(1);
    EXPECT_EQ(focusedName, "");
}

TEST_F(GuiPassTest, FocusingANameBeforeItsControlIsDrawnWaitsForIt) {
    std::string text;
    bool focusFirst = true;
    MakeHook("late", [&] {
        // Asks for the name before any control has had it, and only in the first run, so the
        // request has to be kept until the field below is drawn.
        if (focusFirst) GUI::FocusControl("later");
        focusFirst = false;
        GUI::SetNextControlName("later");
        GUI::TextField(Rect(10, 10, 200, 24), text);
    });
    // Queued before the first frame, so the key arrives in the same frame as the focus request;
    // focus taken a frame late would lose the letter.
    Type(KeyCode::Q, "q");
    Step(1);
    EXPECT_EQ(text, "q") << "focused as soon as the named field came up";
}

TEST_F(GuiPassTest, ACommandLineSwallowsItsKeysAndReadsTheRest) {
    // A console: on top, it swallows the back-quote key, drops characters it does not take, and
    // reads Return after its (auto-focused) field, which leaves Return alone.
    std::string command;
    std::vector<std::string> sent;
    int otherKeys = 0;
    MakeHook("console", [&] {
        GUI::depth = -5;
        Event& e = Event::current();
        // Must come before the field is drawn: once used, the event no longer gives the field a
        // back-quote to type.
        if (e.type == EventType::KeyDown && e.keyCode == KeyCode::BackQuote) e.Use();
        // Removes the character but does not use the event, so the field types nothing and the key
        // down goes on to the component below.
        if (e.character == '!') e.character = 0;
        GUI::SetNextControlName("123");
        GUI::TextField(Rect(4, 300, 600, 24), command);
        GUI::FocusControl("123");
        // Read after the field, so command already holds all that was typed before Return. Using
        // the event then hides the key from the component below.
        if (e.type == EventType::KeyDown && e.keyCode == KeyCode::Return) {
            sent.push_back(command);
            command.clear();
            e.Use();
        }
        if (e.type == EventType::KeyDown && e.keyCode == KeyCode::UpArrow && !sent.empty()) {
            command = sent.back();
            // The line was replaced behind the editor's back, so the caret is moved too; otherwise
            // the next letter would go in wherever it stood before.
            if (auto* ed = GUI::FocusedTextEditor()) ed->MoveTextEnd();
        }
    });
    // Keeps the default depth, so it runs after the console and counts the key downs that are
    // still unused by then.
    MakeHook("game", [&] {
        Event& e = Event::current();
        if (e.type == EventType::KeyDown) ++otherKeys;
    });
    Step(1);
    Type(KeyCode::BackQuote, "`");
    Type(KeyCode::F, "f");
    Type(KeyCode::P, "p");
    Type(KeyCode::Alpha1, "!");
    Type(KeyCode::S, "s");
    Type(KeyCode::Return);
    Step(1);
    EXPECT_EQ(sent, std::vector<std::string>{"fps"});
    EXPECT_EQ(command, "");
    // Of six key downs, the console uses the back-quote and Return, and the field uses "f", "p"
    // and "s".
    EXPECT_EQ(otherKeys, 1) << "only the dropped '!' key reached the component below";

    Type(KeyCode::UpArrow);
    Step(1);
    Type(KeyCode::Alpha2, "2");
    Step(1);
    EXPECT_EQ(command, "fps2") << "the recalled line is edited at its end";
}

TEST_F(GuiPassTest, TintsMultiplyIntoWhatIsDrawn) {
    auto tex = Pixel();
    GUIStyle style;
    style.font = Font::Default();
    style.normal = {tex, Color(0.5f, 1, 1, 1)};
    // The tint lowers green, the background blue, and the content red and alpha, so a wrong
    // product shows which factor was left out or added.
    const Color tint(1, 0.5f, 1, 1), back(1, 1, 0.5f, 1), content(0.5f, 1, 1, 0.5f);
    MakeHook("tints", [&] {
        GUI::color = tint;
        GUI::backgroundColor = back;
        GUI::contentColor = content;
        GUI::DrawTexture(Rect(0, 0, 10, 10), tex);
        GUI::Button(Rect(0, 20, 100, 30), "x", style);
    });
    Step(1);
    const auto& quads = GUIPass::LastPaint();
    // In paint order: the plain texture, the button's background, then the glyph of "x" as the
    // last quad.
    ASSERT_GE(quads.size(), 3u);
    auto same = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
               std::abs(a.a - b.a) < 1e-5f;
    };
    EXPECT_TRUE(same(quads[0].color, tint)) << "a texture: the tint";
    EXPECT_TRUE(same(quads[1].color, Color(1, 0.5f, 0.5f, 1))) << "a background: background x tint";
    // Red is 0.5 from the style times 0.5 from the content, 0.25; green 0.5 comes from the tint,
    // and alpha 0.5 from the content.
    EXPECT_TRUE(same(quads.back().color, Color(0.25f, 0.5f, 1, 0.5f))) << "text: style x content x tint";
    EXPECT_TRUE(quads.back().texture != tex) << "text comes from the font atlas";
}

TEST_F(GuiPassTest, ClippedTextStaysInsideItsRectangle) {
    GUIStyle style;
    style.font = Font::Default();
    style.fontSize = 20;
    // The Overflow run proves that the text is really wider than its rectangle, without which the
    // Clip run would show nothing.
    for (auto clipping : {TextClipping::Clip, TextClipping::Overflow}) {
        style.clipping = clipping;
        GuiHook* hook = MakeHook("clip", [&] { GUI::Label(Rect(100, 100, 40, 10), "Clipped text", style); });
        Step(1);
        float right = 0, bottom = 0;
        for (const auto& q : GUIPass::LastPaint()) {
            right = std::max(right, q.rect.xMax());
            bottom = std::max(bottom, q.rect.yMax());
        }
        if (clipping == TextClipping::Clip) {
            // The label's own edges: 100 + 40 across and 100 + 10 down.
            EXPECT_LE(right, 140);
            EXPECT_LE(bottom, 110);
        } else {
            EXPECT_GT(right, 140);
        }
        Object::DestroyImmediate(hook->gameObject());
    }
}

TEST_F(GuiPassTest, ScrollViewsScrollByWheelAndBarAndHitTestTheirContent) {
    Vector2 scroll(0, 0);
    int clicked = -1;
    MakeHook("list", [&] {
        // The caller keeps the position: it is passed in and replaced by the result on every run.
        // The content is 400 high in a view of 100, so it can go from 0 to 300.
        scroll = GUI::BeginScrollView(Rect(100, 100, 200, 100), scroll, Rect(0, 0, 180, 400));
        for (int row = 0; row < 10; ++row)
            if (GUI::Button(Rect(0, 40.0f * row, 180, 40), "row")) clicked = row;
        GUI::EndScrollView();
    });
    Step(1);
    Input::QueueMouseMove(P(150, 150));
    Input::QueueScroll(Vector2(0, -2));  // two steps towards the user: down
    Step(1);
    Step(1);
    EXPECT_FLOAT_EQ(scroll.y, 2 * GUI::kWheelStepPixels);
    Click(150, 110);  // content y = 10 + 60: row 1
    Step(1);
    // Content y is 70, and row 1 spans 40 to 80.
    EXPECT_EQ(clicked, 1);

    // The thumb (100 of 400 shown: 25 long on the 100-pixel bar) dragged 30 pixels down.
    float thumbY = 100 + scroll.y / 300 * 75 + 5;
    // At scroll 60 the thumb starts 60 / 300 * 75 = 15 pixels down the bar, so this grabs it at y
    // = 120, 5 pixels below its top edge.
    Press(293, thumbY);
    Input::QueueMouseMove(P(293, thumbY + 30));
    Release(293, thumbY + 30);
    Step(2);
    // The thumb has 75 pixels of travel for 300 of content, so 30 pixels add 120 and the scroll
    // ends at 180.
    EXPECT_NEAR(scroll.y, 60 + 30.0f / 75 * 300, 0.01f);
    // A press on the track above the thumb pages up by a view.
    float before = scroll.y;
    // The thumb now starts at y = 145, so 101 is on the track above it.
    Click(293, 101);
    Step(1);
    EXPECT_FLOAT_EQ(scroll.y, before - 100);

    // The wheel stops at the end of the content, and a row scrolled out of view is not clickable.
    for (int i = 0; i < 20; ++i) Input::QueueScroll(Vector2(0, -1));
    Step(2);
    // From 80, twenty wheel steps would lead far past the end; the scroll is held at 400 - 100.
    EXPECT_FLOAT_EQ(scroll.y, 300);
    clicked = -1;
    // Content y would be 95 - 100 + 300 = 295, inside row 7, which spans 280 to 320.
    Click(150, 95);  // above the view, where row 7 would be without the clip
    Step(1);
    EXPECT_EQ(clicked, -1);
}

TEST_F(GuiPassTest, SlidersInALayoutAreaFollowThePointer) {
    GUIStyle track, thumb;
    track.fixedHeight = 16;
    thumb.fixedWidth = 16;
    thumb.fixedHeight = 16;
    GUIStyle vtrack = track, vthumb = thumb;
    // Clears the height copied from the horizontal track, as the vertical one takes its length
    // from the layout option.
    vtrack.fixedHeight = 0;
    vtrack.fixedWidth = 16;
    float h = 2, v = 0;
    MakeHook("sliders", [&] {
        GUILayout::BeginArea(Rect(100, 100, 300, 300));
        h = GUILayout::HorizontalSlider(h, 0, 10, track, thumb, {GUILayout::Width(160)});
        // The first bound belongs to the top end, so passing 10 before 0 makes the value fall as
        // the pointer goes down.
        v = GUILayout::VerticalSlider(v, 10, 0, vtrack, vthumb, {GUILayout::Height(116)});
        GUILayout::EndArea();
    });
    Step(1);
    // Horizontal: at the area's top, 160 wide; the thumb travels 144 pixels.
    Press(100 + 8 + 72, 108);  // the middle of the track
    Step(1);
    // The 8 is half the thumb and 72 is half its travel: 72 / 144 * 10 = 5. The press alone moves
    // the value there from 2.
    EXPECT_FLOAT_EQ(h, 5);
    // x = 500 is well outside the track, which ends at 260; the held slider still follows and
    // stops at its maximum.
    Input::QueueMouseMove(P(100 + 400, 108));
    Release(100 + 400, 108);
    Step(1);
    EXPECT_FLOAT_EQ(h, 10) << "dragged past the end";
    // Vertical, below it: 116 high, from 10 at the top to 0 at the bottom.
    Click(108, 100 + 16 + 8 + 25);
    Step(1);
    // The thumb travels 116 - 16 = 100 pixels and the click is 25 below the top of that travel, so
    // a quarter of the range comes off 10.
    EXPECT_FLOAT_EQ(v, 10 - 2.5f);
}

TEST_F(GuiPassTest, AGroupLeftOpenIsClosedAndReportedOnce) {
    auto tex = Pixel();
    MakeHook("leaky", [&] { GUI::BeginScrollView(Rect(0, 0, 10, 10), Vector2(), Rect(0, 0, 10, 100)); });
    MakeHook("next", [&] { GUI::DrawTexture(Rect(500, 500, 10, 10), tex); });
    // The view is left open in every frame, so several frames are needed to show that the report
    // is not repeated.
    Step(3);
    int reports = 0;
    for (const auto& l : log)
        reports += l.message.find("left a scroll view or layout area open") != std::string::npos;
    EXPECT_EQ(reports, 1);
    // The open view is 10 by 10 at the origin; had its clip stayed in force, this quad at (500,
    // 500) would not have been painted.
    ASSERT_EQ(QuadsWith(tex), 1u);
    EXPECT_EQ(GUIPass::LastPaint().back().rect, Rect(500, 500, 10, 10))
        << "the next component is not clipped";
}

}  // namespace
