// The chunk objects and the re-mesh entry points: what an object is made of and where it goes,
// objects dropped for chunks without faces, which chunks an edit re-meshes, the dirty pass, the
// multi-block batch list, and the columns of the streaming radius.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/world/ChunkMeshFixture.h"

using namespace chunkmesh;
using engine::Physics;
using engine::RaycastHit;

namespace {

using ChunkPos = std::tuple<int, int, int>;
constexpr int kLevelMask = 1 << 9;

// The current mesh of every chunk, to tell afterwards which were rebuilt (every build makes a new
// mesh).
std::map<ChunkPos, const engine::Mesh*> Meshes() {
    std::map<ChunkPos, const engine::Mesh*> out;
    for (int x = 0; x < VoxelMap::MAP_SIZE_X; ++x)
        for (int y = 0; y < VoxelMap::MAP_SIZE_Y; ++y)
            for (int z = 0; z < VoxelMap::MAP_SIZE_Z; ++z)
                if (CChunk* c = VoxelMap::chunks->Get(x, y, z))
                    out[{x, y, z}] = c->mf ? c->mf->sharedMesh.get() : nullptr;
    return out;
}

std::set<ChunkPos> Changed(const std::map<ChunkPos, const engine::Mesh*>& before) {
    std::set<ChunkPos> out;
    for (const auto& [pos, mesh] : Meshes())
        if (before.at(pos) != mesh) out.insert(pos);
    return out;
}

bool HitsLevel(const Vector3& from, const Vector3& dir) {
    RaycastHit hit;
    return Physics::Raycast(from, dir, hit, 100.0f, kLevelMask);
}

}  // namespace

TEST_F(ChunkMeshTest, AChunkObjectIsNamedPlacedDrawnAndCollided) {
    GameObject* map = GameObject::Create("Map");
    map->transform()->SetPosition(Vector3(100, 0, 0));
    NewWorld();
    VoxelMap::SetBlock(10, 3, 12, kWhite, 1);
    VoxelMap::Render(1, 0, 1);

    CChunk* chunk = VoxelMap::chunks->Get(1, 0, 1);
    ASSERT_TRUE(chunk && chunk->go && chunk->mf && chunk->mr && chunk->mc);
    GameObject* go = chunk->go.get();
    EXPECT_EQ(go->name, "chunk_1_0_1");
    EXPECT_EQ(go->layer, 9);
    EXPECT_EQ(go->transform()->parent(), map->transform());
    EXPECT_EQ(go->transform()->localPosition(), Vector3(8, 0, 8));
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    EXPECT_EQ(go->transform()->localRotation(), Quaternion::identity());
    EXPECT_EQ(go->GetComponent<engine::MeshFilter>(), chunk->mf.get());
    ASSERT_TRUE(VoxelAtlas::mat);
    EXPECT_EQ(chunk->mr->sharedMaterial(), VoxelAtlas::mat) << "chunks share the block atlas's material";
    ASSERT_TRUE(chunk->mf->sharedMesh);
    EXPECT_EQ(chunk->mc->sharedMesh, chunk->mf->sharedMesh) << "the collider reuses the render mesh";
    EXPECT_EQ(GameObject::Find("Map/chunk_1_0_1"), go);

    // The block is solid where the container puts it.
    EXPECT_TRUE(HitsLevel(Vector3(110.5f, 10, 12.5f), Vector3(0, -1, 0)));
    EXPECT_FALSE(HitsLevel(Vector3(10.5f, 10, 12.5f), Vector3(0, -1, 0)));

    // A second Render replaces the object rather than leaving the first one in the scene.
    Ref<GameObject> first = chunk->go;
    VoxelMap::Render(1, 0, 1);
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(chunk->go);
    EXPECT_EQ(map->transform()->childCount(), 1);
}

