// The map overview: one pixel per block column in the colour of its highest block with alpha
// lowered by 0.25, transparent over empty columns, on a quad scaled to the map's footprint.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Layers.h"
#include "core/TEX.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/world/ChunkMeshFixture.h"
#include "world/VoxelRadar.h"

using namespace chunkmesh;

namespace {

class VoxelRadarTest : public ChunkMeshTest {};

void ExpectColor(const Color& got, const Color& want, float tolerance) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

}  // namespace

TEST_F(VoxelRadarTest, AColumnShowsItsHighestBlockALittleTransparent) {
    const Color own{0.2f, 0.4f, 0.6f, 1.0f};
    struct Case {
        const char* name;
        int x;
        Color want;
    };
    NewWorld(2, 1, 2);
    VoxelMap::SetBlock(1, 0, 1, own, 5);    // a fixed grey
    VoxelMap::SetBlock(2, 3, 1, own, 40);   // its own colour
    VoxelMap::SetBlock(3, 0, 1, own, 5);    // covered by ...
    VoxelMap::SetBlock(3, 9, 1, own, 1);    // ... the fixed grass green
    VoxelMap::SetBlock(4, 15, 1, own, 40);  // the top layer of the world
    const Case cases[] = {
        {"empty column", 0, {0, 0, 0, 0}},
        {"type 5", 1, {0.5f, 0.5f, 0.5f, 0.75f}},
        {"a type with its own colour", 2, {0.2f, 0.4f, 0.6f, 0.75f}},
        {"the highest block wins", 3, {143.0f / 255, 210.0f / 255, 87.0f / 255, 0.75f}},
        {"top layer", 4, {0.2f, 0.4f, 0.6f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectColor(VoxelRadar::GetHighBlock(c.x, 1), c.want, 1e-6f);
    }

    VoxelRadar::GenerateRadar();
    auto& tex = *VoxelRadar::tRadar;
    ASSERT_EQ(tex.width(), 32);
    ASSERT_EQ(tex.height(), 32);
    EXPECT_EQ(tex.filterMode(), engine::FilterMode::Point);
    EXPECT_FALSE(tex.hasMipChain());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectColor(tex.GetPixel(c.x, 1), c.want, 1.0f / 255);
    }
    ExpectColor(tex.GetPixel(1, 2), {0, 0, 0, 0}, 0);
}

TEST_F(VoxelRadarTest, ThePictureHoldsEachColumnsHighestBlockAndAWorldOfTheSameSizeReusesIt) {
    // Two chunk layers, blocks at every height, a cleared chunk and columns off the chunk grid's
    // first column: every pixel is what GetHighBlock says of its column.
    NewWorld(3, 2, 2);
    for (int x = 0; x < 48; ++x)
        for (int z = 0; z < 32; ++z) {
            int top = (x * 7 + z * 13) % 37 - 4;  // below 0: an empty column
            if (x >= 32 && z < 16) top = std::min(top, 12);
            for (int y = 0; y <= top; y += 3)
                VoxelMap::SetBlock(x, y, z, Color(x / 48.0f, 0.5f, z / 32.0f), 1 + (x + y) % 9);
        }
    // An upper chunk whose only block is gone again.
    VoxelMap::SetBlock(40, 25, 5, Color::white(), 3);
    VoxelMap::SetBlock(40, 25, 5, Color::white(), 0);
    ASSERT_TRUE(VoxelMap::GetChunkByBlock(40, 25, 5));
    VoxelRadar::GenerateRadar();
    const std::shared_ptr<engine::Texture2D> tex = VoxelRadar::tRadar;
    ASSERT_EQ(tex->width(), 48);
    ASSERT_EQ(tex->height(), 32);
    for (int x = 0; x < 48; ++x)
        for (int z = 0; z < 32; ++z) {
            SCOPED_TRACE(testing::Message() << x << "," << z);
            ExpectColor(tex->GetPixel(x, z), VoxelRadar::GetHighBlock(x, z), 1.0f / 255);
        }

    // The next world of that size is drawn into the same texture, without the old one's blocks.
    NewWorld(3, 2, 2);
    VoxelMap::SetBlock(5, 20, 6, Color::white(), 5);
    VoxelRadar::GenerateRadar();
    EXPECT_EQ(VoxelRadar::tRadar, tex);
    ExpectColor(tex->GetPixel(5, 6), {0.5f, 0.5f, 0.5f, 0.75f}, 1.0f / 255);
    ExpectColor(tex->GetPixel(0, 1), {0, 0, 0, 0}, 0);
    // Another size gets a texture of its own.
    NewWorld(2, 1, 2);
    VoxelRadar::GenerateRadar();
    EXPECT_NE(VoxelRadar::tRadar, tex);
    EXPECT_EQ(VoxelRadar::tRadar->width(), 32);
}

TEST_F(VoxelRadarTest, TheOverviewQuadCoversTheMapFootprint) {
    NewWorld(2, 1, 3);
    VoxelRadar::GenerateRadar();
    GameObject* go = VoxelRadar::goRadar.get();
    ASSERT_TRUE(go);
    EXPECT_EQ(go->name, "overview_" + std::to_string(go->GetInstanceID()));
    EXPECT_EQ(go->layer, Layers::TransparentFX);
    EXPECT_EQ(go->transform()->localScale(), Vector3(32, 1, 48));
    auto* mr = go->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(mr && mr->sharedMaterial());
    EXPECT_EQ(mr->sharedMaterial()->mainTexture(), VoxelRadar::tRadar);
    EXPECT_FALSE(mr->receiveShadows);
    const engine::Mesh& m = *go->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_EQ(m.vertexCount(), 4);
    for (size_t k = 0; k < 4; ++k) {
        // u along x, v along z over the unit square.
        EXPECT_EQ(m.uv()[k], Vector2(m.vertices()[k].x, m.vertices()[k].z));
        EXPECT_EQ(m.vertices()[k].y, 0.0f);
        EXPECT_EQ(m.colors()[k], Color::white());
    }
    EXPECT_EQ(m.bounds().max(), Vector3(1, 0, 1));

    // A new overview replaces the old; Clear and SetActive(false) take it away.
    Ref<GameObject> first = go;
    VoxelRadar::GenerateRadar();
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(VoxelRadar::goRadar);
    VoxelRadar::Clear();
    EXPECT_FALSE(VoxelRadar::goRadar);
    VoxelRadar::GenerateRadar();
    VoxelRadar::SetActive(false);
    EXPECT_FALSE(VoxelRadar::goRadar);
    EXPECT_FALSE(VoxelRadar::show);
}

TEST_F(VoxelRadarTest, TheLoadEndBroadcastHandsTheBlackTexture) {
    TEX::Init();
    auto* radar = GameObject::Create("radar")->AddComponent<VoxelRadar>();
    EXPECT_FALSE(radar->tBlack);
    radar->gameObject()->BroadcastMessage("LoadEnd");
    ASSERT_TRUE(radar->tBlack);
    EXPECT_EQ(radar->tBlack, TEX::tBlack);
}
