// What the chunk mesher emits: face corners and vertex contents, merging into rectangles, corner
// occlusion and the diagonal it picks, faces on the world's edge and towards glass or missing
// chunks, agreement with the one-block emitter, the one-block path, and the largest chunk mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/math/Random.h"
#include "tests/world/ChunkMeshFixture.h"

using namespace chunkmesh;
using engine::Vector4;

namespace {

constexpr float kThird = 1.0f / 3.0f;
constexpr float kTwoThirds = 2.0f / 3.0f;

// Corner k of a face of w x h cells, offset from its first cell's corner, as the layout of every
// merged face reads.
Vector3 Corner(int face, int k, float w, float h) {
    const Vector3 table[6][4] = {
        {{0, 0, 1}, {0, h, 1}, {w, h, 1}, {w, 0, 1}}, {{w, 0, 0}, {w, h, 0}, {0, h, 0}, {0, 0, 0}},
        {{1, 0, w}, {1, h, w}, {1, h, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, h, 0}, {0, h, w}, {0, 0, w}},
        {{w, 1, 0}, {w, 1, h}, {0, 1, h}, {0, 1, 0}}, {{0, 0, 0}, {0, 0, h}, {w, 0, h}, {w, 0, 0}},
    };
    return table[face][k];
}

// The first cell of a quad: its smallest corner, less the one-unit offset of positive faces.
Vector3 FirstCell(const Quad& q) {
    Vector3 m = q.min();
    if (q.face == 0) m.z -= 1;
    if (q.face == 2) m.x -= 1;
    if (q.face == 4) m.y -= 1;
    return m;
}

void ExpectLayout(const Quad& q, const Vector3& firstCell, int w, int h) {
    ASSERT_GE(q.face, 0);
    EXPECT_EQ(q.w(), w);
    EXPECT_EQ(q.h(), h);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(q.p[k], firstCell + Corner(q.face, k, static_cast<float>(w), static_cast<float>(h)))
            << "face " << q.face << " corner " << k;
}

// The quad of that face whose first cell is `cell`; none when there is none.
const Quad* FaceAt(const std::vector<Quad>& quads, int face, const Vector3& cell) {
    for (const Quad& q : quads)
        if (q.face == face && FirstCell(q) == cell) return &q;
    return nullptr;
}

// Whether any quad of that face covers the cell's side.
bool Covered(const std::vector<Quad>& quads, int face, const Vector3& cell) {
    for (const Quad& q : quads) {
        if (q.face != face) continue;
        Vector3 lo = FirstCell(q), e = q.extent();
        auto in = [](float v, float a, float ext) { return v >= a && v < a + std::max(ext, 1.0f); };
        if (in(cell.x, lo.x, e.x) && in(cell.y, lo.y, e.y) && in(cell.z, lo.z, e.z)) return true;
    }
    return false;
}

std::array<float, 4> Occlusion(const Quad& q, const Color& base) {
    return {q.color[0].r / base.r, q.color[1].r / base.r, q.color[2].r / base.r, q.color[3].r / base.r};
}

}  // namespace

TEST_F(ChunkMeshTest, OneBlockGivesSixLitUnitFacesWithItsColour) {
    NewWorld();
    const Color c(0.5f, 0.25f, 0.75f, 0.4f);
    const Vector3 cell(10, 3, 12);  // chunk (1, 0, 1), local (2, 3, 4)
    VoxelMap::SetBlock(10, 3, 12, c, 7);
    VoxelMap::Render(1, 0, 1);

    auto quads = AllQuads();
    ASSERT_EQ(quads.size(), 6u);
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        const Quad* q = FaceAt(quads, f, cell);
        ASSERT_TRUE(q);
        ExpectLayout(*q, cell, 1, 1);
        const auto& uv = VoxelAtlas::GetUV_NewVoxel(f, 7, 1, 1);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(q->normal[k], _BlockBuilder::directions[static_cast<size_t>(f)]);
            EXPECT_EQ(q->tangent[k], Vector4(0, 0, 1, 1));
            EXPECT_EQ(q->uv[k], uv[static_cast<size_t>(k)]);
            EXPECT_EQ(q->color[k], Color(0.5f, 0.25f, 0.75f, 1)) << "occlusion 1, alpha dropped";
        }
        EXPECT_FALSE(q->splitP1P3) << "equal sums keep the P0-P2 split";
    }
}

