// A world of more chunks than one frame meshes: RenderAll builds it over frames, and the result is
// the one the whole-at-once build gives.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/world/ChunkMeshFixture.h"

using namespace chunkmesh;

namespace {

class RenderAllSpread : public ChunkMeshTest {
protected:
    // 8 x 8 chunk columns of ground with a ridge, and glass on it.
    static void Build() {
        NewWorld(4, 1, 4);
        Fill(0, 0, 0, 63, 1, 63, kWhite, 1);
        Fill(10, 2, 0, 12, 14, 63, kWhite, 2);
        VoxelMap::SetBlock(30, 2, 30, kWhite, VoxelAtlas::FlagGlassStatic);
    }
    // Vertex count per chunk cell (-1 for no object).
    static std::vector<int> Meshes() {
        std::vector<int> out;
        for (int x = 0; x < VoxelMap::MAP_SIZE_X; ++x)
            for (int y = 0; y < VoxelMap::MAP_SIZE_Y; ++y)
                for (int z = 0; z < VoxelMap::MAP_SIZE_Z; ++z) {
                    CChunk* c = VoxelMap::chunks->Get(x, y, z);
                    auto* mf = c && c->go ? c->go->GetComponent<engine::MeshFilter>() : nullptr;
                    out.push_back(mf && mf->sharedMesh ? mf->sharedMesh->vertexCount() : -1);
                }
        return out;
    }
};

TEST_F(RenderAllSpread, LargeWorldIsBuiltOverFramesWithTheSameMeshesAndIsSolidWhenDone) {
    Build();
    ASSERT_GT(VoxelMap::MAP_SIZE_X * VoxelMap::MAP_SIZE_Y * VoxelMap::MAP_SIZE_Z, VoxelMap::kChunksPerFrame);

    VoxelMap::RenderAll();
    EXPECT_TRUE(VoxelMap::BuildsPending());
    EXPECT_FALSE(VoxelMap::StaticGlassChunk->go) << "glass comes after the chunks";
    int frames = 0;
    while (VoxelMap::BuildsPending() && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_GT(frames, 0);
    EXPECT_FALSE(VoxelMap::BuildsPending());
    EXPECT_TRUE(VoxelMap::StaticGlassChunk->go);
    const std::vector<int> spread = Meshes();
    Step();
    EXPECT_TRUE(engine::Physics::Raycast(Vector3(40.5f, 20, 40.5f), Vector3(0, -1, 0), 50));

    // The same world built at once, as without an engine to spread it over.
    Build();
    for (int x = 0; x < VoxelMap::MAP_SIZE_X; ++x)
        for (int y = 0; y < VoxelMap::MAP_SIZE_Y; ++y)
            for (int z = 0; z < VoxelMap::MAP_SIZE_Z; ++z)
                if (VoxelMap::chunks->Get(x, y, z)) VoxelMap::Render(x, y, z);
    EXPECT_EQ(spread, Meshes());
}

TEST_F(RenderAllSpread, AnEditBeforeItsTurnKeepsItsMeshAndANewWorldDropsTheQueue) {
    Build();
    VoxelMap::RenderAll();
    ASSERT_TRUE(VoxelMap::BuildsPending());
    // The last chunk, edited and re-meshed by the edit path before the queue reaches it.
    VoxelMap::SetBlock(63, 3, 63, kWhite, 1);
    VoxelMap::RenderBlock(63, 3, 63);
    CChunk* last = VoxelMap::chunks->Get(7, 0, 7);
    ASSERT_TRUE(last && last->go);
    GameObject* made = last->go.get();
    while (VoxelMap::BuildsPending()) Step();
    EXPECT_EQ(last->go.get(), made);

    VoxelMap::RenderAll();
    ASSERT_TRUE(VoxelMap::BuildsPending());
    NewWorld(1, 1, 1);
    EXPECT_FALSE(VoxelMap::BuildsPending());
    Step(3);
}

}  // namespace
