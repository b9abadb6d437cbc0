// The background under a voxel map (water plane and ground platform chosen by the block at
// (0, 0, 0), their materials, the square centred under the map, the platform's collider) and the
// whole-map render of a freshly filled world.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/world/ChunkMeshFixture.h"

using namespace chunkmesh;

namespace {

const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Gives null for an empty reference, an object without a renderer and a renderer without a
// material. It asks for the shared material, so comparing two results tells whether two objects
// use the same one; the pointer does not own it.
engine::Material* MaterialOf(const Ref<GameObject>& go) {
    auto* mr = go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
    return mr ? mr->sharedMaterial().get() : nullptr;
}

class BackgroundTest : public ChunkMeshTest {};

}  // namespace

TEST_F(BackgroundTest, TheBlockAtTheOriginChoosesWaterGroundOrAGreyPlatform) {
    const Color sea{0.1f, 0.3f, 0.7f, 1.0f};
    const Color earth{0.6f, 0.45f, 0.3f, 1.0f};
    struct Case {
        const char* name;
        int type;
        Color color;
        float waterLevel;
        bool water;
        Color platformColor;
        bool textured;
    };
    // Type 40 puts the water level at 0.8 and type 41 at -1, while the other two leave it at 0.
    // Air and type 5 carry the sea colour too, yet their platform has to come out grey.
    const Case cases[] = {
        {"40: water at 0.8 over a grey platform", 40, sea, 0.8f, true, kGrey, false},
        {"41: a textured ground platform in the block's colour", 41, earth, -1.0f, false, earth, true},
        {"air: a grey platform only", 0, sea, 0.0f, false, kGrey, false},
        {"another type (fixed colour): a grey platform only", 5, sea, 0.0f, false, kGrey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        VoxelMap::SetBlock(0, 0, 0, c.color, c.type);
        VoxelMap::LoadBackground();
        Step();  // the previous case's objects go

        EXPECT_FLOAT_EQ(VoxelMap::WATER_LEVEL, c.waterLevel);
        ASSERT_TRUE(VoxelMap::goMapPlatform);
        GameObject* platform = VoxelMap::goMapPlatform.get();
        EXPECT_EQ(platform->name, "MapBackPlatform");
        EXPECT_EQ(platform->layer, 9);
        EXPECT_EQ(platform->transform()->position(), Vector3::zero());
        EXPECT_EQ(VoxelMap::trMapPlatform.get(), platform->transform());
        engine::Material* pm = MaterialOf(VoxelMap::goMapPlatform);
        ASSERT_TRUE(pm);
        EXPECT_EQ(pm->color(), c.platformColor);
        auto tex = pm->mainTexture();
        EXPECT_EQ(tex != nullptr, c.textured);
        if (c.textured) {
            EXPECT_EQ(tex->name, "groundblock");
            EXPECT_EQ(pm->mainTextureScale(), Vector2(640, 640));
        }

        // The water case runs first, so the later cases also show that a rebuild removes the
        // water: the static reference is empty and no object of that name can be found.
        EXPECT_EQ(static_cast<bool>(VoxelMap::goMapWater), c.water);
        EXPECT_EQ(GameObject::Find("MapBackWater") != nullptr, c.water);
        if (c.water) {
            GameObject* water = VoxelMap::goMapWater.get();
            EXPECT_EQ(water->transform()->position(), Vector3(0, 0.8f, 0));
            EXPECT_EQ(water->layer, 9);
            engine::Material* wm = MaterialOf(VoxelMap::goMapWater);
            ASSERT_TRUE(wm);
            EXPECT_EQ(wm->color(), c.color) << "the water keeps its colour; the platform has its own copy";
            EXPECT_FLOAT_EQ(wm->GetFloat("_Metallic"), 0.5f);
            EXPECT_FLOAT_EQ(wm->GetFloat("_Glossiness"), 0.0f);
            EXPECT_NE(wm, pm);
            EXPECT_EQ(water->GetComponent<engine::MeshRenderer>()->shadowCastingMode,
                      engine::ShadowCastingMode::Off);
            EXPECT_EQ(water->GetComponent<engine::BoxCollider>(), nullptr);
        }
    }
    // One platform is left, whatever the number of rebuilds.
    int platforms = 0;
    // A replaced platform may still be listed until its destruction is carried out, so pending
    // ones are not counted.
    for (auto* r : engine::Renderer::All())
        if (r->gameObject()->name == "MapBackPlatform" && !r->gameObject()->IsDestroyPending()) ++platforms;
    EXPECT_EQ(platforms, 1);
}

TEST_F(BackgroundTest, TheSquareIsCentredUnderTheMapAndCollides) {
    NewWorld(8, 1, 8);  // 128 blocks wide: pivot 256
    VoxelMap::GenerateBackground(0.8f, kWhite);
    GameObject* platform = VoxelMap::goMapPlatform.get();
    ASSERT_TRUE(platform);
    const engine::Mesh& m = *platform->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_EQ(m.vertexCount(), 4);
    // The square reaches 256 blocks past the map on each side: from -256 to 128 + 256 = 384, which
    // is 640 wide and centred on 64, the middle of the map.
    EXPECT_EQ(m.bounds().min(), Vector3(-256, 0, -256));
    EXPECT_EQ(m.bounds().max(), Vector3(384, 0, 384));
    EXPECT_EQ(m.normals()[0], Vector3(0, 1, 0));
    // In vertex order. The coordinates cover the unit square once; repeats come from the
    // material's texture scale.
    const Vector2 uv[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(m.uv()[k], uv[k]);
    // The water shares the square, 0.8 higher.
    EXPECT_EQ(VoxelMap::goMapWater->GetComponent<engine::MeshFilter>()->sharedMesh.get(), &m);

    auto* box = platform->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    // Centre and size span -256 to 384 like the mesh (64 - 320 and 64 + 320); the box has no
    // height and lies at y 0.
    EXPECT_EQ(box->center, Vector3(64, 0, 64));
    EXPECT_EQ(box->size, Vector3(640, 0, 640));
}

TEST_F(BackgroundTest, RenderAllMeshesEveryChunkAndBothGlassKinds) {
    NewWorld(2, 1, 2);
    // A floor one block thick over the whole 32 by 32 map, so that no ground chunk is empty. The
    // two glass blocks stand on it at y 1, and their type picks the static or the dynamic glass
    // chunk.
    Fill(0, 0, 0, 31, 0, 31, kWhite, 1);
    VoxelMap::SetBlock(3, 1, 3, kWhite, VoxelAtlas::FlagGlassStatic);
    VoxelMap::SetBlock(5, 1, 3, kWhite, VoxelAtlas::FlagGlassDynamic);
    // Setting blocks may have raised these flags, and then the glass checks after RenderAll would
    // prove nothing.
    VoxelMap::m_NeedRenderStaticGlass = VoxelMap::m_NeedRenderDynamicGlass = false;
    VoxelMap::RenderAll();

    int objects = 0;
    for (int x = 0; x < VoxelMap::MAP_SIZE_X; ++x)
        for (int z = 0; z < VoxelMap::MAP_SIZE_Z; ++z) {
            CChunk* c = VoxelMap::chunks->Get(x, 0, z);
            ASSERT_TRUE(c);
            EXPECT_FALSE(c->dirty);
            if (c->go) ++objects;
        }
    // Sixteen objects are four chunks along x and four along z, so a chunk covers 8 by 8 blocks of
    // the floor.
    EXPECT_EQ(objects, 16);
    EXPECT_TRUE(VoxelMap::StaticGlassChunk->go) << "RenderAll asks for glass whatever the flags were";
    EXPECT_TRUE(VoxelMap::DynamicGlassChunk->go);
    EXPECT_FALSE(VoxelMap::m_NeedRenderStaticGlass);
    EXPECT_FALSE(VoxelMap::m_NeedRenderDynamicGlass);
}
