// The block emitters: the face and occlusion tables checked against the geometry of the unit cube,
// corner occlusion, the diagonal choice, merged and glass faces, the one-block path sampling a real
// world, free blocks against the texture-build grid, and boxes with their pivot and texture quirk.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/EngineSettings.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

using engine::Vector3Int;
using engine::Vector4;

namespace {

using Mesh = std::shared_ptr<engine::Mesh>;
const Color kBrick{0.9f, 0.6f, 0.3f, 0.4f};

template <typename F>
Mesh Emit(F&& emit) {
    _MeshBuilder::mesh.reset();
    _MeshBuilder::Create();
    emit();
    return _MeshBuilder::ToMesh();
}

// What every emitter owes: whole quads, one of each stream per vertex, the fixed tangent, and
// indices that refer to the quad that follows them.
void ExpectQuadRules(const Mesh& m) {
    ASSERT_TRUE(m);
    const size_t n = m->vertices().size();
    EXPECT_EQ(n % 4, 0u);
    EXPECT_EQ(m->normals().size(), n);
    EXPECT_EQ(m->uv().size(), n);
    EXPECT_EQ(m->colors().size(), n);
    ASSERT_EQ(m->tangents().size(), n);
    for (const Vector4& t : m->tangents()) EXPECT_EQ(t, Vector4(0, 0, 1, 1));
    for (int s = 0; s < m->subMeshCount(); ++s) {
        const auto& tri = m->GetTriangles(s);
        ASSERT_EQ(tri.size() % 6, 0u);
        for (size_t i = 0; i < tri.size(); i += 6) {
            int base =
                *std::min_element(tri.begin() + static_cast<long>(i), tri.begin() + static_cast<long>(i + 6));
            EXPECT_EQ(base % 4, 0);
            for (size_t k = i; k < i + 6; ++k) EXPECT_LT(tri[k] - base, 4);
        }
    }
}

Vector3 Cross(Vector3 a, Vector3 b) {
    return Vector3::Cross(a, b);
}

// Index of the axis a face direction lies on.
int AxisOf(Vector3 d) {
    return d.x != 0 ? 0 : (d.y != 0 ? 1 : 2);
}

// The quad (0-based) of a mesh whose normal is that face's direction; -1 when none.
int QuadFacing(const Mesh& m, int face) {
    for (size_t q = 0; q * 4 < m->normals().size(); ++q)
        if (m->normals()[q * 4] == _BlockBuilder::directions[static_cast<size_t>(face)])
            return static_cast<int>(q);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Tables

TEST(BlockBuilderTables, FacesAreOutwardUnitFacesWithUprightTextures) {
    const Vector3 expectedDirection[6] = {{0, 0, 1},  {0, 0, -1}, {1, 0, 0},
                                          {-1, 0, 0}, {0, 1, 0},  {0, -1, 0}};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        const size_t fi = static_cast<size_t>(f);
        const Vector3 d = _BlockBuilder::directions[fi];
        EXPECT_EQ(d, expectedDirection[f]);
        const auto& q = _BlockBuilder::vertices[fi];
        const int axis = AxisOf(d);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(_BlockBuilder::normals[fi][k], d);
            for (int i = 0; i < 3; ++i) EXPECT_TRUE(q[k][i] == 0 || q[k][i] == 1);
            // On the cell's side that the face looks out of.
            EXPECT_EQ(q[k][axis], d[axis] > 0 ? 1.0f : 0.0f);
            for (size_t j = 0; j < k; ++j) EXPECT_NE(q[j], q[k]);
        }
        // Corners 0..3 go bottom-right, top-right, top-left, bottom-left seen from outside: u grows
        // from corner 3 to 0, v from 0 to 1, and (right x up) looks into the face.
        EXPECT_EQ(Cross(q[0] - q[3], q[1] - q[0]), -1.0f * d);
        EXPECT_EQ(_BlockBuilder::FullUV[0] - _BlockBuilder::FullUV[3], Vector2(1, 0));
        EXPECT_EQ(_BlockBuilder::FullUV[1] - _BlockBuilder::FullUV[0], Vector2(0, 1));

        // Both splits face outward, as the mesh itself computes from the triangles.
        for (bool flipped : {false, true}) {
            Mesh m = Emit([&] {
                flipped ? _MeshBuilder::AddFaceIndices_flipped(0) : _MeshBuilder::AddFaceIndices(0);
                _MeshBuilder::AddVertices(q, Vector3(0, 0, 0));
            });
            m->RecalculateNormals();
            for (const Vector3& n : m->normals()) EXPECT_EQ(n, d) << (flipped ? "flipped" : "plain");
        }
    }
}

