// A voxel scene drawn headless: an island in the water with a wall holding a static glass window,
// a few dynamic glass blocks in front of it, and the map overview seen by a top-down camera in the
// upper right corner. The picture is written to voxel_glass.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include "core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Pixels.h"
#include "tests/world/ChunkMeshFixture.h"
#include "world/VoxelRadar.h"

using namespace engine;
using namespace chunkmesh;

namespace {

const Color kSea{0.15f, 0.35f, 0.8f, 1};
const Color kGrass{0.45f, 0.75f, 0.3f, 1};
const Color kEarth{0.55f, 0.4f, 0.25f, 1};
const Color kWindow{0.5f, 0.9f, 1.0f, 0.8f};
const Color kDynamicGlass{1.0f, 0.45f, 0.2f, 0.9f};
const Color kSky{0.75f, 0.75f, 0.75f, 1};

class GlassSceneRender : public ChunkMeshTest {
protected:
    void SetUp() override {
        ChunkMeshTest::SetUp();
        if (!StartPictureEngine(480, 320)) GTEST_SKIP() << "no OpenGL on this machine";
    }
    std::shared_ptr<Texture2D> Capture() {
        Step(2);
        return Screenshot::CaptureScreen();
    }
};

float Difference(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

}  // namespace

TEST_F(GlassSceneRender, StaticAndDynamicGlassWaterAndTheOverviewAreDrawn) {
    GameObject::Create("Map");
    NewWorld(2, 1, 2);                      // 32 x 16 x 32 blocks
    VoxelMap::SetBlock(0, 0, 0, kSea, 40);  // the block that asks for water
    Fill(6, 0, 6, 25, 0, 25, kEarth, 2);
    Fill(6, 1, 6, 25, 1, 25, kGrass, 1);
    Fill(8, 2, 18, 20, 6, 18, Color(0.6f, 0.6f, 0.6f, 1), 5);                 // a wall
    Fill(11, 3, 18, 17, 5, 18, kWindow, VoxelAtlas::FlagGlassStatic);         // its window
    Fill(10, 2, 12, 12, 2, 12, kDynamicGlass, VoxelAtlas::FlagGlassDynamic);  // glass blocks
    VoxelMap::SetBlock(11, 3, 12, kDynamicGlass, VoxelAtlas::FlagGlassDynamic);
    // Plain lit vertex colours, so the probes read the scene and not the atlas tiles.
    VoxelAtlas::mat = Material::Load("materials/vertexcolorlit");

    VoxelMap::RenderAll();
    VoxelRadar::GenerateRadar();
    VoxelMap::LoadBackground();
    ASSERT_TRUE(VoxelMap::StaticGlassChunk->go);
    ASSERT_TRUE(VoxelMap::DynamicGlassChunk->go);
    ASSERT_TRUE(VoxelMap::goMapWater);

    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>()->intensity = 0.8f;
    sun->transform()->SetEulerAngles(Vector3(50, 20, 0));

    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({16, 11, -7});
    camGo->transform()->LookAt({15, 2, 14});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = kSky;
    cam->cullingMask = ~(1 << Layers::TransparentFX);

    // The overview, straight down, in a square in the upper right corner.
    GameObject* radarGo = GameObject::Create("radarcam");
    radarGo->transform()->SetPosition({16, 40, 16});
    radarGo->transform()->SetEulerAngles(Vector3(90, 0, 0));
    auto* radar = radarGo->AddComponent<Camera>();
    radar->orthographic = true;
    radar->orthographicSize = 16;
    radar->cullingMask = 1 << Layers::TransparentFX;
    radar->clearFlags = CameraClearFlags::SolidColor;
    radar->backgroundColor = Color(0.1f, 0.1f, 0.1f, 1);
    radar->depth = 1;
    radar->rect = Rect(0.74f, 0.6f, 0.25f, 0.375f);  // 120 x 120 pixels

    auto shot = Capture();
    ASSERT_TRUE(shot);
    SavePng(*shot, "voxel_glass.png");

    auto at = [](const Texture2D& t, const Camera& c, const Vector3& world) {
        return testsupport::PixelOf(t, c, world);
    };
    const Vector3 window(14.5f, 4.5f, 18.0f), glassBlock(11.5f, 3.5f, 12.0f), sea(3.0f, 0.8f, 3.0f);
    const Color windowPx = at(*shot, *cam, window);
    const Color glassPx = at(*shot, *cam, glassBlock);

    // The water is the sea colour, lit.
    const Color seaPx = at(*shot, *cam, sea);
    EXPECT_GT(seaPx.b, seaPx.r + 0.25f);
    EXPECT_GT(seaPx.b, seaPx.g + 0.1f);

    // The overview: grass columns in the fixed grass colour, the wall's top grey, open water black.
    const Color grassTop = at(*shot, *radar, {7.5f, 0, 7.5f});
    EXPECT_NEAR(grassTop.r, 143.0f / 255, 0.03f);
    EXPECT_NEAR(grassTop.g, 210.0f / 255, 0.03f);
    EXPECT_NEAR(grassTop.b, 87.0f / 255, 0.03f);
    const Color wallTop = at(*shot, *radar, {9.5f, 0, 18.5f});
    EXPECT_NEAR(wallTop.r, 0.5f, 0.03f);
    EXPECT_NEAR(wallTop.b, 0.5f, 0.03f);
    const Color empty = at(*shot, *radar, {3.5f, 0, 28.5f});
    EXPECT_LT(empty.r + empty.g + empty.b, 0.05f);

    // Each glass kind changes the picture where it stands: drawn without it, the pixel differs.
    VoxelMap::StaticGlassChunk->go->SetActive(false);
    VoxelMap::DynamicGlassChunk->go->SetActive(false);
    auto bare = Capture();
    ASSERT_TRUE(bare);
    EXPECT_GT(Difference(windowPx, at(*bare, *cam, window)), 0.1f) << "static glass";
    EXPECT_GT(Difference(glassPx, at(*bare, *cam, glassBlock)), 0.1f) << "dynamic glass";
    EXPECT_GT(windowPx.b, windowPx.r) << "the window is tinted cyan";
    EXPECT_GT(glassPx.r, glassPx.b) << "the dynamic glass is tinted orange";
}
