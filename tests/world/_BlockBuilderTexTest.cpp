// The model emitters: silhouette layers (quad counts, greedy merge order, depth per level, texture
// coordinates, the vertex offset), box lines, textured box faces and the three-layer grid of a
// texture build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EngineSettings.h"
#include "engine/render/Texture2D.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

namespace {

using MeshPtr = std::shared_ptr<engine::Mesh>;

// One emitted quad: the face it looks along, its box and its four texture coordinates.
struct Quad {
    // Stays -1 when the normal equals none of the six table directions, so a wrong normal shows up
    // as a failed face comparison.
    int face = -1;
    // Smallest and largest coordinate on each axis over the four corners. An axis-aligned quad is
    // flat, so lo and hi agree on the axis its face looks along.
    Vector3 lo, hi;
    std::array<Vector2, 4> uv;
    Color color;
};

// Splits the vertex streams into groups of four, in the order they were emitted. Face and colour
// come from the first vertex of each group, and the triangle indices are not read, so winding is
// not covered here.
std::vector<Quad> Quads(const MeshPtr& m) {
    std::vector<Quad> out;
    for (size_t q = 0; q * 4 < m->vertices().size(); ++q) {
        Quad r;
        for (int f = 0; f < 6; ++f)
            if (m->normals()[q * 4] == _BlockBuilder::directions[static_cast<size_t>(f)]) r.face = f;
        // Start from a real corner: starting from zero would pull the origin into the box of every
        // quad that lies away from it.
        r.lo = r.hi = m->vertices()[q * 4];
        for (size_t k = 0; k < 4; ++k) {
            r.lo = Vector3::Min(r.lo, m->vertices()[q * 4 + k]);
            r.hi = Vector3::Max(r.hi, m->vertices()[q * 4 + k]);
            // Kept in vertex order, not sorted, so comparing the array also checks which corner
            // gets which coordinate.
            r.uv[k] = m->uv()[q * 4 + k];
        }
        r.color = m->colors()[q * 4];
        out.push_back(r);
    }
    return out;
}

int Count(const std::vector<Quad>& qs, int face) {
    int n = 0;
    for (const Quad& q : qs) n += q.face == face ? 1 : 0;
    return n;
}

// Rows given top first, '#' filled.
_BlockBuilder::Pattern PatternOf(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and no row may be shorter
    // than the first.
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    _BlockBuilder::Pattern p(w, h);
    // Strings read downwards while pattern y grows upwards, hence the flip: with four rows, string
    // row 1 lands at y = 4 - 1 - 1 = 2.
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            p.Set(x, h - 1 - r, rows[static_cast<size_t>(r)][static_cast<size_t>(x)] == '#');
    return p;
}

template <typename F>
MeshPtr Emit(F&& emit) {
    // The builder's mesh is static. Dropping it first keeps quads of an earlier call out of the
    // counts and indices checked below.
    _MeshBuilder::mesh.reset();
    _MeshBuilder::Create();
    emit();
    return _MeshBuilder::ToMesh();
}

class BlockBuilderTex : public ::testing::Test {
protected:
    // Builds one silhouette at the given depth level. (bx, by) is the texel, counted from the
    // bottom left, whose colour the side walls show.
    MeshPtr Layer(const std::vector<std::string>& rows, int level, int bx = 0, int by = 0) {
        auto p = PatternOf(rows);
        return Emit([&] { _BlockBuilder::RenderOptimizedWeaponMesh(p, level, bx, by); });
    }
};

TEST_F(BlockBuilderTex, SilhouetteQuadCountsAndSizes) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int level;
        int perFace[6];  // quads per face 0..5
        float zLo, zHi;
    };
    // In the L, the left side is one wall of length 3, but the right side is two: x = 3 beside the
    // bottom row and x = 1 beside the column. An empty texel ends a merge, so the two islands give
    // twelve quads. Level 1 widens the depth by one at both ends, from 0..1 to -1..2.
    const Case cases[] = {
        {"empty", {"...", "..."}, 0, {0, 0, 0, 0, 0, 0}, 0, 0},
        {"one texel", {"#"}, 0, {1, 1, 1, 1, 1, 1}, 0, 1},
        {"one texel thick", {"#"}, 1, {1, 1, 1, 1, 1, 1}, -1, 2},
        {"3 x 2 rectangle", {"###", "###"}, 0, {1, 1, 1, 1, 1, 1}, 0, 1},
        {"L", {"#..", "#..", "###"}, 0, {2, 2, 2, 1, 2, 1}, 0, 1},
        {"two islands in a row", {"#.#"}, 0, {2, 2, 2, 2, 2, 2}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto qs = Quads(Layer(c.rows, c.level));
        for (int f = 0; f < 6; ++f) EXPECT_EQ(Count(qs, f), c.perFace[f]) << "face " << f;
        // Min and Max only check that a quad stays within zLo..zHi. Equality would fail for the
        // front quad, whose lo.z and hi.z are both zHi.
        for (const Quad& q : qs) {
            EXPECT_FLOAT_EQ(Mathf::Min(q.lo.z, c.zLo), c.zLo);
            EXPECT_FLOAT_EQ(Mathf::Max(q.hi.z, c.zHi), c.zHi);
            EXPECT_EQ(q.color, Color::white());
        }
    }
}

