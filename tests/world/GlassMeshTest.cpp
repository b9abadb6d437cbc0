// The two map-wide glass meshes: which faces static glass keeps and how they merge (across chunk
// borders too), dynamic glass as unit faces, what a glass vertex carries, the objects that go away
// when a rebuild finds no face, the sub-mesh split of large static glass meshes, and glass support
// existing only in the engine mode with glass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/world/ChunkMeshFixture.h"

using namespace chunkmesh;

namespace {

constexpr int kStatic = VoxelAtlas::FlagGlassStatic;
constexpr int kDynamic = VoxelAtlas::FlagGlassDynamic;
const Color kBlueGlass{0.4f, 0.7f, 1.0f, 0.5f};
const Color kRedGlass{1.0f, 0.3f, 0.2f, 0.6f};

struct GlassQuad {
    Quad q;
    int submesh = 0;
};

// Every quad of a glass mesh over all its sub-meshes; glass always splits along P0-P2.
std::vector<GlassQuad> GlassQuads(const engine::Mesh& m) {
    std::vector<GlassQuad> out;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& idx = m.GetTriangles(s);
        EXPECT_EQ(idx.size() % 6, 0u);
        for (size_t t = 0; t + 5 < idx.size(); t += 6) {
            const int c = idx[t + 2];
            const std::vector<int> got(idx.begin() + static_cast<long>(t),
                                       idx.begin() + static_cast<long>(t) + 6);
            EXPECT_EQ(got, (std::vector<int>{c + 2, c + 1, c, c + 3, c + 2, c}));
            GlassQuad g;
            g.submesh = s;
            for (size_t k = 0; k < 4; ++k) {
                const size_t v = static_cast<size_t>(c) + k;
                g.q.p[k] = m.vertices()[v];
                g.q.color[k] = m.colors()[v];
                g.q.uv[k] = m.uv()[v];
                g.q.normal[k] = m.normals()[v];
                g.q.tangent[k] = m.tangents()[v];
            }
            g.q.face = FaceOf(g.q.normal[0]);
            out.push_back(g);
        }
    }
    return out;
}

const engine::Mesh* MeshOf(const std::unique_ptr<CChunk>& glass) {
    return glass && glass->mf && glass->mf->sharedMesh ? glass->mf->sharedMesh.get() : nullptr;
}

std::vector<Quad> QuadsOfKind(const std::unique_ptr<CChunk>& glass) {
    std::vector<Quad> out;
    if (const engine::Mesh* m = MeshOf(glass))
        for (const GlassQuad& g : GlassQuads(*m)) out.push_back(g.q);
    return out;
}

class GlassMeshTest : public ChunkMeshTest {};

}  // namespace

TEST_F(GlassMeshTest, StaticGlassMergesEqualFacesAndHidesFacesBetweenItsBlocks) {
    struct Case {
        const char* name;
        Color second;
        size_t faces;      // all faces of the pair
        size_t longFaces;  // faces on the four sides along the pair
    };
    const Case cases[] = {
        {"same colour: one 2 x 1 rectangle per long side", kBlueGlass, 6, 4},
        {"different colours: separate faces", kRedGlass, 10, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        VoxelMap::SetBlock(3, 2, 3, kBlueGlass, kStatic);
        VoxelMap::SetBlock(4, 2, 3, c.second, kStatic);
        VoxelMap::TryRenderGlass();
        auto quads = QuadsOfKind(VoxelMap::StaticGlassChunk);
        EXPECT_EQ(quads.size(), c.faces);
        size_t longFaces = 0;
        for (const Quad& q : quads) {
            if (q.face >= 2 && q.face <= 3) {
                // The ends of the pair: x = 3 (left) and x = 5 (right), never the face between.
                EXPECT_FLOAT_EQ(q.p[0].x, q.face == 2 ? 5.0f : 3.0f);
                continue;
            }
            ++longFaces;
            EXPECT_EQ(q.w(), c.faces == 6 ? 2 : 1);
        }
        EXPECT_EQ(longFaces, c.longFaces);
    }
}

TEST_F(GlassMeshTest, AStaticPaneAcrossAChunkBorderIsOneRectangle) {
    NewWorld(2, 1, 1);  // chunks of 8: the pane x 6..9 spans chunks 0 and 1
    Fill(6, 2, 5, 9, 4, 5, kBlueGlass, kStatic);
    VoxelMap::TryRenderGlass();
    auto quads = QuadsOfKind(VoxelMap::StaticGlassChunk);
    auto front = OfFace(quads, 0);
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0].w(), 4);
    EXPECT_EQ(front[0].h(), 3);
    EXPECT_EQ(front[0].min(), Vector3(6, 2, 6));
    EXPECT_EQ(quads.size(), 6u);
}

