/*
 * Checks the rectangle, box and plane queries of the engine maths against small values worked out
 * by hand. Each test builds its own shapes, so the tests share no state and can run in any order.
 * Most walk a table of cases, with the edge cases as rows beside the plain ones. Yes/no answers
 * and rectangles are compared with EXPECT_EQ, while vectors and distances get a tolerance.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Math.h"

using namespace engine;  // NOLINT: test file
using mathtest::Near;

TEST(MathRect, ContainsIsInclusiveAtMinAndExclusiveAtMax) {
    // Position and size, not two corners: this spans x 10 to 40 and y 20 to 60, so (39.99, 59.99)
    // is in and x = 40 is out.
    Rect r(10, 20, 30, 40);
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},  {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.99f, 30}, false},     {{25, 40}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // A negative size is not turned round: 8 lies between 5 and 10 on both axes, yet the point is
    // not contained.
    EXPECT_FALSE(Rect(10, 10, -5, -5).Contains({8, 8}));
}

TEST(MathRect, OverlapsNeedsSharedArea) {
    Rect r(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool overlaps;
    };
    // Rows two and three touch r only along the edge x = 10 and at the corner (0, 0), which is no
    // shared area.
    const Case cases[] = {
        {{5, 5, 10, 10}, true}, {{10, 0, 5, 5}, false}, {{-5, -5, 5, 5}, false},
        {{2, 2, 1, 1}, true},   {{-5, 4, 30, 1}, true}, {{0, 11, 10, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.x << "," << c.other.y;
        // The answer must not depend on which rectangle asks.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
    }
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
    Rect e(0, 0, 10, 10);
    e.SetXMin(4);
    EXPECT_EQ(e, Rect(4, 0, 6, 10));  // the right edge stays put
    // The offsets are left, right, top, bottom: x = 0 + 1, y = 0 + 3, width = 10 - 1 - 2, height =
    // 10 - 3 - 4.
    EXPECT_EQ(RectOffset(1, 2, 3, 4).Remove(Rect(0, 0, 10, 10)), Rect(1, 3, 7, 3));
}

TEST(MathBounds, EncapsulateContainsAndIntersects) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(Near(b.extents, {1, 1, 1}));
    // Only the sides the point lies beyond move: max x goes from 1 to 3 and min y from -1 to -2,
    // which shifts the centre to (1, -0.5, 0).
    b.Encapsulate(Vector3(3, -2, 0));
    EXPECT_TRUE(Near(b.min(), {-1, -2, -1}));
    EXPECT_TRUE(Near(b.max(), {3, 1, 1}));
    EXPECT_TRUE(Near(b.center, {1, -0.5f, 0}));

    struct Case {
        Vector3 p;
        bool inside;
    };
    // Both extreme corners belong to the box, unlike Rect, which leaves out its far edges.
    const Case cases[] = {
        {{3, 1, 1}, true}, {{-1, -2, -1}, true}, {{3.01f, 0, 0}, false}, {{0, 0, 1.5f}, false}};
    for (const Case& c : cases) EXPECT_EQ(b.Contains(c.p), c.inside);

    Bounds touching;
    touching.SetMinMax({3, 0, 0}, {5, 1, 1});
    EXPECT_TRUE(b.Intersects(touching));  // sharing a face counts
    touching.SetMinMax({3.1f, 0, 0}, {5, 1, 1});
    EXPECT_FALSE(b.Intersects(touching));
    // Each axis is clamped to the box by itself: x = 10 comes back to 3, y and z are within it
    // already.
    EXPECT_TRUE(Near(b.ClosestPoint({10, 0, 0}), {3, 0, 0}));
}

TEST(MathPlane, RaycastSideAndDistance) {
    Plane ground(Vector3::up() * 5.0f, Vector3(0, 2, 0));  // y = 2, normal normalised
    EXPECT_NEAR(ground.GetDistanceToPoint({7, 5, -3}), 3.0f, 1e-5f);
    EXPECT_TRUE(ground.GetSide({0, 3, 0}));
    EXPECT_FALSE(ground.GetSide({0, 1, 0}));

    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    const Case cases[] = {
        {Ray({0, 10, 0}, {0, -4, 0}), true, 8.0f},   // direction normalised by the ray
        {Ray({0, 10, 0}, {3, -4, 0}), true, 10.0f},  // slanted: 8 / 0.8
        {Ray({0, 10, 0}, {0, 1, 0}), false, -8.0f},  // plane behind
        {Ray({0, 10, 0}, {1, 0, 0}), false, 0.0f},   // parallel
    };
    for (const Case& c : cases) {
        // A starting value no row expects, so the check below also proves that Raycast writes
        // enter on a miss: -8 for a plane behind, 0 for a parallel ray.
        float enter = 123.0f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
        if (c.hit) {
            EXPECT_NEAR(c.ray.GetPoint(enter).y, 2.0f, 1e-4f);
        }
    }

    Plane tri(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(tri.normal, Vector3::up()));  // Cross(forward, right) == up
}
