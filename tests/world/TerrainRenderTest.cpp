// The background terrain drawn headless: fine chunks at LOD 0 next to the viewer, coarse LOD 4
// chunks beyond them, flat shaded so the facet sizes show. The picture is written to
// terrain_lod.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Main.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pixels.h"
#include "world/TerrainGenerator.h"
#include "world/ThreadedDataRequester.h"
#include "world/ThreadedDataUpdater.h"

using namespace engine;
using namespace TerrainBuildSystem;

namespace {

class TerrainRender : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A skip in SetUp keeps the test body from running, so the test may take a working 480 x
        // 360 screen for granted.
        if (!StartPictureEngine(480, 360)) GTEST_SKIP() << "no OpenGL on this machine";
    }
};

// Rolling hills over the first 256 units of the map; the rest of the map is flat at 0.
std::shared_ptr<Texture2D> Hills() {
    const int size = 256;
    auto tex = Texture2D::Create(size, size);
    std::vector<Color32> px(static_cast<size_t>(size * size));
    for (int z = 0; z < size; ++z)
        for (int x = 0; x < size; ++x) {
            // The product of sine and cosine stays within -1 to 1, so v stays within 0 to 1 and v
            // * 255 fits a byte. At x = 0 the sine is 0, v is 0.5 and the stored red is 127.
            float v = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.15f) *
                                 std::cos(static_cast<float>(z) * 0.12f);
            px[static_cast<size_t>(z * size + x)] = Color32(static_cast<uint8_t>(v * 255), 0, 0, 255);
        }
    tex->SetPixels32(px);
    return tex;
}

}  // namespace

TEST_F(TerrainRender, NearChunksAreFinerThanFarOnes) {
    GameObject* go = GameObject::Create("Terrain");
    auto* requester = go->AddComponent<ThreadedDataRequester>();
    auto* updater = go->AddComponent<ThreadedDataUpdater>();
    auto* g = go->AddComponent<TerrainGenerator>();
    // previousLODIndex, checked below, is a place in this list and not a LOD number: index 1 means
    // the second entry, which is LOD 4.
    g->detailLevels = {{0, 40, true, false, false}, {4, 400, true, false, false}};
    g->heightMapSettings->heightMultiplier = 21;  // heights 0..20
    g->textureSettings->layers = {
        {Color(0.25f, 0.6f, 0.2f, 1)}, {Color(0.55f, 0.4f, 0.25f, 1)}, {Color(0.95f, 0.95f, 0.95f, 1)}};
    g->textureSettings->layers[1].startHeight = 0.45f;
    g->textureSettings->layers[2].startHeight = 0.8f;
    g->m_TerrainTexture = Hills();
    g->mapMaterial = Material::Create("VertexColor/Lit");

    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    sun->transform()->SetEulerAngles(Vector3(50, -30, 0));

    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({125, 90, -20});
    camGo->transform()->LookAt({125, 0, 90});
    auto* cam = camGo->AddComponent<Camera>();
    cam->farClipPlane = 1000;
    cam->clearFlags = CameraClearFlags::SolidColor;
    const Color sky(0.55f, 0.75f, 0.95f, 1);
    cam->backgroundColor = sky;
    Main::Viewer = camGo->transform();

    // WaitIdle lets the background work finish and Step takes up the results, which may ask for
    // more work, so the loop ends when both queues are empty. They can also be empty before the
    // first requests, hence f > 2: at least four frames run. The cap of 200 keeps a terrain that
    // does not settle from hanging the test.
    for (int f = 0; f < 200; ++f) {
        requester->WaitIdle();
        Step();
        if (f > 2 && requester->QueuedCount() == 0 && updater->PendingCount() == 0) break;
    }
    TerrainChunk* nearChunk = g->FindChunk(2, 0);
    TerrainChunk* farChunk = g->FindChunk(2, 3);
    ASSERT_TRUE(nearChunk && farChunk);
    EXPECT_EQ(nearChunk->previousLODIndex, 0);
    EXPECT_EQ(farChunk->previousLODIndex, 1);
    ASSERT_TRUE(nearChunk->ShownMesh() && farChunk->ShownMesh());
    EXPECT_EQ(nearChunk->ShownMesh()->vertexCount(), 15000) << "flat shaded: one vertex per index";
    // 15000 indices are 2500 squares of 6, and the far mesh must stay below a quarter of that,
    // 3750 vertices.
    EXPECT_LT(farChunk->ShownMesh()->vertexCount(), 15000 / 4);

    // One more frame, so that the capture also shows meshes taken up in the last pass of the loop.
    Step();
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "terrain_lod.png");

    // The height is looked up at the same map position, so the probed point lies on the ground and
    // its pixel shows terrain if the chunk was drawn.
    auto probe = [&](float x, float z) {
        float h = HeightMapGenerator::GetHeight(static_cast<int>(x), static_cast<int>(z));
        return testsupport::PixelOf(*shot, *cam, Vector3(x, h, z));
    };
    // The tolerance of 0.02 is about 5 steps of an 8-bit channel, enough for rounding in the
    // picture.
    auto isSky = [&](Color c) {
        return std::fabs(c.r - sky.r) < 0.02f && std::fabs(c.g - sky.g) < 0.02f &&
               std::fabs(c.b - sky.b) < 0.02f;
    };
    EXPECT_FALSE(isSky(probe(125, 20))) << "a near chunk is drawn";
    EXPECT_FALSE(isSky(probe(125, 170))) << "a far chunk is drawn";
    Color top = shot->GetPixel(240, 355);
    EXPECT_TRUE(isSky(top)) << "sky above the horizon";
}