TEST_F(BlockBuilderTex, RectangleMergesIntoOneQuadPerSide) {
    auto qs = Quads(Layer({"###", "###"}, 0));
    // ASSERT leaves the test on a wrong count, so the fixed indices below cannot read past the
    // end.
    ASSERT_EQ(qs.size(), 6u);
    // Front and back; then row by row (row 0 has only a down wall, row 1 an up wall); then column by
    // column (column 0 has the left wall, column 2 the right one).
    const int order[] = {0, 1, 5, 4, 3, 2};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(qs[i].face, order[i]);
    EXPECT_EQ(qs[0].lo, Vector3(0, 0, 1));
    EXPECT_EQ(qs[0].hi, Vector3(3, 2, 1));
    EXPECT_EQ(qs[1].lo, Vector3(0, 0, 0));
    EXPECT_EQ(qs[1].hi, Vector3(3, 2, 0));
    EXPECT_EQ(qs[2].lo, Vector3(0, 0, 0)) << "down wall, length 3";
    EXPECT_EQ(qs[2].hi, Vector3(3, 0, 1));
    EXPECT_EQ(qs[3].lo, Vector3(0, 2, 0)) << "up wall on top of the rectangle, length 3";
    EXPECT_EQ(qs[3].hi, Vector3(3, 2, 1));
    EXPECT_EQ(qs[4].lo, Vector3(0, 0, 0)) << "left wall, length 2";
    EXPECT_EQ(qs[4].hi, Vector3(0, 2, 1));
    EXPECT_EQ(qs[5].lo, Vector3(3, 0, 0)) << "right wall, length 2";
    EXPECT_EQ(qs[5].hi, Vector3(3, 2, 1));
}

TEST_F(BlockBuilderTex, LShapeMergesTheLowestRunFirstAndGrowsOnlyWhileTheSpanIsFilled) {
    auto qs = Quads(Layer({"#..", "#..", "###"}, 0));
    std::vector<Quad> fronts;
    for (const Quad& q : qs)
        if (q.face == 0) fronts.push_back(q);
    // The bottom run covers x 0 to 2. Growing to y = 1 would need all three texels there, and only
    // x = 0 is filled, so it stays one row high. The remaining texels at x = 0 then merge over y 1
    // and 2.
    ASSERT_EQ(fronts.size(), 2u);
    EXPECT_EQ(fronts[0].lo, Vector3(0, 0, 1)) << "the bottom run, which cannot grow upwards";
    EXPECT_EQ(fronts[0].hi, Vector3(3, 1, 1));
    EXPECT_EQ(fronts[1].lo, Vector3(0, 1, 1)) << "the column above it, two rows";
    EXPECT_EQ(fronts[1].hi, Vector3(1, 3, 1));
    // The up walls: row 0 from x 1 (length 2), then the top of the column.
    std::vector<Quad> ups;
    for (const Quad& q : qs)
        if (q.face == 4) ups.push_back(q);
    // The texel at (0, 0) has a filled one above it and needs no up wall, so the run in row 0
    // starts at x = 1.
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].lo, Vector3(1, 1, 0));
    EXPECT_EQ(ups[0].hi, Vector3(3, 1, 1));
    EXPECT_EQ(ups[1].lo, Vector3(0, 3, 0));
}