TEST(BlockBuilderTables, OcclusionCellsAreTheThreeFrontCellsAtEachCorner) {
    for (size_t f = 0; f < 6; ++f) {
        const Vector3 d = _BlockBuilder::directions[f];
        const int axis = AxisOf(d);
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "face " << f << " corner " << k);
            const Vector3 corner = _BlockBuilder::vertices[f][k];
            int inPlaneChanges[3];
            for (size_t j = 0; j < 3; ++j) {
                const Vector3 o = _BlockBuilder::ao[f][k * 3 + j];
                EXPECT_EQ(o[axis], d[axis]);  // the layer in front of the face
                int changes = 0;
                for (int i = 0; i < 3; ++i) {
                    // A cell [o, o + 1] touches the corner point on every axis.
                    EXPECT_TRUE(o[i] == corner[i] - 1 || o[i] == corner[i]) << "axis " << i;
                    if (i != axis && o[i] != 0) ++changes;
                }
                inPlaneChanges[j] = changes;
            }
            // Side, diagonal, side: the middle cell is off both in-plane axes, the sides one each and
            // not the same one.
            EXPECT_EQ(inPlaneChanges[0], 1);
            EXPECT_EQ(inPlaneChanges[1], 2);
            EXPECT_EQ(inPlaneChanges[2], 1);
            EXPECT_NE(_BlockBuilder::ao[f][k * 3], _BlockBuilder::ao[f][k * 3 + 2]);
        }
    }
}

