// Small helpers: layer changes over whole trees, lookups by name and by path, Unix time stamps,
// alpha of interface elements, and world rectangles with their strict overlap; and the slider bar's
// looks.
#include <gtest/gtest.h>

#include <ctime>

#include "core/BarSlider.h"
#include "core/EngineUtil.h"
#include "core/ImageExtensions.h"
#include "core/SceneLookup.h"
#include "core/SceneObjectExtensions.h"
#include "core/UIManager.h"
#include "core/UiRectExtensions.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using engine::Rect;

namespace {

// Drives static helpers and two UI classes against small object trees built by hand, and checks
// what they return and what they change. HelpersTest makes one four-object tree with an inactive
// branch before each of its tests, and the tests reshape it by renaming, adding components or
// hiding. BarSliderTest builds the named hierarchy that a BarSlider searches by path, so that tree
// has to exist before the BarSlider is constructed. The collected log and UIManager's static
// canvas are emptied where a check or a later test depends on them. The time stamp test needs no
// tree and uses no fixture.
class HelpersTest : public testsupport::EngineFixture {
protected:
    // a / (b / d, c) with b inactive.
    void SetUp() override {
        EngineFixture::SetUp();
        a = GameObject::Create("a");
        // b is attached before c, which makes the depth-first order a, b, d, c; the name lookup
        // test depends on d coming before c.
        b = Child(a, "b");
        d = Child(b, "d");
        c = Child(a, "c");
        // Switching off b leaves d's own flag alone but puts d in an inactive branch, so helpers
        // that skipped inactive objects would miss both.
        b->SetActive(false);
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform());
        return g;
    }
    GameObject *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(HelpersTest, ChangeLayersReachesInactiveChildrenAndRefusesNegativeLayers) {
    SceneObjectExtensions::ChangeLayers(a, 11);
    for (GameObject* g : {a, b, c, d}) EXPECT_EQ(g->layer, 11) << g->name;

    // Emptying the log here means the count below covers the refused call alone.
    log.clear();
    SceneObjectExtensions::ChangeLayers(a, -3);
    for (GameObject* g : {a, b, c, d}) EXPECT_EQ(g->layer, 11) << g->name;
    int lines = 0;
    // Text and severity must both match. The tree has a, b, c and d, so a check made per object
    // gives 4 lines, where one made once per call would give 1.
    for (const auto& l : log)
        if (l.message == "ChangeLayers | Error find layer: -3" && l.type == engine::LogType::Error) ++lines;
    EXPECT_EQ(lines, 4) << "one line per object reached";

    SceneObjectExtensions::ChangeLayers(nullptr, 1);
}

TEST_F(HelpersTest, FindObjectWalksTheParentFirstThenDepthFirst) {
    d->name = "c";  // inside the inactive branch, before the other "c" in depth-first order
    struct Case {
        const char* name;
        GameObject* expected;
    };
    // With d renamed, the visiting order by name is a, b, c, c, so "c" must give d and not the
    // later sibling. "C" finds nothing because case counts.
    const Case cases[] = {{"a", a}, {"b", b}, {"c", d}, {"C", nullptr}, {"", nullptr}};
    for (const auto& cs : cases) EXPECT_EQ(EngineUtil::FindObject(a, cs.name), cs.expected) << cs.name;
    EXPECT_EQ(EngineUtil::FindObject(b, "b"), b) << "the parent's own name";
    EXPECT_EQ(EngineUtil::FindObject(nullptr, "a"), nullptr);
}

TEST_F(HelpersTest, LookupsByPathIncludeInactiveObjects) {
    auto* text = d->AddComponent<engine::Text>();
    struct Case {
        const char* path;
        GameObject* fromRoots;  // FindObject(path)
        GameObject* belowA;     // FindBelow(a, path)
    };
    // The two columns differ in where a path starts. "b/d" fails from the roots because b is not a
    // root, and "a/b/d" fails below a because a has no child called a.
    const Case cases[] = {
        {"a/b/d", d, nullptr},  // through the inactive b
        {"b/d", nullptr, d},    // below a, a's own name not counted
        {"d", d, nullptr},      // a bare name is searched in every tree
        {"a", a, nullptr},     {"a/x", nullptr, nullptr}, {"c", c, c},
    };
    for (const auto& cs : cases) {
        EXPECT_EQ(SceneLookup::FindObject(cs.path), cs.fromRoots) << cs.path;
        EXPECT_EQ(SceneLookup::FindBelow(a, cs.path), cs.belowA) << cs.path;
    }
    EXPECT_EQ(SceneLookup::FindBelow(nullptr, "b"), nullptr);

    EXPECT_EQ(SceneLookup::FindComponent<engine::Text>("a/b/d"), text);
    EXPECT_EQ(SceneLookup::FindComponent<engine::Text>("a/c"), nullptr) << "the object has no such component";
    EXPECT_EQ(SceneLookup::FindComponent<engine::Text>("a/x"), nullptr);
    EXPECT_EQ(SceneLookup::FindComponentBelow<engine::Text>(a, "b/d"), text);
    EXPECT_EQ(SceneLookup::FindComponentBelow<engine::Text>(nullptr, "b/d"), nullptr);

    // c is active up to here, so the flag checked next shows that the lookup itself switched it
    // off and still returned it.
    EXPECT_EQ(SceneLookup::FindAndHide("a/c"), c);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(SceneLookup::FindAndHide("a/x"), nullptr);
}

TEST_F(HelpersTest, WorldRectsKeepTheUnscaledSizeAndOverlapStrictly) {
    // Makes a parentless 10 x 10 element, so its anchored position is also the world position of
    // its pivot.
    auto rect = [](const char* name, Vector2 pivot, Vector2 pos) {
        auto* rt = GameObject::Create(name)->AddComponent<engine::RectTransform>();
        rt->sizeDelta = Vector2(10, 10);
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        return rt;
    };
    // The corner follows the pivot and the element's scale; the size stays local times the factor.
    struct WorldCase {
        const char* name;
        Vector2 pivot;
        float scale;
        Rect want;
    } worldCases[] = {
        {"lower-left pivot", {0, 0}, 1, {100, 50, 30, 5}},
        {"upper-right pivot", {1, 1}, 1, {90, 40, 30, 5}},
        {"scaled, pivot at a quarter", {0.25f, 0.75f}, 2, {95, 35, 30, 5}},
    };
    // Third case: the pivot at 100, 50 lies 0.25 * 10 * 2 = 5 from the left and 0.75 * 10 * 2 = 15
    // from the bottom, so the corner is 95, 35. The size ignores the scale of 2: 10 * 3 = 30 and
    // 10 * 0.5 = 5.
    for (const auto& c : worldCases) {
        SCOPED_TRACE(c.name);
        auto* rt = rect(c.name, c.pivot, Vector2(100, 50));
        rt->SetLocalScale(Vector3(c.scale, c.scale, 1));
        Rect r = UiRectExtensions::GetWorldRect(rt, Vector2(3, 0.5f));
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.width, c.want.width);
        EXPECT_FLOAT_EQ(r.height, c.want.height);
    }
    EXPECT_EQ(UiRectExtensions::GetWorldRect(nullptr, Vector2(1, 1)), Rect());