TEST_F(BlockBuilderTex, TextureCoordinatesFollowTexelsAndWallsShowTheBorderTexel) {
    // One texel at (1, 2) of a 4 x 4 pattern, border texel (3, 0), pivot (1, 0, 0).
    _BlockBuilder::SetPivot(Vector3(1, 0, 0));
    auto qs = Quads(Layer({"....", ".#..", "....", "...."}, 0, 3, 0));
    ASSERT_EQ(qs.size(), 6u);
    EXPECT_EQ(qs[0].lo, Vector3(0, 2, 1)) << "positions move by the pivot";
    // Texel (1, 2) of 4 x 4 covers u 1/4 to 2/4 and v 2/4 to 3/4. Corner 0 of the forward face is
    // at low x and that of the back face at high x, so the back list is the front one reversed and
    // both sides show the same texel at the same x.
    const std::array<Vector2, 4> front = {Vector2(0.25f, 0.5f), Vector2(0.25f, 0.75f), Vector2(0.5f, 0.75f),
                                          Vector2(0.5f, 0.5f)};
    const std::array<Vector2, 4> back = {front[3], front[2], front[1], front[0]};
    EXPECT_EQ(qs[0].uv, front) << "texture coordinates do not";
    EXPECT_EQ(qs[1].uv, back);
    // Border texel (3, 0) covers u 3/4 to 1 and v 0 to 1/4, whatever the length or direction of
    // the wall.
    const std::array<Vector2, 4> border = {Vector2(1.0f, 0), Vector2(1.0f, 0.25f), Vector2(0.75f, 0.25f),
                                           Vector2(0.75f, 0)};
    for (size_t i = 2; i < 6; ++i) EXPECT_EQ(qs[i].uv, border) << "wall " << i;

    // An empty pattern emits nothing but still sets the border square.
    auto none = Layer({"..", ".."}, 0, 1, 1);
    EXPECT_EQ(none->vertexCount(), 0);
    // Index 3 is the low corner of the square: texel (1, 1) of 2 x 2 starts at 1/2 on both axes.
    EXPECT_EQ(_BlockBuilder::m_WeaponBorderUV[3], Vector2(0.5f, 0.5f));
}

TEST_F(BlockBuilderTex, VertexOffsetGrowsEveryQuadWithinItsPlane) {
    EngineSettings::BuildWeaponWithVerticesOffset = true;
    const float o = EngineSettings::BuildWeaponVerticesOffset;
    auto qs = Quads(Layer({"#"}, 0));
    ASSERT_EQ(qs.size(), 6u);
    EXPECT_NEAR(qs[0].lo.x, -o, 1e-6f);
    EXPECT_NEAR(qs[0].hi.y, 1 + o, 1e-6f);
    EXPECT_FLOAT_EQ(qs[0].lo.z, 1) << "the front stays in its plane";
    // A single texel has both side walls in one column, and the right one is emitted before the
    // left. In the 3 x 2 rectangle the left wall comes first because its column does.
    const Quad& right = qs[4];
    ASSERT_EQ(right.face, 2);
    EXPECT_FLOAT_EQ(right.lo.x, 1);
    EXPECT_NEAR(right.lo.z, -o, 1e-6f);
    EXPECT_NEAR(right.hi.z, 1 + o, 1e-6f);
    EXPECT_NEAR(right.lo.y, -o, 1e-6f);
}