TEST(BlockBuilderTables, CornerOcclusion) {
    struct Case {
        int side1, side2, corner;
        float expected;
    } cases[] = {
        {0, 0, 0, 1.0f},     {0, 0, 1, 2.0f / 3},  // only the diagonal
        {1, 0, 0, 2.0f / 3}, {0, 1, 0, 2.0f / 3}, {1, 0, 1, 1.0f / 3},
        {0, 1, 1, 1.0f / 3}, {1, 1, 0, 0.0f},  // both sides, diagonal empty
        {1, 1, 1, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(_BlockBuilder::VertexAO_NewVoxel(c.side1, c.side2, c.corner), c.expected)
            << c.side1 << c.side2 << c.corner;
}

// ---------------------------------------------------------------------------------------------
// Emitters that need no world

class BlockBuilderTest : public ::testing::Test {};

TEST_F(BlockBuilderTest, MergedFaceSpansItsCellsWithOcclusionColours) {
    const Vector3 at(2, 3, 4);
    // Extent of a 3 x 2 face from its first cell's corner: U along x on faces 0, 1, 4, 5 and along z
    // on 2, 3; V along y on faces 0 to 3 and along z on 4, 5.
    const Vector3 lo[6] = {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    const Vector3 hi[6] = {{3, 2, 1}, {3, 2, 0}, {1, 2, 3}, {0, 2, 3}, {3, 1, 2}, {3, 0, 2}};
    const std::array<float, 4> occ = {1, 2.0f / 3, 0, 1.0f / 3};
    const Vector4 occlusion(occ[0], occ[1], occ[2], occ[3]);
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        const size_t fi = static_cast<size_t>(f);
        Mesh unit =
            Emit([&] { _BlockBuilder::BuildFaceAO_NewVoxel(5, f, at, kBrick, Vector4(1, 1, 1, 1), 1, 1); });
        ExpectQuadRules(unit);
        ASSERT_EQ(unit->vertexCount(), 4);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(unit->vertices()[k], _BlockBuilder::vertices[fi][k] + at);

        Mesh wide = Emit([&] { _BlockBuilder::BuildFaceAO_NewVoxel(5, f, at, kBrick, occlusion, 3, 2); });
        ExpectQuadRules(wide);
        ASSERT_EQ(wide->vertexCount(), 4);
        const auto& uvs = VoxelAtlas::GetUV_NewVoxel(f, 5, 3, 2);
        for (size_t k = 0; k < 4; ++k) {
            const Vector3 unitCorner = _BlockBuilder::vertices[fi][k];
            Vector3 expected;
            for (int i = 0; i < 3; ++i) expected[i] = unitCorner[i] == 0 ? lo[f][i] : hi[f][i];
            EXPECT_EQ(wide->vertices()[k], expected + at) << "corner " << k;
            EXPECT_EQ(wide->normals()[k], _BlockBuilder::directions[fi]);
            EXPECT_EQ(wide->uv()[k], uvs[k]);
            const float o = occ[k];
            EXPECT_EQ(wide->colors()[k], Color(kBrick.r * o, kBrick.g * o, kBrick.b * o, 1))
                << "corner " << k;
        }
    }
}

TEST_F(BlockBuilderTest, TheBrighterDiagonalIsShared) {
    const std::vector<int> plain = {2, 1, 0, 3, 2, 0}, flipped = {3, 1, 0, 3, 2, 1};
    struct Case {
        Vector4 ao;
        bool flipped;
    } cases[] = {
        {{1, 0, 1, 0}, false},       {{0, 1, 0, 1}, true},         {{1, 1, 1, 1}, false},  // equal sums
        {{2.0f / 3, 1, 1, 1}, true}, {{1, 1.0f / 3, 1, 1}, false},
    };
    for (const auto& c : cases) {
        Mesh m = Emit([&] { _BlockBuilder::BuildFaceAO_NewVoxel(1, 4, Vector3(), kBrick, c.ao, 1, 1); });
        EXPECT_EQ(m->GetTriangles(0), c.flipped ? flipped : plain)
            << c.ao.x << " " << c.ao.y << " " << c.ao.z << " " << c.ao.w;
    }
}

TEST_F(BlockBuilderTest, BoxFaceTextureUsesIntegerQuotientsOfTheSize) {
    struct Case {
        int w, h;
        float u, v;
    } cases[] = {{1, 1, 1, 1}, {64, 64, 0, 0}, {0, 0, 0, 0}, {1, 64, 1, 0}, {2, 1, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        _BlockBuilder::SetTexCoord(3, c.w, c.h);
        Mesh m = Emit([] { _BlockBuilder::BuildFaceBlock(0, 4, Vector3(), kBrick, 1, 1, 1); });
        ASSERT_EQ(m->vertexCount(), 4);
        const Vector2 expected[4] = {{c.u, 0}, {c.u, c.v}, {0, c.v}, {0, 0}};
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(m->uv()[k], expected[k]);
        EXPECT_EQ(m->subMeshCount(), 1);  // the texture's sub-mesh is not the box's
    }
    // The terrain's water: one upward quad over 4096 x 4096 at height 0.
    _BlockBuilder::SetTexCoord(0, 1, 1);
    Mesh water = Emit([] { _BlockBuilder::BuildFaceBlock(0, 4, Vector3(), kBrick, 4096, 0, 4096); });
    EXPECT_EQ(water->bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(water->bounds().max(), Vector3(4096, 0, 4096));
}

TEST_F(BlockBuilderTest, BoxSpansFromPosLessPivotWithOneColour) {
    _BlockBuilder::SetTexCoord(0, 1, 1);
    _BlockBuilder::SetPivot(Vector3(0.5f, 0, 0.5f));
    Mesh m = Emit([] { _BlockBuilder::BuildBox(Vector3(0, 0, 0), 1, 2, 1, kBrick); });
    ExpectQuadRules(m);
    EXPECT_EQ(m->vertexCount(), 24);
    EXPECT_EQ(m->subMeshCount(), 1);
    EXPECT_EQ(m->GetTriangles(0).size(), 36u);
    EXPECT_EQ(m->bounds().min(), Vector3(-0.5f, 0, -0.5f));
    EXPECT_EQ(m->bounds().max(), Vector3(0.5f, 2, 0.5f));
    for (const Color& c : m->colors()) EXPECT_EQ(c, kBrick);  // alpha kept
    for (int f = 0; f < 6; ++f) EXPECT_EQ(QuadFacing(m, f), f);

    // Faces stay outward on a box that is not a cube, away from the origin.
    auto stored = m->normals();
    Mesh moved = Emit([] { _BlockBuilder::BuildBox(Vector3(7, -3, 2), 3, 0.5f, 5, kBrick); });
    EXPECT_EQ(moved->bounds().min(), Vector3(6.5f, -3, 1.5f));
    EXPECT_EQ(moved->bounds().max(), Vector3(9.5f, -2.5f, 6.5f));
    moved->RecalculateNormals();
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(moved->normals()[i], stored[i]) << "vertex " << i;
}

TEST_F(BlockBuilderTest, FreeBlockShowsFacesTowardsEmptyGridCells) {
    _BlockBuilder::SetPivot(Vector3(9, 9, 9));  // free blocks ignore it
    Mesh none = Emit([] { _BlockBuilder::BuildFree(7, Vector3(2, 0, 1), kBrick); });
    ExpectQuadRules(none);
    ASSERT_EQ(none->vertexCount(), 24);
    for (int f = 0; f < 6; ++f) {
        int q = QuadFacing(none, f);
        ASSERT_EQ(q, f);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(none->vertices()[static_cast<size_t>(q * 4) + k],
                      _BlockBuilder::vertices[static_cast<size_t>(f)][k] + Vector3(2, 0, 1));
    }
    for (const Color& c : none->colors()) EXPECT_EQ(c, kBrick);

    // A 4 x 4 x 3 grid, full.
    _BlockBuilder::array.emplace(4, 4, 3);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 3; ++z) _BlockBuilder::array->Set(x, y, z, true);
    _BlockBuilder::width = 4;
    _BlockBuilder::height = 4;
    _BlockBuilder::depth = 3;
    struct Case {
        const char* name;
        Vector3 pos;
        std::vector<int> faces;  // the faces emitted, in order
    } cases[] = {
        {"inside: all hidden", {1, 1, 1}, {}},
        {"low corner: negative cells are empty", {0, 0, 0}, {1, 3, 5}},
        {"high corner: cells past the size are empty", {3, 3, 2}, {0, 2, 4}},
    };
    auto emittedFaces = [](const Mesh& m) {
        std::vector<int> faces;
        for (size_t q = 0; q * 4 < m->normals().size(); ++q)
            for (int f = 0; f < 6; ++f)
                if (m->normals()[q * 4] == _BlockBuilder::directions[static_cast<size_t>(f)])
                    faces.push_back(f);
        return faces;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = Emit([&] { _BlockBuilder::BuildFree(7, c.pos, kBrick); });
        EXPECT_EQ(emittedFaces(m), c.faces);
    }

    // A texture size set after the grid was made reaches past it: those cells read as empty.
    _BlockBuilder::SetTexCoord(0, 64, 64);
    Mesh wide = Emit([] { _BlockBuilder::BuildFree(7, Vector3(3, 3, 1), kBrick); });
    EXPECT_EQ(emittedFaces(wide), (std::vector<int>{2, 4}));
}

TEST_F(BlockBuilderTest, FaceNumbersOutsideTheTablesEmitNothing) {
    for (int f : {-1, 6}) {
        Mesh m = Emit([f] {
            _BlockBuilder::BuildFaceBlock(0, f, Vector3(), kBrick, 1, 1, 1);
            _BlockBuilder::BuildFaceAO_NewVoxel(1, f, Vector3(), kBrick, Vector4(1, 1, 1, 1), 1, 1);
            _BlockBuilder::BuildFaceGlass_NewVoxel(34, f, Vector3(), kBrick, 1, 1, 0);
        });
        EXPECT_EQ(m->vertexCount(), 0);
        EXPECT_TRUE(m->GetTriangles(0).empty());
    }
}

// ---------------------------------------------------------------------------------------------
// Emitters that read the world

class BlockBuilderWorldTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::UseVoxelMode();
        testsupport::NewVoxelWorld();  // 16 blocks a side, 8-block chunks
    }
    static void Put(int x, int y, int z, int type = 1) {
        ASSERT_TRUE(VoxelMap::SetBlock(x, y, z, kBrick, type));
    }
};

TEST_F(BlockBuilderWorldTest, NeighbourTestsByCategoryAndByAnyBlock) {
    Put(1, 1, 1, 1);
    Put(2, 1, 1, VoxelAtlas::FlagGlassStatic);
    struct Case {
        Vector3 pos;
        BlockCategory category;
        int near;
        bool any;
    } cases[] = {
        {{1, 1, 1}, BlockCategory::Standard, 1, true},
        {{1, 1, 1}, BlockCategory::GlassStatic, 0, true},
        {{2, 1, 1}, BlockCategory::GlassStatic, 1, true},
        {{2, 1, 1}, BlockCategory::Standard, 0, true},
        {{3, 1, 1}, BlockCategory::Air, 1, false},           // air of an existing chunk
        {{12, 12, 12}, BlockCategory::Air, 0, false},        // chunk never made
        {{-1, 1, 1}, BlockCategory::Air, 0, false},          // outside
        {{16, 1, 1}, BlockCategory::Standard, 0, false},     // one past the edge
        {{-0.5f, 1, 1}, BlockCategory::Standard, 0, false},  // outside, though it truncates to 0
        {{1.7f, 1.2f, 1.9f}, BlockCategory::Standard, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y << "," << c.pos.z);
        EXPECT_EQ(_BlockBuilder::IsNearBlockFaceVisible_NewVoxel(c.pos, c.category), c.near);
        EXPECT_EQ(_BlockBuilder::IsFaceVisible(c.pos), c.any);
    }
}

TEST_F(BlockBuilderWorldTest, OneBlockShowsItsOpenFacesWithSampledOcclusion) {
    const float third = 1.0f / 3;
    struct Case {
        const char* name;
        Vector3Int block;
        std::vector<Vector3Int> others;  // relative to the block
        int otherType;
        int faces;
        int face;  // one face to look at closely
        std::array<float, 4> ao;
        bool flipped;
    } cases[] = {
        {"alone", {5, 5, 5}, {}, 1, 6, 4, {1, 1, 1, 1}, false},
        {"on the world's corner, lit as if the outside were empty",
         {0, 0, 0},
         {},
         1,
         6,
         3,
         {1, 1, 1, 1},
         false},
        {"on the far corner", {15, 15, 15}, {}, 1, 6, 0, {1, 1, 1, 1}, false},
        // (0, 1, 1) is in front of the forward face, at its corners 1 and 2.
        {"neighbour above hides the top",
         {5, 5, 5},
         {{0, 1, 0}, {0, 1, 1}},
         1,
         5,
         0,
         {1, 2 * third, 2 * third, 1},
         false},
        // Any block hides and occludes on this path: (1, 1, 0) is over the up face's corners 0 and 1.
        {"glass hides and occludes",
         {5, 5, 5},
         {{1, 0, 0}, {1, 1, 0}},
         VoxelAtlas::FlagGlassDynamic,
         5,
         4,
         {2 * third, 2 * third, 1, 1},
         false},
        // Up face corner 3 is at (-x, -z): its sides are (-1, 1, 0) and (0, 1, -1).
        {"both sides of a corner, diagonal empty",
         {5, 5, 5},
         {{-1, 1, 0}, {0, 1, -1}},
         1,
         6,
         4,
         {2 * third, 1, 2 * third, 0},
         false},
        {"only the diagonal", {5, 5, 5}, {{1, 1, -1}}, 1, 6, 4, {2 * third, 1, 1, 1}, true},
    };
    const Vector3 local(1, 2, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoxelMap::Clear();
        VoxelMap::Create(1, 1, 1, "Map", Vector3Int(0, 0, 0));
        Put(c.block.x, c.block.y, c.block.z, 9);
        for (const auto& o : c.others) Put(c.block.x + o.x, c.block.y + o.y, c.block.z + o.z, c.otherType);
        const Vector3 world(static_cast<float>(c.block.x), static_cast<float>(c.block.y),
                            static_cast<float>(c.block.z));
        Mesh m = Emit([&] { _BlockBuilder::Build(9, local, world, kBrick); });
        ExpectQuadRules(m);
        EXPECT_EQ(m->vertexCount(), 4 * c.faces);

        const int q = QuadFacing(m, c.face);
        ASSERT_GE(q, 0);
        const size_t base = static_cast<size_t>(q) * 4;
        const auto& uvs = VoxelAtlas::GetUV_NewVoxel(c.face, 9, 1, 1);  // merged-face mode: tiled atlas
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(m->vertices()[base + k],
                      _BlockBuilder::vertices[static_cast<size_t>(c.face)][k] + local);
            const float a = c.ao[k];
            EXPECT_EQ(m->colors()[base + k], Color(kBrick.r * a, kBrick.g * a, kBrick.b * a, 1))
                << "corner " << k;
            EXPECT_EQ(m->uv()[base + k], uvs[k]);
        }
        std::vector<int> tri(m->GetTriangles(0).begin() + static_cast<long>(q) * 6,
                             m->GetTriangles(0).begin() + static_cast<long>(q) * 6 + 6);
        for (int& i : tri) i -= static_cast<int>(base);
        EXPECT_EQ(tri,
                  c.flipped ? (std::vector<int>{3, 1, 0, 3, 2, 1}) : (std::vector<int>{2, 1, 0, 3, 2, 0}));
    }

    // Without merged faces the plain atlas is used.
    EngineSettings::ApplyEngineMode(EngineMode::Classic);
    VoxelMap::Clear();
    VoxelMap::Create(1, 1, 1, "Map", Vector3Int(0, 0, 0));
    Put(5, 5, 5, 1);  // type 1 has its own top tile
    Mesh plain = Emit([] { _BlockBuilder::Build(1, Vector3(), Vector3(5, 5, 5), kBrick); });
    for (int f = 0; f < 6; ++f) {
        const int q = QuadFacing(plain, f);
        ASSERT_GE(q, 0);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(plain->uv()[static_cast<size_t>(q) * 4 + k], VoxelAtlas::GetUV(1, f)[k]);
    }
}