    // a covers 0..10 on both axes; b has its pivot in the middle.
    auto* ra = rect("ra", {0, 0}, {0, 0});
    auto* rb = rect("rb", {0.5f, 0.5f}, {0, 0});
    struct Case {
        const char* name;
        Vector2 centre;  // of b
        float scale;
        bool overlaps;
    } cases[] = {
        {"shared edge on x", {15, 5}, 1, false},
        {"shared edge on y", {5, -5}, 1, false},
        {"shared corner", {15, 15}, 1, false},
        {"half a unit in", {14.5f, 5}, 1, true},
        {"inside", {5, 5}, 1, true},
        {"far", {40, 5}, 1, false},
        // Twice the size in the world, but compared with its local size from its lower-left corner
        // (10, -5): it only touches a.
        {"scaled, touching as unscaled", {20, 5}, 2, false},
        {"scaled, overlapping as unscaled", {19, 5}, 2, true},
    };
    // At 14.5 the left edge of b is 9.5, inside a's 10. For the scaled case at 19 the corner is 19
    // - 5 * 2 = 9, and the unscaled width of 10 makes it span 9 to 19.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rb->anchoredPosition = c.centre;
        rb->SetLocalScale(Vector3(c.scale, c.scale, 1));
        EXPECT_EQ(UiRectExtensions::Overlaps(ra, rb), c.overlaps);
        EXPECT_EQ(UiRectExtensions::Overlaps(rb, ra), c.overlaps);
    }
    EXPECT_FALSE(UiRectExtensions::Overlaps(ra, nullptr));
}