TEST_F(BlockBuilderTex, BoxLinesShowTheRowInFrontAndBlackWalls) {
    _BlockBuilder::SetTexCoord(0, 64, 8);
    _BlockBuilder::SetPivot(Vector3(2, 0, 0));
    // Length 8 and depth 3 from (16, 2, -1), less the pivot's 2 on x: x 14 to 22, y 2 to 3, z -1
    // to 2.
    auto qs = Quads(Emit([] { _BlockBuilder::BuildLine(Vector3(16, 2, -1), 8, 3); }));
    ASSERT_EQ(qs.size(), 6u);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(qs[static_cast<size_t>(f)].face, f);
    EXPECT_EQ(qs[0].lo, Vector3(14, 2, 2));
    EXPECT_EQ(qs[1].lo, Vector3(14, 2, -1));
    EXPECT_EQ(qs[1].hi, Vector3(22, 3, -1));
    // Taken from the position before the pivot is subtracted: u 16/64 to 24/64, v 2/8 to 3/8.
    const std::array<Vector2, 4> front = {Vector2(0.25f, 0.25f), Vector2(0.25f, 0.375f),
                                          Vector2(0.375f, 0.375f), Vector2(0.375f, 0.25f)};
    EXPECT_EQ(qs[0].uv, front);
    EXPECT_EQ(qs[0].color, Color::white());
    EXPECT_EQ(qs[1].uv[0], front[3]) << "the back shows the row mirrored";
    for (size_t i = 2; i < 6; ++i) {
        EXPECT_EQ(qs[i].color, Color(0, 0, 0, 1));
        for (const Vector2& uv : qs[i].uv) EXPECT_EQ(uv, Vector2(0, 0));
    }
}

TEST_F(BlockBuilderTex, TexturedBoxFaceCountsTexelRowsFromTheTop) {
    _BlockBuilder::SetTexCoord(2, 64, 64);
    MeshPtr m = Emit([] {
        _BlockBuilder::BuildFaceBlockTex(0, Vector3(0, 0, 0), Color::white(), 1, 1, 1, 16, 0, 16, 16, false);
        _BlockBuilder::BuildFaceBlockTex(0, Vector3(0, 0, 0), Color::white(), 1, 1, 1, 16, 0, 16, 16, true);
    });
    auto qs = Quads(m);
    ASSERT_EQ(qs.size(), 2u);
    // The rectangle starts at texel column 16, row 0, and is 16 x 16 of 64: u 16/64 to 32/64. Row
    // 0 is the top one, so v runs from 1 down to 1 - 16/64 = 0.75.
    const std::array<Vector2, 4> plain = {Vector2(0.5f, 0.75f), Vector2(0.5f, 1), Vector2(0.25f, 1),
                                          Vector2(0.25f, 0.75f)};
    // The last argument turns the texture by a quarter: each corner takes the coordinate of the
    // next one, and corner 3 that of corner 0.
    const std::array<Vector2, 4> turned = {plain[1], plain[2], plain[3], plain[0]};
    EXPECT_EQ(qs[0].uv, plain);
    EXPECT_EQ(qs[1].uv, turned);
    EXPECT_EQ(m->GetTriangles(2).size(), 12u) << "textured faces go to sub-mesh matidx";
    // The texture index and size are static and outlive the test, so they are set back to zero.
    _BlockBuilder::SetTexCoord(0, 0, 0);
}

TEST_F(BlockBuilderTex, TextureBuildFillsThreeLayers) {
    auto tex = engine::Texture2D::Create(2, 1);
    auto mask = engine::Texture2D::Create(2, 1);
    // Opposite pixels are set in the two textures, so each column of the grid shows which texture
    // filled it.
    tex->SetPixel(0, 0, Color(1, 1, 1, 1));
    mask->SetPixel(1, 0, Color(1, 0, 0, 0.5f));
    _BlockBuilder::BeginTexBuild(*tex, *mask);
    EXPECT_EQ(_BlockBuilder::width, 2);
    EXPECT_EQ(_BlockBuilder::height, 1);
    EXPECT_EQ(_BlockBuilder::depth, 3);
    struct Case {
        int x, z;
        bool filled;
    };
    // The texture fills the middle layer and the mask both outer ones; the mask's half alpha is
    // enough to count as filled. IsFaceVisibleTex returns true for a filled cell, not for an open
    // face.
    const Case cases[] = {{0, 0, false}, {0, 1, true},  {0, 2, false},
                          {1, 0, true},  {1, 1, false}, {1, 2, true}};
    for (const Case& c : cases)
        EXPECT_EQ(_BlockBuilder::IsFaceVisibleTex(c.x, 0, c.z), c.filled) << c.x << "," << c.z;
    _BlockBuilder::SetTexCoord(0, 0, 0);
    _BlockBuilder::depth = 0;
}

}  // namespace
