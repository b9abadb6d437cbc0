// Layout groups, layout elements and the content size fitter: where children land (canvas units
// from the group's upper left) and what the fitter makes of the group's preferred size.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Builds a canvas with one 330 x 400 group in the screen's upper left corner; each test adds a
// layout component and children to it. InGroup rebuilds the layout and then converts a child's
// world rectangle to coordinates measured down from the group's corner. Because it rebuilds first,
// a test can change a setting and measure again without stepping the engine.
class UiLayoutTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The size is set before StartEngine, and the 720 in InGroup has to match the height
        // chosen here.
        options.width = 1280;
        options.height = 720;
        StartEngine();
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        group = Make("Group", canvas->transform());
        // With the corner at the screen's own corner, InGroup needs no subtraction of the group's
        // position.
        group->anchorMin = group->anchorMax = group->pivot = Vector2(0, 1);  // upper left of the screen
        group->sizeDelta = Vector2(330, 400);
    }
    RectTransform* Make(const char* name, Transform* parent) {
        auto* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetParent(parent, false);
        return rt;
    }
    // A flexible width of -1 claims no spare space, so such a child keeps its preferred width when
    // expansion is off.
    RectTransform* Child(float prefW, float prefH, float flexW = -1) {
        auto* rt = Make("child", group);
        auto* le = rt->gameObject()->AddComponent<LayoutElement>();
        le->preferredWidth = prefW;
        le->preferredHeight = prefH;
        le->flexibleWidth = flexW;
        return rt;
    }
    // The child's rectangle from the group's upper left, y down.
    static Rect InGroup(RectTransform* rt) {
        // The parent must be a RectTransform, as it is for children made under the group.
        LayoutRebuilder::ForceRebuildLayoutImmediate(dynamic_cast<RectTransform*>(rt->parent()));
        Rect w = rt->WorldRect();
        // World y runs up: a top edge at 715 becomes 720 - 715 = 5.
        return Rect(w.x, 720 - w.yMax(), w.width, w.height);
    }
    static void ExpectRect(const Rect& got, const Rect& want) {
        EXPECT_NEAR(got.x, want.x, 1e-3);
        EXPECT_NEAR(got.y, want.y, 1e-3);
        EXPECT_NEAR(got.width, want.width, 1e-3);
        EXPECT_NEAR(got.height, want.height, 1e-3);
    }
    RectTransform* group = nullptr;
};

TEST_F(UiLayoutTest, VerticalGroupStacksWithPaddingAndSpacing) {
    auto* v = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom: the inner width is 330 - 10 - 20 = 300.
    v->padding = Padding{10, 20, 5, 0};
    v->spacing = 4;
    v->childForceExpandHeight = false;
    auto* a = Child(50, 30);
    auto* b = Child(80, 40);
    ExpectRect(InGroup(a), Rect(10, 5, 300, 30));  // width forced to the group's inner width
    // The second child starts at 5 + 30 + 4 = 39.
    ExpectRect(InGroup(b), Rect(10, 39, 300, 40));
    v->childForceExpandWidth = false;
    ExpectRect(InGroup(b), Rect(10, 39, 80, 40));  // preferred width without expansion
    // Axis 1 is the vertical one; the bottom padding is 0, so the sum ends with the last child.
    EXPECT_NEAR(LayoutUtility::GetPreferredSize(*group, 1), 5 + 30 + 4 + 40, 1e-3);
}

TEST_F(UiLayoutTest, HorizontalGroupSharesSpareSpaceByFlexibleWeight) {
    auto* h = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = false;
    h->childAlignment = TextAnchor::MiddleLeft;
    auto* a = Child(100, 20);
    auto* b = Child(50, 40, 1);
    auto* c = Child(30, 40, 3);
    // 330 - 180 = 150 spare: b gets a quarter, c three quarters.
    ExpectRect(InGroup(a), Rect(0, 190, 100, 20));
    // 50 + 150 / 4 = 87.5, which puts the next child at 187.5.
    ExpectRect(InGroup(b), Rect(100, 180, 87.5f, 40));
    ExpectRect(InGroup(c), Rect(187.5f, 180, 142.5f, 40));
}

TEST_F(UiLayoutTest, GridFillsRowsAndTheFitterTakesItsHeight) {
    auto* g = group->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = Vector2(100, 50);
    g->spacing = Vector2(10, 10);
    g->padding = Padding{0, 0, 10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Make("cell", group));
    ExpectRect(InGroup(cells[0]), Rect(0, 10, 100, 50));
    ExpectRect(InGroup(cells[2]), Rect(220, 10, 100, 50));  // three columns fit in 330
    // The fourth cell wraps to the second row at 10 + 50 + 10 = 70.
    ExpectRect(InGroup(cells[3]), Rect(0, 70, 100, 50));
    auto* fit = group->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The height is read straight from the group here, so the rebuild that InGroup would do is
    // made explicitly.
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // Five cells in three columns make two rows.
    EXPECT_NEAR(group->rect().height, 10 + 50 + 10 + 50 + 10, 1e-3);
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 1;
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    EXPECT_NEAR(group->rect().height, 10 + 5 * 50 + 4 * 10 + 10, 1e-3);
    // One column now: the fifth cell lies at 10 + 4 * (50 + 10) = 250. The group's pivot is at its
    // top, so growing taller does not move this origin.
    ExpectRect(InGroup(cells[4]), Rect(0, 250, 100, 50));
}

}  // namespace