TEST_F(GlassMeshTest, GlassKeepsItsFacesTowardsEveryOtherKindOfCell) {
    NewWorld();
    VoxelMap::SetBlock(4, 4, 4, kBlueGlass, kStatic);
    VoxelMap::SetBlock(5, 4, 4, kWhite, 1);            // standard, +x of the static glass
    VoxelMap::SetBlock(3, 4, 4, kRedGlass, kDynamic);  // dynamic, -x of the static glass
    VoxelMap::SetBlock(2, 4, 4, kRedGlass, kDynamic);  // dynamic beside dynamic: no face between
    VoxelMap::TryRenderGlass();

    auto st = QuadsOfKind(VoxelMap::StaticGlassChunk);
    EXPECT_EQ(st.size(), 6u) << "towards the standard block and the dynamic glass too";
    auto dyn = QuadsOfKind(VoxelMap::DynamicGlassChunk);
    EXPECT_EQ(dyn.size(), 10u) << "unit faces, none between the two dynamic blocks";
    auto right = OfFace(dyn, 2);
    ASSERT_EQ(right.size(), 1u) << "the dynamic block at x 3 keeps its face towards the static glass";
    EXPECT_EQ(right[0].min(), Vector3(4, 4, 4));
    for (const Quad& q : dyn) {
        EXPECT_EQ(q.w(), 1);
        EXPECT_EQ(q.h(), 1);
    }

    // The standard block keeps its face towards the glass as well.
    RenderEverything();
    auto left = OfFace(AllQuads(), 3);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].min(), Vector3(5, 4, 4));
}

