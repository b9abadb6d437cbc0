// A meshed hill drawn headless: a stepped hill of grass over earth across several chunks, lit by a
// sun, where the terrace at the foot of each step darkens towards the step (corner occlusion in the
// vertex colours). The picture is written to chunk_hill.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Pixels.h"
#include "tests/world/ChunkMeshFixture.h"

using namespace engine;
using namespace chunkmesh;

namespace {

class ChunkHillRender : public ChunkMeshTest {
protected:
    void SetUp() override {
        ChunkMeshTest::SetUp();
        if (!StartPictureEngine(480, 320)) GTEST_SKIP() << "no OpenGL on this machine";
    }
};

// Square terraces three blocks wide around the middle of a 32 x 32 area, one block higher each.
int HillHeight(int x, int z) {
    float d = std::max(std::fabs(x - 15.5f), std::fabs(z - 15.5f));
    return 1 + static_cast<int>((16.0f - d) / 3.0f);
}

float Brightness(const Color& c) {
    return (c.r + c.g + c.b) / 3.0f;
}

}  // namespace

TEST_F(ChunkHillRender, MeshedHillShowsOcclusionAtTheFootOfEachStep) {
    GameObject::Create("Map");
    NewWorld(2, 1, 2);  // 32 x 16 x 32 blocks in 8-block chunks
    const Color grass(0.45f, 0.75f, 0.3f, 1), earth(0.55f, 0.4f, 0.25f, 1);
    for (int x = 0; x < 32; ++x)
        for (int z = 0; z < 32; ++z) {
            int h = HillHeight(x, z);
            for (int y = 0; y < h; ++y)
                VoxelMap::SetBlock(x, y, z, y == h - 1 ? grass : earth, y == h - 1 ? 1 : 2);
        }
    // Plain lit vertex colours, so the probes read the occlusion and not the atlas tiles' pictures.
    VoxelAtlas::mat = engine::Material::Load("materials/vertexcolorlit");
    RenderEverything();
    int objects = 0;
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z)
            if (CChunk* c = VoxelMap::chunks->Get(x, 0, z); c && c->go) ++objects;
    EXPECT_EQ(objects, 16);

    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>()->intensity = 0.8f;
    sun->transform()->SetEulerAngles(Vector3(55, 30, 0));

    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({2, 15, -8});
    camGo->transform()->LookAt({16, 2, 12});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.55f, 0.7f, 0.9f, 1);

    Step(2);
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "chunk_hill.png");

    auto probe = [&](const Vector3& world) { return testsupport::PixelOf(*shot, *cam, world); };
    // The outer terrace (z 0 to 2, top at y = 1) meets the first step at z = 3: its grass is lit in
    // the open and darkened along the step. Same face direction, same colour: only occlusion differs.
    Color open = probe({16.5f, 1.0f, 0.5f});
    Color foot = probe({16.5f, 1.0f, 2.93f});
    EXPECT_GT(open.g, open.b + 0.15f) << "the grass is drawn";
    EXPECT_LT(Brightness(foot), Brightness(open) - 0.12f) << "occlusion darkens the foot of the step";
    // The riser of the step darkens towards the terrace it stands on.
    Color riserTop = probe({16.5f, 1.9f, 3.0f});
    Color riserFoot = probe({16.5f, 1.1f, 3.0f});
    EXPECT_LT(Brightness(riserFoot), Brightness(riserTop) - 0.1f);
    // The sky shows above the hill, in the top left corner.
    Color sky = shot->GetPixel(4, shot->height() - 4);
    EXPECT_NEAR(sky.b, 0.9f, 0.05f);
}
