// Rect transforms: how a UI object gets one in place of its plain transform (ordinary objects keep
// theirs), and the placement maths (anchors, pivot, offsets, world corners under a scaled canvas).
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Places rect transforms on a 1280 x 720 screen and compares them with results worked out by hand.
// The first two tests cover how an object comes by its rect transform, from AddComponent or from
// scene JSON. The last two set the fields directly and read back world rects, corners and the
// canvas scale factor. Canvas units become pixels by multiplying with that factor, so the expected
// numbers depend on the screen size given in SetUp.
class UiRectTransformTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        options.width = 1280;
        options.height = 720;
        StartEngine();
    }
};

TEST_F(UiRectTransformTest, RectTransformTakesThePlainTransformsPlace) {
    auto* parent = GameObject::Create("parent");
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->transform()->SetParent(parent->transform());
    b->transform()->SetParent(parent->transform());
    // Set before the swap so that line order matters: the new rect transform has to take over the
    // parent, the sibling index and this scale.
    b->transform()->SetLocalScale(Vector3(2, 2, 2));
    auto* rt = b->AddComponent<RectTransform>();
    EXPECT_EQ(b->transform(), rt);
    EXPECT_EQ(b->GetComponent<Transform>(), rt);
    EXPECT_EQ(b->components().size(), 1u) << "the plain transform is gone";
    EXPECT_EQ(rt->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(1), rt) << "same sibling place";
    EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));
    rt->SetAsFirstSibling();
    EXPECT_EQ(parent->transform()->GetChild(0), rt);
    // typeid on a reference to a polymorphic class gives the type of the actual object, so a
    // RectTransform behind this Transform reference would fail the comparison.
    const Transform& plainTransform = *a->transform();
    EXPECT_EQ(typeid(plainTransform), typeid(Transform)) << "ordinary objects keep a plain transform";

    // Too late once there are children: refused, with an error.
    parent->AddComponent<RectTransform>();
    // The transform is fetched again after the refused call, so this shows what the object really
    // holds now and not an earlier pointer.
    const Transform& parentTransform = *parent->transform();
    EXPECT_EQ(typeid(parentTransform), typeid(Transform));
    EXPECT_TRUE(Logged("second transform"));
}

TEST_F(UiRectTransformTest, JsonObjectsWithARectGetOne) {
    LoadSceneJson(R"({"objects": [
        {"name": "Plain", "transform": {"position": [1, 2, 3]}},
        {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas", "scaleFactor": 2}], "children": [
            {"name": "Box", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                     "anchoredPosition": [10, 20], "sizeDelta": [30, 40]}}]}]})");
    auto* plain = GameObject::Find("Plain");
    ASSERT_TRUE(plain);
    const Transform& plainTransform = *plain->transform();
    EXPECT_EQ(typeid(plainTransform), typeid(Transform));
    EXPECT_EQ(plain->transform()->localPosition(), Vector3(1, 2, 3));
    auto* box = dynamic_cast<RectTransform*>(GameObject::Find("Canvas/Box")->transform());
    ASSERT_TRUE(box);
    Step(1);
    // Canvas scale 2: the box's lower left at (20, 40) pixels, 60 x 80 of them.
    Rect w = box->WorldRect();
    EXPECT_NEAR(w.x, 20, 1e-3);
    EXPECT_NEAR(w.y, 40, 1e-3);
    EXPECT_NEAR(w.width, 60, 1e-3);
    EXPECT_NEAR(w.height, 80, 1e-3);
    auto* canvasRt = dynamic_cast<RectTransform*>(GameObject::Find("Canvas")->transform());
    // 1280 pixels divided by the scale factor 2 gives 640 canvas units.
    EXPECT_NEAR(canvasRt->rect().width, 640, 1e-3) << "the canvas covers the screen in its units";
}

TEST_F(UiRectTransformTest, AnchorsPivotAndOffsets) {
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    auto* go = GameObject::Create("panel");
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(root->transform(), false);

    // The size is the anchor span plus sizeDelta, and the pivot point sits at anchoredPosition
    // from the anchors. First row: the anchors meet at (640, 360), and half of 100 x 50 back from
    // there is (590, 335). Second row: the pivot is the top left corner at (0 + 20, 720 - 20), so
    // the lower edge is at 700 - 20 = 680. Fourth row: the span is the whole screen, so the width
    // is 1280 - 40 = 1240 and the left edge 640 - 620 = 20.
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect world;  // expected, screen pixels y up
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 20}, {20, 680, 200, 20}},
        {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {1220, 10, 50, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},  // stretched, inset
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {0, 5, 1280, 30}},           // bottom strip
    };
    // One rect serves all rows, so each row sets all five fields and nothing carries over. No
    // frame is stepped between the writes and WorldRect, which therefore has to answer from the
    // current fields.
    for (const Case& c : cases) {
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        Rect w = rt->WorldRect();
        EXPECT_NEAR(w.x, c.world.x, 1e-3);
        EXPECT_NEAR(w.y, c.world.y, 1e-3);
        EXPECT_NEAR(w.width, c.world.width, 1e-3);
        EXPECT_NEAR(w.height, c.world.height, 1e-3);
    }
    // Offsets: the stretched case's edges are 20/10 in from the anchors.
    rt->anchorMin = Vector2(0, 0);
    rt->anchorMax = Vector2(1, 1);
    rt->pivot = Vector2(0.5f, 0.5f);
    rt->anchoredPosition = Vector2(0, 0);
    rt->sizeDelta = Vector2(-40, -20);
    // offsetMin is the lower left corner measured from anchorMin: 0 - 0.5 * -40 = 20 and 0 - 0.5 *
    // -20 = 10. offsetMax is the upper right corner measured from anchorMax, so an inset there is
    // negative.
    EXPECT_EQ(rt->offsetMin(), Vector2(20, 10));
    EXPECT_EQ(rt->offsetMax(), Vector2(-20, -10));
    // Each setter moves its own corner and must leave the opposite one alone. The left edge goes
    // to 100 and the bottom to 0, then the right edge to 1280 and the top to 720 - 50 = 670.
    rt->SetOffsetMin(Vector2(100, 0));
    rt->SetOffsetMax(Vector2(0, -50));
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // The corners run clockwise from the lower left: lower left, upper left, upper right, lower
    // right.
    EXPECT_EQ(corners[0], Vector3(100, 0, 0));
    EXPECT_EQ(corners[1], Vector3(100, 670, 0));
    EXPECT_EQ(corners[2], Vector3(1280, 670, 0));
    EXPECT_EQ(corners[3], Vector3(1280, 0, 0));
}

TEST_F(UiRectTransformTest, ScalerMatchesThe720LineReference) {
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    // Only the 2048 x 1536 row tells height from width, since the other two have the reference's
    // shape and scale alike on both axes. There the height gives 1536 / 720, about 2.133, where
    // the width would give 1.6. The first entry spells out std::tuple to fix the element type that
    // the bare braces convert to.
    for (auto [w, h, want] : {std::tuple{1280, 720, 1.0f}, {2048, 1536, 1536.0f / 720}, {640, 360, 0.5f}}) {
        Screen::SetSize(w, h);
        scaler->Handle();
        EXPECT_NEAR(canvas->scaleFactor, want, 1e-4) << w << "x" << h;
    }
    // At 0 the width alone decides: 2048 / 1280 = 1.6 on the same screen that gave 2.133 above.
    scaler->matchWidthOrHeight = 0;
    Screen::SetSize(2048, 1536);
    scaler->Handle();
    EXPECT_NEAR(canvas->scaleFactor, 1.6f, 1e-4) << "matching the width";
}

}  // namespace