TEST_F(GlassMeshTest, AGlassFaceCarriesWorldPositionsWholeTextureAndItsOwnColour) {
    GameObject* map = GameObject::Create("Map");
    NewWorld(2, 1, 2);
    Fill(10, 3, 12, 11, 3, 12, kBlueGlass, kStatic);
    VoxelMap::TryRenderGlass();

    CChunk& glass = *VoxelMap::StaticGlassChunk;
    ASSERT_TRUE(glass.go && glass.mf && glass.mr && glass.mc);
    EXPECT_EQ(glass.go->name, "glasschunk_static");
    EXPECT_EQ(glass.go->layer, 9);
    EXPECT_EQ(glass.go->transform()->parent(), map->transform());
    EXPECT_EQ(glass.go->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(glass.mc->sharedMesh, glass.mf->sharedMesh);
    EXPECT_EQ(glass.mr->sharedMaterial(), VoxelAtlas::glass);

    auto up = OfFace(QuadsOfKind(VoxelMap::StaticGlassChunk), 4);
    ASSERT_EQ(up.size(), 1u);
    const Quad& q = up[0];
    EXPECT_EQ(q.p[0], Vector3(12, 4, 12));
    EXPECT_EQ(q.p[2], Vector3(10, 4, 13));
    const Vector2 uv[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(q.uv[k], uv[k]);
        EXPECT_EQ(q.color[k].a, kBlueGlass.a) << "no occlusion, alpha kept";
        EXPECT_EQ(q.color[k].r, kBlueGlass.r);
        EXPECT_EQ(q.tangent[k], engine::Vector4(0, 0, 1, 1));
    }
}

TEST_F(GlassMeshTest, ARebuildWithoutFacesDestroysTheObject) {
    struct Case {
        const char* name;
        int type;
        std::unique_ptr<CChunk>& glass;
        const char* object;
    };
    const Case cases[] = {
        {"static", kStatic, VoxelMap::StaticGlassChunk, "glasschunk_static"},
        {"dynamic", kDynamic, VoxelMap::DynamicGlassChunk, "glasschunk_dynamic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        VoxelMap::SetBlock(2, 2, 2, kBlueGlass, c.type);
        VoxelMap::RenderAll();
        ASSERT_TRUE(c.glass->go);

        VoxelMap::SetBlock(2, 2, 2, kWhite, 0);
        VoxelMap::TryRenderGlass();
        EXPECT_FALSE(c.glass->go);
        EXPECT_FALSE(c.glass->mf);
        Step();
        EXPECT_EQ(GameObject::Find(c.object), nullptr);
    }

    // A map with no glass gets no glass object at all.
    NewWorld();
    Fill(0, 0, 0, 15, 0, 15, kWhite, 1);
    VoxelMap::RenderAll();
    EXPECT_FALSE(VoxelMap::StaticGlassChunk->go);
    EXPECT_FALSE(VoxelMap::DynamicGlassChunk->go);
}

TEST_F(GlassMeshTest, TheStaticGlassPassKeepsItsFaceGridUntilTheWorldIsCleared) {
    // The grid is as large as the world's largest face (16 MB in the largest world): kept for the
    // next edit instead of being made again, and given back with the world.
    NewWorld(2, 1, 1);
    const size_t cells = 32u * 32u;
    VoxelMap::SetBlock(2, 2, 2, kBlueGlass, kStatic);
    VoxelMap::RenderAll();
    EXPECT_GE(VoxelMap::m_StaticGlassIgnoreFaces.capacity(), cells);
    const uint8_t* grid = VoxelMap::m_StaticGlassIgnoreFaces.data();
    for (int x : {3, 4}) {
        VoxelMap::SetBlock(x, 2, 2, kBlueGlass, kStatic);
        VoxelMap::TryRenderGlass();
        EXPECT_EQ(VoxelMap::m_StaticGlassIgnoreFaces.data(), grid);
        EXPECT_EQ(QuadsOfKind(VoxelMap::StaticGlassChunk).size(), 6u);
    }
    VoxelMap::Clear();
    EXPECT_EQ(VoxelMap::m_StaticGlassIgnoreFaces.capacity(), 0u);
}

TEST_F(GlassMeshTest, OnlyTheKindThatChangedIsRebuilt) {
    NewWorld();
    VoxelMap::SetBlock(2, 2, 2, kBlueGlass, kStatic);
    VoxelMap::SetBlock(6, 2, 2, kRedGlass, kDynamic);
    VoxelMap::RenderAll();
    const engine::Mesh* staticMesh = MeshOf(VoxelMap::StaticGlassChunk);
    const engine::Mesh* dynamicMesh = MeshOf(VoxelMap::DynamicGlassChunk);
    ASSERT_TRUE(staticMesh && dynamicMesh);

    VoxelMap::SetBlock(7, 2, 2, kRedGlass, kDynamic);
    VoxelMap::TryRenderGlass();
    EXPECT_EQ(MeshOf(VoxelMap::StaticGlassChunk), staticMesh);
    EXPECT_NE(MeshOf(VoxelMap::DynamicGlassChunk), dynamicMesh);
    EXPECT_EQ(QuadsOfKind(VoxelMap::DynamicGlassChunk).size(), 10u);
}

TEST_F(GlassMeshTest, TheFace16252GoesToTheSecondSubMeshWithASecondMaterial) {
    // A 91 x 91 checkerboard floor of static glass: nothing merges, so the floor gives 8,281 up and
    // 8,281 down faces and 91 faces on each of its four edges.
    NewWorld(6, 1, 6);
    for (int x = 0; x < 91; ++x)
        for (int z = 0; z < 91; ++z)
            VoxelMap::SetBlock(x, 1, z, (x + z) % 2 ? kBlueGlass : kRedGlass, kStatic);
    VoxelMap::TryRenderGlass();

    const engine::Mesh* m = MeshOf(VoxelMap::StaticGlassChunk);
    ASSERT_TRUE(m);
    const size_t total = 2 * 91 * 91 + 4 * 91;
    ASSERT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->GetTriangles(0).size(), 16251u * 6);
    EXPECT_EQ(m->GetTriangles(1).size(), (total - 16251) * 6);
    EXPECT_EQ(m->vertexCount(), static_cast<int>(total * 4)) << "one vertex list for both";
    // The first face of sub-mesh 1 is the 16,252nd: its vertices start at 16,251 x 4.
    EXPECT_EQ(m->GetTriangles(1)[2], 65004);
    auto* mr = VoxelMap::StaticGlassChunk->mr.get();
    ASSERT_EQ(mr->sharedMaterials.size(), 2u);
    EXPECT_EQ(mr->sharedMaterials[0], VoxelAtlas::glass);
    EXPECT_EQ(mr->sharedMaterials[1], VoxelAtlas::glass);
}

TEST_F(GlassMeshTest, GlassIsItsOwnMeshOnlyInTheEngineModeWithGlass) {
    struct Case {
        EngineMode mode;
        bool glass;
    };
    const Case cases[] = {
        {EngineMode::Classic, false},
        {EngineMode::ClassicWithOptimization, false},
        {EngineMode::ClassicWithOptimizationAndGlass, true},
        {EngineMode::Battleroyale, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        VoxelMap::Clear();
        VoxelMap::StaticGlassChunk.reset();
        VoxelMap::DynamicGlassChunk.reset();
        UseMode(c.mode);
        NewWorld();
        VoxelMap::SetBlock(2, 2, 2, kBlueGlass, kStatic);
        VoxelMap::SetBlock(6, 2, 2, kRedGlass, kDynamic);
        VoxelMap::RenderAll();

        EXPECT_EQ(VoxelMap::StaticGlassChunk && VoxelMap::StaticGlassChunk->go, c.glass);
        EXPECT_EQ(VoxelMap::DynamicGlassChunk && VoxelMap::DynamicGlassChunk->go, c.glass);
        // Without glass support both types are plain blocks of the chunk mesh.
        EXPECT_EQ(AllQuads().size(), c.glass ? 0u : 12u);
    }
}

TEST_F(GlassMeshTest, MissingRecordsAndUnknownKindsBuildNothing) {
    NewWorld();
    VoxelMap::SetBlock(2, 2, 2, kBlueGlass, kStatic);
    auto record = std::move(VoxelMap::StaticGlassChunk);
    VoxelMap::TryRenderGlass();
    EXPECT_TRUE(VoxelMap::m_NeedRenderStaticGlass) << "still due once the record exists";
    VoxelMap::StaticGlassChunk = std::move(record);

    VoxelMap::RenderGlass(VoxelMap::StaticGlassChunk.get(), "window");
    EXPECT_TRUE(Logged("Error! Unknown chunk type 'window'"));
    EXPECT_FALSE(VoxelMap::StaticGlassChunk->mf->sharedMesh);
}