TEST_F(BlockBuilderWorldTest, GlassFaces) {
    const Color pane(0.2f, 0.5f, 0.9f, 0.35f);
    struct Case {
        int type;
        int submesh;
        Vector3 size;  // of the quad for a 3 x 2 face forward
    } cases[] = {
        {VoxelAtlas::FlagGlassStatic, 0, {3, 2, 0}},
        {VoxelAtlas::FlagGlassDynamic, 0, {1, 1, 0}},  // always one cell
        {VoxelAtlas::FlagGlassStatic, 2, {3, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " sub-mesh " << c.submesh);
        Mesh m = Emit([&] {
            _BlockBuilder::BuildFaceGlass_NewVoxel(c.type, 0, Vector3(4, 5, 6), pane, 3, 2, c.submesh);
        });
        ExpectQuadRules(m);
        ASSERT_EQ(m->vertexCount(), 4);
        EXPECT_EQ(m->bounds().min(), Vector3(4, 5, 7));
        EXPECT_EQ(m->bounds().size(), c.size);
        EXPECT_EQ(m->subMeshCount(), c.submesh + 1);
        EXPECT_EQ(m->GetTriangles(c.submesh), (std::vector<int>{2, 1, 0, 3, 2, 0}));
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(m->uv()[k], _BlockBuilder::FullUV[k]);
            EXPECT_EQ(m->colors()[k], pane);  // no occlusion, alpha kept
            EXPECT_EQ(m->normals()[k], Vector3(0, 0, 1));
        }
    }
}

}  // namespace