TEST_F(ChunkMeshTest, EqualFacesMergeIntoRectanglesWithinAChunk) {
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    struct Case {
        const char* name;
        void (*build)(const Color&, const Color&);
        std::array<int, 6> perFace;  // quads per face
        int w, h;                    // of the up face when there is one
    } cases[] = {
        {"8 x 8 floor",
         [](const Color& a, const Color&) { Fill(0, 2, 0, 7, 2, 7, a); },
         {1, 1, 1, 1, 1, 1},
         8,
         8},
        {"checkerboard floor",
         [](const Color& a, const Color& b) {
             for (int x = 0; x < 8; ++x)
                 for (int z = 0; z < 8; ++z) VoxelMap::SetBlock(x, 2, z, (x + z) % 2 ? a : b, 1);
         },
         {8, 8, 8, 8, 64, 64},
         1,
         1},
        {"two types",
         [](const Color& a, const Color&) {
             Fill(0, 2, 0, 3, 2, 7, a, 1);
             Fill(4, 2, 0, 7, 2, 7, a, 2);
         },
         {2, 2, 1, 1, 2, 2},
         4,
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        c.build(red, blue);
        VoxelMap::Render(0, 0, 0);
        auto quads = AllQuads();
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(OfFace(quads, f).size(), static_cast<size_t>(c.perFace[f])) << "face " << f;
        const Quad* up = FaceAt(quads, 4, Vector3(0, 2, 0));
        ASSERT_TRUE(up);
        ExpectLayout(*up, Vector3(0, 2, 0), c.w, c.h);
        const auto& uv = VoxelAtlas::GetUV_NewVoxel(4, 1, c.w, c.h);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(up->uv[k], uv[static_cast<size_t>(k)]) << "atlas rectangle of the size";
    }

    // The side of the plain floor is one 8 x 1 rectangle on every side.
    NewWorld();
    Fill(0, 2, 0, 7, 2, 7, red);
    VoxelMap::Render(0, 0, 0);
    auto quads = AllQuads();
    for (int f = 0; f < 4; ++f) {
        auto side = OfFace(quads, f);
        ASSERT_EQ(side.size(), 1u);
        EXPECT_EQ(side[0].w(), 8);
        EXPECT_EQ(side[0].h(), 1);
    }
    const Quad* down = FaceAt(quads, 5, Vector3(0, 2, 0));
    ASSERT_TRUE(down);
    ExpectLayout(*down, Vector3(0, 2, 0), 8, 8);
}

TEST_F(ChunkMeshTest, CornerOcclusionAndTheDiagonalFollowTheCellsInFront) {
    // The up face of a block at (3, 3, 3); its corners P0 (+x, -z), P1 (+x, +z), P2 (-x, +z),
    // P3 (-x, -z) read the cells of the layer y = 4.
    struct Case {
        const char* name;
        std::vector<Vector3> above;
        int aboveType;
        std::array<float, 4> ao;
        bool splitP1P3;
    } cases[] = {
        {"open", {}, 1, {1, 1, 1, 1}, false},
        {"one edge cell", {{4, 4, 3}}, 1, {kTwoThirds, kTwoThirds, 1, 1}, false},
        {"both edge cells, diagonal empty", {{4, 4, 3}, {3, 4, 2}}, 1, {0, kTwoThirds, 1, kTwoThirds}, true},
        {"both edge cells and the diagonal",
         {{4, 4, 3}, {3, 4, 2}, {4, 4, 2}},
         1,
         {0, kTwoThirds, 1, kTwoThirds},
         true},
        {"one edge cell and the diagonal", {{4, 4, 3}, {4, 4, 2}}, 1, {kThird, kTwoThirds, 1, 1}, true},
        {"the diagonal alone", {{4, 4, 2}}, 1, {kTwoThirds, 1, 1, 1}, true},
        {"the opposite corner", {{2, 4, 3}, {3, 4, 4}}, 1, {1, kTwoThirds, 0, kTwoThirds}, true},
        {"static glass does not occlude",
         {{4, 4, 3}, {3, 4, 2}},
         VoxelAtlas::FlagGlassStatic,
         {1, 1, 1, 1},
         false},
        {"dynamic glass does not occlude",
         {{4, 4, 3}, {4, 4, 2}},
         VoxelAtlas::FlagGlassDynamic,
         {1, 1, 1, 1},
         false},
    };
    const Color grey(0.6f, 0.6f, 0.6f, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        VoxelMap::SetBlock(3, 3, 3, grey, 5);
        for (const Vector3& p : c.above) VoxelMap::SetBlock(p.x, p.y, p.z, kWhite, c.aboveType);
        VoxelMap::Render(0, 0, 0);
        auto quads = AllQuads();
        const Quad* up = FaceAt(quads, 4, Vector3(3, 3, 3));
        ASSERT_TRUE(up);
        ExpectLayout(*up, Vector3(3, 3, 3), 1, 1);
        auto ao = Occlusion(*up, grey);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(ao[k], c.ao[k], 1e-6f) << "corner " << k;
        EXPECT_EQ(up->splitP1P3, c.splitP1P3);
    }
}

TEST_F(ChunkMeshTest, FacesShowTowardsTheWorldsEdgeGlassAndMissingChunks) {
    struct Case {
        const char* name;
        Vector3 block;
        int face;
        Vector3 neighbour;
        int neighbourType;  // 0: leave the cell alone
        bool shown;
    } cases[] = {
        {"world's edge, left", {0, 5, 5}, 3, {}, 0, true},
        {"world's edge, right", {15, 5, 5}, 2, {}, 0, true},
        {"world's edge, down", {5, 0, 5}, 5, {}, 0, true},
        {"towards a chunk never made", {7, 5, 5}, 2, {}, 0, true},
        {"towards air of a made chunk", {7, 5, 5}, 2, {9, 5, 5}, 3, true},
        {"towards static glass", {3, 3, 3}, 2, {4, 3, 3}, VoxelAtlas::FlagGlassStatic, true},
        {"towards dynamic glass", {3, 3, 3}, 4, {3, 4, 3}, VoxelAtlas::FlagGlassDynamic, true},
        {"towards a block", {3, 3, 3}, 2, {4, 3, 3}, 9, false},
        {"towards a block across the chunk border", {7, 5, 5}, 2, {8, 5, 5}, 9, false},
        {"towards a block across the chunk border, down", {5, 8, 5}, 5, {5, 7, 5}, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        VoxelMap::SetBlock(c.block.x, c.block.y, c.block.z, kWhite, 1);
        if (c.neighbourType)
            VoxelMap::SetBlock(c.neighbour.x, c.neighbour.y, c.neighbour.z, kWhite, c.neighbourType);
        RenderEverything();
        auto quads = AllQuads();
        EXPECT_EQ(Covered(quads, c.face, c.block), c.shown);
        if (c.neighbourType == VoxelAtlas::FlagGlassStatic ||
            c.neighbourType == VoxelAtlas::FlagGlassDynamic) {
            EXPECT_EQ(quads.size(), 6u) << "glass cells get no chunk faces";
        }
    }
}

TEST_F(ChunkMeshTest, ShadedCellsDoNotMergeWithLitOnes) {
    // A floor with a wall standing on its far row: the row at the foot of the wall is darker along
    // the wall and breaks into its own rectangles, whose ends differ again at the world's edge and
    // at the missing chunk beyond x = 7.
    NewWorld();
    Fill(0, 0, 0, 7, 0, 7, kWhite);
    Fill(0, 1, 7, 7, 1, 7, kWhite);
    VoxelMap::Render(0, 0, 0);
    auto floor = OfFace(AllQuads(), 4);
    std::vector<Quad> atFloor;
    for (const Quad& q : floor)
        if (q.p[0].y == 1) atFloor.push_back(q);
    ASSERT_EQ(atFloor.size(), 4u);

    struct Case {
        Vector3 first;
        int w, h;
        std::array<float, 4> ao;
    } cases[] = {
        {{0, 0, 0}, 8, 6, {1, 1, 1, 1}},
        {{0, 0, 6}, 1, 1, {1, kThird, kTwoThirds, 1}},
        {{1, 0, 6}, 6, 1, {1, kThird, kThird, 1}},
        {{7, 0, 6}, 1, 1, {1, kTwoThirds, kThird, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first cell x " << c.first.x << " z " << c.first.z);
        const Quad* q = FaceAt(atFloor, 4, c.first);
        ASSERT_TRUE(q);
        ExpectLayout(*q, c.first, c.w, c.h);
        auto ao = Occlusion(*q, kWhite);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(ao[k], c.ao[k], 1e-6f) << "corner " << k;
    }
}

TEST_F(ChunkMeshTest, AWallLongerThanAChunkGivesOneRectanglePerChunk) {
    NewWorld();
    Fill(0, 0, 5, 15, 3, 5, kWhite);
    RenderEverything();
    auto quads = AllQuads();
    for (int f : {0, 1}) {
        auto side = OfFace(quads, f);
        ASSERT_EQ(side.size(), 2u) << "face " << f;
        for (const Quad& q : side) {
            EXPECT_EQ(q.w(), 8);
            EXPECT_EQ(q.h(), 4);
        }
        EXPECT_NE(FirstCell(side[0]).x, FirstCell(side[1]).x);
    }
}

TEST_F(ChunkMeshTest, MergedSweepShadesLikeTheOneBlockEmitter) {
    // Cells of different colours never merge, so the merged sweep must give exactly the faces and
    // corner colours of the one-block emitter, which reads the world for itself, across chunk
    // borders included.
    NewWorld();
    engine::Random rng(20261227);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            for (int z = 0; z < 16; ++z)
                if (rng.NextRange(0.0f, 1.0f) < 0.45f)
                    VoxelMap::SetBlock(x, y, z, Color((x + 1) / 17.0f, (y + 1) / 17.0f, (z + 1) / 17.0f, 1),
                                       rng.NextRange(1, 21));

    using Key = std::tuple<int, std::array<float, 12>, std::array<float, 12>, bool>;
    auto keys = [] {
        std::vector<Key> out;
        for (const Quad& q : AllQuads()) {
            std::array<float, 12> p{}, c{};
            for (size_t k = 0; k < 4; ++k) {
                p[k * 3] = q.p[k].x, p[k * 3 + 1] = q.p[k].y, p[k * 3 + 2] = q.p[k].z;
                c[k * 3] = q.color[k].r, c[k * 3 + 1] = q.color[k].g, c[k * 3 + 2] = q.color[k].b;
            }
            out.emplace_back(q.face, p, c, q.splitP1P3);
        }
        std::sort(out.begin(), out.end());
        return out;
    };

    VoxelMap::MeshOptimization = true;
    RenderEverything();
    auto merged = keys();
    for (int x = 0; x < 2; ++x)
        for (int z = 0; z < 2; ++z) VoxelMap::ClearChunksMeshes(x, z);
    VoxelMap::MeshOptimization = false;
    RenderEverything();
    auto blocks = keys();
    VoxelMap::MeshOptimization = true;

    ASSERT_GT(merged.size(), 1000u);
    EXPECT_EQ(merged.size(), blocks.size());
    EXPECT_TRUE(merged == blocks);
}

TEST_F(ChunkMeshTest, WithoutMeshOptimizationEveryFaceIsOneBlock) {
    UseMode(EngineMode::Classic);
    NewWorld();
    Fill(0, 2, 0, 7, 2, 7, kWhite, 3);
    VoxelMap::Render(0, 0, 0);
    auto quads = AllQuads();
    EXPECT_EQ(quads.size(), 64u + 64u + 4u * 8u);
    const Quad* up = FaceAt(quads, 4, Vector3(5, 2, 5));
    ASSERT_TRUE(up);
    ExpectLayout(*up, Vector3(5, 2, 5), 1, 1);
    const auto& uv = VoxelAtlas::GetUV(3, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(up->uv[k], uv[static_cast<size_t>(k)]) << "the plain atlas tile";
}

TEST_F(ChunkMeshTest, TheBusiestSixteenBlockChunk) {
    // Every second cell filled in three dimensions shows every face of every block: 12,288 faces,
    // 49,152 vertices in one mesh.
    UseMode(EngineMode::Battleroyale);
    NewWorld();
    ASSERT_EQ(VoxelMap::CHUNK_SIZE_X, 16);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            for (int z = 0; z < 16; ++z)
                if ((x + y + z) % 2 == 0) VoxelMap::SetBlock(x, y, z, kWhite, 1);
    VoxelMap::Render(0, 0, 0);
    CChunk* chunk = VoxelMap::chunks->Get(0, 0, 0);
    ASSERT_TRUE(chunk && chunk->mf && chunk->mf->sharedMesh);
    const engine::Mesh& m = *chunk->mf->sharedMesh;
    EXPECT_EQ(m.vertexCount(), 49152);
    const auto& idx = m.GetTriangles(0);
    EXPECT_EQ(idx.size(), 12288u * 6);
    EXPECT_EQ(*std::max_element(idx.begin(), idx.end()), 49151);
}