TEST(EngineUtilTest, UnixTimeStampsReadInLocalTime) {
    struct Case {
        double stamp;
        std::time_t whole;
        int ms;
    };
    // Halves and quarters are exact in a double, so the fractions come out as 500 and 250
    // milliseconds without rounding.
    const Case cases[] = {{0, 0, 0}, {1.5, 1, 500}, {1700000000.25, 1700000000, 250}};
    for (const auto& c : cases) {
        std::tm tm{};
        // The expected fields are taken from the machine's own time zone, which lets the test hold
        // wherever it runs.
        localtime_r(&c.whole, &tm);
        engine::DateTime d = EngineUtil::UnixTimeStampToDateTime(c.stamp);
        EXPECT_EQ(d.year, tm.tm_year + 1900) << c.stamp;
        EXPECT_EQ(d.month, tm.tm_mon + 1) << c.stamp;
        EXPECT_EQ(d.day, tm.tm_mday) << c.stamp;
        EXPECT_EQ(d.hour, tm.tm_hour) << c.stamp;
        EXPECT_EQ(d.minute, tm.tm_min) << c.stamp;
        EXPECT_EQ(d.second, tm.tm_sec) << c.stamp;
        EXPECT_EQ(d.millisecond, c.ms) << c.stamp;
    }
}

TEST_F(HelpersTest, SetAlphaKeepsTheColour) {
    auto* img = a->AddComponent<engine::Image>();
    auto* text = c->AddComponent<engine::Text>();
    img->color = Color(0.1f, 0.2f, 0.3f, 1);
    ImageExtensions::SetAlpha(img, 0.25f);
    ImageExtensions::SetAlpha(text, 0.5f);
    EXPECT_FLOAT_EQ(img->color.r, 0.1f);
    EXPECT_FLOAT_EQ(img->color.b, 0.3f);
    EXPECT_FLOAT_EQ(img->color.a, 0.25f);
    EXPECT_FLOAT_EQ(text->color.a, 0.5f);
    // The cast gives the null a concrete type so that an overload or template can be chosen; the
    // call must do nothing.
    ImageExtensions::SetAlpha(static_cast<engine::RawImage*>(nullptr), 1);
}

TEST_F(HelpersTest, UIManagerTakesTheCanvasAndHidesItOnItsFirstFrame) {
    GameObject* canvasGo = GameObject::Create("CanvasUI");
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    GameObject* holder = GameObject::Create("UIManager");
    holder->AddComponent<UIManager>();
    EXPECT_EQ(UIManager::CanvasUI.get(), canvas);
    EXPECT_TRUE(canvasGo->activeSelf()) << "hidden on the first frame, not at creation";
    Step();
    EXPECT_FALSE(canvasGo->activeSelf());
    EXPECT_EQ(holder->scene()->name, "DontDestroyOnLoad");
    // The static would outlive this test and its canvas, so it is emptied for the tests that
    // follow.
    UIManager::CanvasUI = nullptr;
}

