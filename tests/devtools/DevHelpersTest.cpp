// The developer helpers: wrapping, the soft pitch limit, text search, segment and box tests, the
// editor-map bounds and the loaders.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "devtools/LineInBoxCast.h"
#include "devtools/Loader.h"
#include "devtools/MapClass.h"
#include "devtools/StringExtensions.h"
#include "devtools/Wrap.h"
#include "tests/support/EngineFixture.h"

namespace {

// Calls the developer helpers directly with fixed inputs and checks the exact results, so most of
// these tests need no engine, scene or files. The numeric helpers are run at the edges where they
// change behaviour: range ends, zero motion, empty faces and large products. Some helpers leave
// results outside their return value, in an out parameter, in static fields or in bounds cached
// inside a face, and there the order of the calls is part of the test. The loader tests at the end
// use the engine fixture for its user directory, textures and log.
TEST(Wrap, IntKeepsTheSignWhileFloatWrapsIntoTheRange) {
    EXPECT_EQ(Wrap::Int(-1, 0, 10), -1);
    // 13 lies 3 past the upper end of a range 10 wide, so it comes back as 3.
    EXPECT_EQ(Wrap::Int(13, 0, 10), 3);
    // An empty range has a width of 0, and an integer remainder by 0 is undefined in C++, so this
    // input needs its own way out.
    EXPECT_EQ(Wrap::Int(5, 5, 5), 5);
    EXPECT_FLOAT_EQ(Wrap::Float(-1, 0, 10), 9);
    // The range is 360 wide: 190 - 360 = -170.
    EXPECT_FLOAT_EQ(Wrap::Float(190, -180, 180), -170);
    // The upper end is not part of the range, so 180 comes back as the lower end.
    EXPECT_FLOAT_EQ(Wrap::Float(180, -180, 180), -180);
}

TEST(SoftPitchClamping, EasesOffPastTheSoftLimitAndNeverPassesTheHardOne) {
    struct Case {
        float pitch, delta, expected;
    };
    // DeltaMod returns the turn to apply and not the new pitch. For pitch 80 and turn 5 the
    // logarithm gives 80 * (ln(85 / 80) + 1) = 84.85, a turn of about 4.85. For a turn of 30 the
    // same formula gives about 105.5, so the pitch stops at 89 and the turn is 89 - 80 = 9.
    const Case cases[] = {
        {0, 10, 10},                                    // inside the soft range: the turn as given
        {-30, -10, -10},                                // the same looking down
        {80, 5, 80 * (std::log(85.0f / 80) + 1) - 80},  // past the soft limit: logarithmic
        {80, 30, 9},                                    // held at the hard limit (89)
        {-80, -30, -9},
        {440, 0, 0},  // a pitch of 80 after wrapping, no turn
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SoftPitchClamping::DeltaMod(c.pitch, c.delta, 80, 89), c.expected, 1e-3f)
            << c.pitch << " + " << c.delta;
    // Inside the eased band no turn stays no turn.
    EXPECT_NEAR(SoftPitchClamping::DeltaMod(85, 0, 80, 89), 0, 1e-3f);
}

TEST(StringExtensions, SearchCompare) {
    // The last argument makes the comparison case sensitive. An empty search text matches any
    // text, an empty one included, while an empty text does not contain "x".
    EXPECT_TRUE(StringExtensions::SearchCompare("anything", "", false));
    EXPECT_TRUE(StringExtensions::SearchCompare("", "", true));
    EXPECT_FALSE(StringExtensions::SearchCompare("", "x", false));
    EXPECT_TRUE(StringExtensions::SearchCompare("Deagle Gold", "gold", false));
    EXPECT_FALSE(StringExtensions::SearchCompare("Deagle Gold", "gold", true));
    EXPECT_TRUE(StringExtensions::SearchCompare("Deagle Gold", "Gold", true));
}

TEST(LineInBoxCast, SegmentsCross) {
    struct Case {
        int a[4], b[4];
        bool cross;
    };
    // Of the two lines that cross outside the segments, the second is y = 3 + 3.5x and meets y = x
    // at x = -1.2, before either segment begins. In the last case 60000 * 60000 is 3.6e9, more
    // than a signed 32-bit integer can hold.
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 10, 10, 0}, true},  // an X
        {{0, 0, 10, 0}, {10, -5, 10, 5}, true},  // touching at an end
        {{0, 0, 10, 0}, {0, 1, 10, 1}, false},   // parallel
        {{0, 0, 10, 0}, {2, 0, 8, 0}, false},    // collinear: the denominator is 0
        {{0, 0, 4, 4}, {6, 0, 10, -4}, false},   // apart
        {{0, 0, 10, 10}, {0, 3, 2, 10}, false},  // boxes overlap, lines cross outside the segments
        {{0, 0, 60000, 60000}, {0, 60000, 60000, 0}, true},  // products beyond 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineInBoxCast::IsLinesCross(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
                  c.cross)
            << c.a[0] << "," << c.a[1] << "-" << c.a[2] << "," << c.a[3];
    EXPECT_TRUE(LineInBoxCast::IsLineInBox());
}