TEST_F(ChunkMeshTest, WithoutAContainerChunksStayAtTheRootAndOutliveTheScene) {
    NewWorld();
    ASSERT_FALSE(VoxelMap::goMap);
    VoxelMap::SetBlock(3, 9, 3, kWhite, 1);
    VoxelMap::Render(0, 1, 0);
    CChunk* chunk = VoxelMap::chunks->Get(0, 1, 0);
    ASSERT_TRUE(chunk->go);
    EXPECT_EQ(chunk->go->transform()->parent(), nullptr);
    EXPECT_EQ(chunk->go->transform()->position(), Vector3(0, 8, 0));

    LoadSceneJson(R"({"objects": [{"name": "other"}]})");
    Step();
    EXPECT_TRUE(chunk->go) << "chunk objects survive scene loads";
    EXPECT_TRUE(HitsLevel(Vector3(3.5f, 20, 3.5f), Vector3(0, -1, 0)));
}

TEST_F(ChunkMeshTest, ChunksWithoutFacesKeepNoObject) {
    NewWorld();
    // Glass only: blocks, but no chunk face.
    VoxelMap::SetBlock(2, 2, 2, kWhite, VoxelAtlas::FlagGlassStatic);
    VoxelMap::SetBlock(3, 2, 2, kWhite, VoxelAtlas::FlagGlassDynamic);
    VoxelMap::Render(0, 0, 0);
    CChunk* glass = VoxelMap::chunks->Get(0, 0, 0);
    EXPECT_EQ(glass->count, 2);
    EXPECT_FALSE(glass->go);
    EXPECT_FALSE(_MeshBuilder::mesh) << "the empty mesh is dropped";

    // The last block of a chunk removed: its object goes at the re-mesh, and the chunk across the
    // face the block touched is re-meshed with it.
    VoxelMap::SetBlock(7, 10, 3, kWhite, 1);  // chunk (0, 1, 0), local x 7
    VoxelMap::SetBlock(8, 10, 3, kWhite, 1);  // chunk (1, 1, 0), local x 0
    RenderEverything();
    CChunk* left = VoxelMap::chunks->Get(0, 1, 0);
    CChunk* right = VoxelMap::chunks->Get(1, 1, 0);
    ASSERT_TRUE(left->go && right->go);
    auto before = Meshes();
    Ref<GameObject> rightObject = right->go;

    VoxelMap::SetBlock(8, 10, 3, kWhite, 0);
    VoxelMap::RenderBlock(8, 10, 3);
    EXPECT_EQ(right->count, 0);
    EXPECT_FALSE(right->go);
    EXPECT_NE(left->mf->sharedMesh.get(), before.at({0, 1, 0})) << "chunk cx - 1 re-meshed";
    EXPECT_TRUE(OfFace(QuadsOf(*left->mf->sharedMesh, Vector3(0, 8, 0)), 2).size() == 1)
        << "its right face now shows";
    Step();
    EXPECT_FALSE(rightObject) << "the object is destroyed, not only forgotten";
}