// The bar "Options/Bar" with every part its record looks for.
class BarSliderTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* root = GameObject::Create("Options");
        GameObject* bar = Add(root, "Bar");
        bar->SetActive(false);  // found while hidden too
        GameObject* sl = Add(bar, "Slider");
        sl->AddComponent<engine::Slider>();
        handle = Add(Add(sl, "Handle Slide Area"), "Handle")->AddComponent<engine::Image>();
        fill = Add(Add(sl, "Fill Area"), "Fill")->AddComponent<engine::Image>();
        background = Add(sl, "Background")->AddComponent<engine::Image>();
        GameObject* in = Add(bar, "Input");
        in->AddComponent<engine::InputField>();
        inputText = Add(in, "Text")->AddComponent<engine::Text>();
        placeholder = Add(in, "Placeholder")->AddComponent<engine::Text>();
        // Same name as the text inside Input, but a direct child of the bar, so the two differ by
        // path alone.
        label = Add(bar, "Text")->AddComponent<engine::Text>();
    }
    static GameObject* Add(GameObject* parent, const char* name) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform());
        return g;
    }
    engine::Image *handle = nullptr, *fill = nullptr, *background = nullptr;
    engine::Text *inputText = nullptr, *placeholder = nullptr, *label = nullptr;
};

// Compares exactly, so a colour has to be set to these very values. The ASSERT leaves this helper
// on null before the pointer is used.
void ExpectColour(const engine::Graphic* g, float r, float gr, float b) {
    ASSERT_TRUE(g);
    EXPECT_EQ(g->color.r, r);
    EXPECT_EQ(g->color.g, gr);
    EXPECT_EQ(g->color.b, b);
    EXPECT_EQ(g->color.a, 1.0f);
}

TEST_F(BarSliderTest, ActiveAndGreyedLooks) {
    GameClass::BarSlider bar("Options/Bar");
    ASSERT_TRUE(bar.go);
    EXPECT_EQ(bar.tSlider.get(), inputText);
    EXPECT_EQ(bar.holder.get(), placeholder);
    EXPECT_EQ(bar.tSliderDefault.get(), placeholder);
    ASSERT_TRUE(bar.slider);
    ASSERT_TRUE(bar.input);

    // Greying comes first so that the later call has changed colours and disabled parts to bring
    // back.
    bar.SetActive(false);
    EXPECT_FALSE(bar.active);
    // A braced list needs one element type, so texts and images are cast to their common base.
    for (const engine::Graphic* g :
         {static_cast<engine::Graphic*>(label), static_cast<engine::Graphic*>(placeholder),
          static_cast<engine::Graphic*>(handle)})
        ExpectColour(g, 0.4f, 0.4f, 0.4f);
    ExpectColour(fill, 0.39215687f, 0.39215687f, 0.39215687f);
    ExpectColour(background, 0.3f, 0.3f, 0.3f);
    EXPECT_FALSE(bar.slider->enabled());
    EXPECT_FALSE(bar.input->enabled());

    bar.SetActive(true);
    for (const engine::Graphic* g :
         {static_cast<engine::Graphic*>(label), static_cast<engine::Graphic*>(placeholder),
          static_cast<engine::Graphic*>(handle)})
        ExpectColour(g, 1, 1, 1);
    ExpectColour(fill, 1, 0.39215687f, 0);
    ExpectColour(background, 0.78f, 0.78f, 0.78f);
    EXPECT_TRUE(bar.slider->enabled());
    EXPECT_TRUE(bar.input->enabled());
}

TEST_F(BarSliderTest, MissingBarLeavesEverythingEmpty) {
    GameClass::BarSlider bar("Options/Nothing");
    EXPECT_FALSE(bar.go);
    EXPECT_FALSE(bar.slider);
    bar.SetActive(false);  // nothing to colour
    EXPECT_FALSE(bar.active);
}

}  // namespace