TEST(LineInBoxCast, SegmentAgainstABox) {
    const Vector3 min(-1, -1, -1), max(1, 1, 1);
    // The starting value is none of the expected results, so the check after the first call proves
    // that the call wrote the point.
    Vector3 hit(9, 9, 9);
    EXPECT_TRUE(LineInBoxCast::Line_AABB(Vector3(-5, 0, 0), Vector3(5, 0, 0), min, max, hit));
    EXPECT_EQ(hit, Vector3(-1, 0, 0));
    // Ending before the box, passing beside it, and starting inside.
    EXPECT_FALSE(LineInBoxCast::Line_AABB(Vector3(-5, 0, 0), Vector3(-2, 0, 0), min, max, hit));
    // A miss resets the point to zero. Zero can also be a real hit, as in the segment below that
    // starts at the origin, so callers must go by the return value.
    EXPECT_EQ(hit, Vector3::zero());
    EXPECT_FALSE(LineInBoxCast::Line_AABB(Vector3(-5, 2, 0), Vector3(5, 2, 0), min, max, hit));
    EXPECT_TRUE(LineInBoxCast::Line_AABB(Vector3(0, 0, 0), Vector3(0, 0, 5), min, max, hit));
    EXPECT_EQ(hit, Vector3::zero());
    EXPECT_TRUE(LineInBoxCast::Line_AABB_2(Vector3(-5, 0, 0), Vector3(5, 0, 0), min, max));
    // Entry and exit are fractions of the segment, left in static fields that outlive the call.
    // From x = -5 over a length of 10, the near face at -1 is at 4 / 10 and the far face at 1 is
    // at 6 / 10.
    EXPECT_FLOAT_EQ(LineInBoxCast::enter2, 0.4f);
    EXPECT_FLOAT_EQ(LineInBoxCast::exit2, 0.6f);

    float enter = 0, exit = 1;
    EXPECT_TRUE(LineInBoxCast::Line_AABB_1d(0.5f, 0, 0, 1, enter, exit));  // no motion, inside
    // Without motion along the axis there is no crossing to compute, so the position alone
    // decides: 0.5 lies within 0 to 1, and 2 does not.
    EXPECT_FALSE(LineInBoxCast::Line_AABB_1d(2, 0, 0, 1, enter, exit));

    // Both rays run along x, so their y and z offsets decide between hit and miss.
    EXPECT_TRUE(LineInBoxCast::isIntersectionCube(Vector3(-5, 0.2f, 0.1f), Vector3(1, 0, 0), 2));
    EXPECT_FALSE(LineInBoxCast::isIntersectionCube(Vector3(-5, 3, 0), Vector3(1, 0, 0), 2));
}

TEST(MapClass, BoundsOfFacesAndSolids) {
    MapClass::Face f;
    EXPECT_EQ(f.GetMin(), Vector3::zero());
    f.coords = {Vector3(1, 5, -2), Vector3(-3, 2, 4), Vector3(9, 9, 9)};
    f.num_verts = 2;  // the third coordinate is not one of its vertices
    EXPECT_EQ(f.GetMin(), Vector3(-3, 2, -2));
    EXPECT_EQ(f.GetMax(), Vector3(1, 5, 4));
    f.CalcMinMax();
    // Moving a vertex after the first CalcMinMax shows that the cached bounds stay as they were.
    // CompareMinMax agrees with those cached values too, not with the moved vertex.
    f.coords[0] = Vector3(-100, 0, 0);
    f.CalcMinMax();  // once only
    EXPECT_EQ(f.fmin, Vector3(-3, 2, -2));
    EXPECT_TRUE(f.CompareMinMax(Vector3(-3, 2, -2), Vector3(1, 5, 4)));
    EXPECT_FALSE(f.CompareMinMax(Vector3(-2, 2, -2), Vector3(1, 5, 4)));

    MapClass::Solid s;
    EXPECT_EQ(s.classname, "CMapSolid");
    EXPECT_EQ(s.GetMin(Vector3(7, 7, 7)), Vector3::zero());
    s.faces.push_back(f);
    s.faces.push_back(MapClass::Face{});  // a face without vertices takes no part
    // The solid works from the present coordinates, not from the face's cached bounds: x is -100
    // here although fmin still holds -3.
    EXPECT_EQ(s.GetMin(Vector3(0, 0, 0)), Vector3(-100, 0, 0));
    EXPECT_EQ(s.GetMax(Vector3(0, 0, 0)), Vector3(0, 2, 4));
    // Offset subtracts its argument, so (-3, 2, 4) becomes (-4, 1, 3), and ocoords holds the
    // coordinates from before the shift.
    s.Offset(Vector3(1, 1, 1));
    EXPECT_EQ(s.faces[0].coords[1], Vector3(-4, 1, 3));
    EXPECT_EQ(s.faces[0].ocoords[1], Vector3(-3, 2, 4));
    EXPECT_EQ(MapClass::Entity{}.classname, "CMapEntity");
    EXPECT_EQ(MapClass::Group{}.classname, "CMapGroup");
    EXPECT_EQ(MapClass::RMFMap{}.visgroup.size(), 256u);
}

using Loaders = testsupport::EngineFixture;

TEST_F(Loaders, ExternalFilesTexturesAndTheStandIn) {
    EXPECT_FALSE(Loader::LoadExternal((userDir->path() / "missing.bin").string()));
    const auto path = userDir->path() / "data.bin";
    { std::ofstream(path, std::ios::binary) << "abc"; }
    // The stream above lives in its own block so that it is flushed and closed before the file is
    // read.
    const auto bytes = Loader::LoadExternal(path.string());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 3u);

    const auto missing = Loader::LoadTexture("no_such_picture", 1, false);
    ASSERT_TRUE(missing);  // the checkers stand in
    EXPECT_EQ(missing->resourcePath(), engine::Texture2D::Load("textures/null")->resourcePath());
    EXPECT_EQ(missing->filterMode(), engine::FilterMode::Bilinear);
    EXPECT_EQ(Loader::LoadTexture("crate", 0, true)->filterMode(), engine::FilterMode::Point);

    EXPECT_FALSE(ContentLoader_::LoadText("x"));
    EXPECT_TRUE(
        Logged("This is a fake ContentLoader for compatibility with other projects. Don't use his methods."));
}

}  // namespace