TEST_F(ChunkMeshTest, AnEditReMeshesItsChunkAndTheChunksAcrossTheFacesItTouches) {
    NewWorld(2, 2, 2);  // 4 x 4 x 4 chunks of 8
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 4; ++z) VoxelMap::SetBlock(x * 8 + 4, y * 8 + 4, z * 8 + 4, kWhite, 1);
    RenderEverything();

    struct Case {
        Vector3 block;
        std::set<ChunkPos> remeshed;
    } cases[] = {
        {{11, 11, 11}, {{1, 1, 1}}},
        {{8, 11, 11}, {{1, 1, 1}, {0, 1, 1}}},
        {{15, 11, 11}, {{1, 1, 1}, {2, 1, 1}}},
        {{11, 8, 11}, {{1, 1, 1}, {1, 0, 1}}},
        {{11, 11, 15}, {{1, 1, 1}, {1, 1, 2}}},
        {{8, 8, 8}, {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}},
        {{15, 15, 15}, {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {1, 1, 2}}},
        {{8, 15, 11}, {{1, 1, 1}, {0, 1, 1}, {1, 2, 1}}},
        {{0, 3, 3}, {{0, 0, 0}}},  // no chunk beyond the world's edge
        {{31, 31, 31}, {{3, 3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.block.x << "," << c.block.y << "," << c.block.z);
        auto before = Meshes();
        int cx = static_cast<int>(c.block.x) / 8, cy = static_cast<int>(c.block.y) / 8,
            cz = static_cast<int>(c.block.z) / 8;
        // A neighbour's own dirty mark is left for the next dirty pass.
        VoxelMap::SetDirty(cx + 1, cy, cz);
        VoxelMap::SetBlock(c.block.x, c.block.y, c.block.z, kWhite, 2);
        VoxelMap::RenderBlock(static_cast<int>(c.block.x), static_cast<int>(c.block.y),
                              static_cast<int>(c.block.z));
        EXPECT_EQ(Changed(before), c.remeshed);
        EXPECT_FALSE(VoxelMap::chunks->Get(cx, cy, cz)->dirty);
        if (CChunk* next = VoxelMap::chunks->Get(cx + 1, cy, cz)) {
            EXPECT_TRUE(next->dirty);
            next->dirty = false;
        }

        // Nothing is dirty any more: a second call re-meshes nothing.
        before = Meshes();
        VoxelMap::RenderBlock(static_cast<int>(c.block.x), static_cast<int>(c.block.y),
                              static_cast<int>(c.block.z));
        EXPECT_TRUE(Changed(before).empty());
    }

    // Cells outside the world, a negative coordinate included, and a missing grid do nothing.
    VoxelMap::SetDirty(0, 0, 0);
    auto before = Meshes();
    for (auto [x, y, z] : {std::tuple{-1, 3, 3}, {3, -1, 3}, {3, 3, -8}, {32, 3, 3}, {3, 3, 40}})
        VoxelMap::RenderBlock(x, y, z);
    VoxelMap::RenderBlockNear(-1, 0, 0);
    VoxelMap::RenderBlockNear(4, 0, 0);
    EXPECT_TRUE(Changed(before).empty());
    EXPECT_TRUE(VoxelMap::chunks->Get(0, 0, 0)->dirty);

    VoxelMap::RenderBlockNear(2, 2, 2);
    EXPECT_EQ(Changed(before), (std::set<ChunkPos>{{2, 2, 2}}));
    EXPECT_TRUE(VoxelMap::chunks->Get(0, 0, 0)->dirty) << "RenderBlockNear leaves the flag alone";
}

TEST_F(ChunkMeshTest, TheDirtyPassReMeshesTheMarkedChunksOnce) {
    NewWorld(2, 1, 1);
    VoxelMap::RenderDirty();  // empty grid
    for (int x = 0; x < 4; ++x) VoxelMap::SetBlock(x * 8 + 1, 1, 1, kWhite, 1);
    VoxelMap::RenderDirty();
    for (int x = 0; x < 4; ++x) {
        CChunk* c = VoxelMap::chunks->Get(x, 0, 0);
        EXPECT_TRUE(c->go) << "a chunk without an object is made by the dirty pass";
        EXPECT_FALSE(c->dirty);
    }

    auto before = Meshes();
    VoxelMap::SetBlock(1, 2, 1, kWhite, 1);   // chunk 0
    VoxelMap::SetBlock(25, 1, 1, kWhite, 0);  // chunk 3 loses its only block
    VoxelMap::RenderDirty();
    EXPECT_EQ(Changed(before), (std::set<ChunkPos>{{0, 0, 0}, {3, 0, 0}}));
    EXPECT_FALSE(VoxelMap::chunks->Get(3, 0, 0)->go);
    for (int x = 0; x < 4; ++x) EXPECT_FALSE(VoxelMap::chunks->Get(x, 0, 0)->dirty);

    VoxelMap::Clear();
    VoxelMap::RenderDirty();  // no grid
    VoxelMap::Render(0, 0, 0);
    VoxelMap::RenderBlock(1, 1, 1);
    VoxelMap::SetActiveChunks(0, 0, true);
    VoxelMap::ClearChunksMeshes(0, 0);
}

TEST_F(ChunkMeshTest, TheBatchListHoldsEachTouchedChunkOnce) {
    NewWorld(2, 2, 2);
    struct Case {
        const char* name;
        std::vector<Vector3> blocks;
        std::vector<ChunkPos> listed;  // in order
    } cases[] = {
        {"one block twice", {{11, 11, 11}, {11, 11, 11}}, {{1, 1, 1}}},
        {"blocks of one chunk", {{9, 9, 9}, {10, 12, 14}, {13, 10, 9}}, {{1, 1, 1}}},
        {"a chunk corner", {{8, 8, 8}}, {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}},
        {"the far corner", {{15, 15, 15}}, {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {1, 1, 2}}},
        {"two sides of a border", {{7, 3, 3}, {8, 3, 3}}, {{0, 0, 0}, {1, 0, 0}}},
        {"the world's corner", {{0, 0, 0}}, {{0, 0, 0}}},
        {"outside the world", {{-1, 3, 3}, {40, 3, 3}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoxelMultList::Begin();
        for (const Vector3& b : c.blocks)
            VoxelMultList::Add(static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.z));
        std::vector<ChunkPos> got;
        for (const ChunkMultRender& r : VoxelMultList::rlist) got.emplace_back(r.cx, r.cy, r.cz);
        EXPECT_EQ(got, c.listed);
    }

    // A destruction: blocks cleared, their chunks collected, marked, re-meshed together.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 4; ++z) VoxelMap::SetBlock(x * 8 + 4, y * 8 + 4, z * 8 + 4, kWhite, 1);
    VoxelMap::SetBlock(8, 8, 8, kWhite, 1);
    VoxelMap::SetBlock(9, 9, 9, kWhite, 1);
    RenderEverything();
    auto before = Meshes();

    VoxelMultList::Begin();
    for (int b : {8, 9}) {
        VoxelMap::SetBlock(b, b, b, kWhite, 0);
        VoxelMultList::Add(b, b, b);
    }
    VoxelMap::chunks->Get(1, 1, 1)->dirty = false;  // only the list's marks count
    VoxelMultList::End();
    EXPECT_TRUE(VoxelMultList::rlist.empty());
    for (auto [x, y, z] : {ChunkPos{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}})
        EXPECT_TRUE(VoxelMap::chunks->Get(x, y, z)->dirty);
    VoxelMap::RenderDirty();
    EXPECT_EQ(Changed(before), (std::set<ChunkPos>{{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}));
}

TEST_F(ChunkMeshTest, TheBatchListOfALargeDestructionListsEveryChunkOnceInFirstOrder) {
    // A 255 x 128 x 255 box in a 256 x 128 x 256 world of 8-block chunks touches all 32 x 16 x 32.
    NewWorld(16, 8, 16);
    VoxelMultList::Begin();
    for (int x = 0; x < 255; ++x)
        for (int z = 0; z < 255; ++z)
            for (int y = 0; y < 128; ++y) VoxelMultList::Add(x, y, z);
    ASSERT_EQ(VoxelMultList::rlist.size(), 32u * 16u * 32u);
    std::set<ChunkPos> seen;
    for (const ChunkMultRender& r : VoxelMultList::rlist) seen.emplace(r.cx, r.cy, r.cz);
    EXPECT_EQ(seen.size(), VoxelMultList::rlist.size());
    // First touched first: the block (0, 0, 0), then up the column (its top neighbour comes with the
    // last block of chunk y 0), and the x + 1 neighbour only when x reaches 7.
    const auto& l = VoxelMultList::rlist;
    EXPECT_EQ(ChunkPos(l[0].cx, l[0].cy, l[0].cz), ChunkPos(0, 0, 0));
    EXPECT_EQ(ChunkPos(l[1].cx, l[1].cy, l[1].cz), ChunkPos(0, 1, 0));
    VoxelMultList::End();
    EXPECT_TRUE(VoxelMultList::rlist.empty());

    // The next batch starts clean: a chunk listed before is listed again.
    VoxelMultList::Begin();
    VoxelMultList::Add(3, 3, 3);
    ASSERT_EQ(VoxelMultList::rlist.size(), 1u);

    // A list emptied or filled from outside, and a grid made anew, are still honoured.
    VoxelMultList::rlist.clear();
    VoxelMultList::Add(3, 3, 3);
    EXPECT_EQ(VoxelMultList::rlist.size(), 1u);
    VoxelMultList::rlist.push_back({2, 0, 0});
    VoxelMultList::Add(20, 3, 3);
    VoxelMultList::Add(20, 3, 3);
    EXPECT_EQ(VoxelMultList::rlist.size(), 2u);
    NewWorld(1, 2, 4);  // 2 x 4 x 8 chunks: the old marks mean other chunks here
    VoxelMultList::Add(3, 3, 3);
    VoxelMultList::Add(3, 3, 20);
    std::vector<ChunkPos> got;
    for (const ChunkMultRender& r : VoxelMultList::rlist) got.emplace_back(r.cx, r.cy, r.cz);
    EXPECT_EQ(got, (std::vector<ChunkPos>{{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}));
}

TEST_F(ChunkMeshTest, ColumnsAreShownHiddenAndCleared) {
    NewWorld(1, 2, 1);  // 2 x 4 x 2 chunks
    for (int y = 0; y < 4; ++y) {
        VoxelMap::SetBlock(3, y * 8 + 3, 3, kWhite, 1);   // column (0, 0)
        VoxelMap::SetBlock(11, y * 8 + 3, 3, kWhite, 1);  // column (1, 0)
    }
    VoxelMap::SetActiveChunks(0, 0, true);
    for (int y = 0; y < 4; ++y) {
        CChunk* c = VoxelMap::chunks->Get(0, y, 0);
        EXPECT_TRUE(c->go && c->go->activeSelf());
        EXPECT_FALSE(c->dirty);
        EXPECT_FALSE(VoxelMap::chunks->Get(1, y, 0)->go) << "other columns are left alone";
    }
    EXPECT_TRUE(HitsLevel(Vector3(3.5f, 40, 3.5f), Vector3(0, -1, 0)));

    auto before = Meshes();
    VoxelMap::SetActiveChunks(0, 0, false);
    for (int y = 0; y < 4; ++y) {
        CChunk* c = VoxelMap::chunks->Get(0, y, 0);
        ASSERT_TRUE(c->go);
        EXPECT_FALSE(c->go->activeSelf());
    }
    EXPECT_FALSE(HitsLevel(Vector3(3.5f, 40, 3.5f), Vector3(0, -1, 0))) << "hidden chunks do not collide";
    VoxelMap::SetActiveChunks(0, 0, true);
    EXPECT_TRUE(Changed(before).empty()) << "shown again with the mesh it kept";
    EXPECT_TRUE(VoxelMap::chunks->Get(0, 2, 0)->go->activeSelf());

    VoxelMap::SetActiveChunks(1, 0, true);
    VoxelMap::ClearChunksMeshes(0, 0);
    for (int y = 0; y < 4; ++y) {
        EXPECT_FALSE(VoxelMap::chunks->Get(0, y, 0)->go);
        EXPECT_TRUE(VoxelMap::chunks->Get(1, y, 0)->go);
    }
    VoxelMap::ClearChunksMeshes(5, 5);
    VoxelMap::SetActiveChunks(-1, 0, true);
}
