// A built-in voxel map seen at 1280 x 720 from above and from the world's corner: the view fills
// the whole picture, and from the corner at eye height 0 the map lies where perspective puts it.
// Written to voxel_view_above.png and voxel_view_corner.png in the pictures folder.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "core/EngineSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace {

constexpr int kW = 1280, kH = 720;
const Color kClear(0.2f, 0.3f, 0.5f, 1);

class VoxelMapView : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(kW, kH)) GTEST_SKIP() << "no OpenGL on this machine";
        EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimization);
        Controll::voxelplayer = true;
        VoxelPalette::loaded = false;
        VoxelPalette::Init(false);
        VoxelAtlas::loaded = false;
        VoxelAtlas::Init();
        VoxelMap::Clear();
        VoxelMap::LoadBin("hills", "Map", engine::Vector3Int(0, 0, 0), nullptr, 0);
        GameObject* go = GameObject::Create("cam");
        cam = go->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = kClear;
        cam->fieldOfView = 60;
        cam->farClipPlane = 1000;
    }
    void TearDown() override {
        VoxelMap::Clear();
        Controll::voxelplayer = false;
        EngineSettings::ApplyEngineMode(EngineSettings::MainEngineMode);
        EngineFixture::TearDown();
    }

    // Colours (quantised) other than the clear colour in one quarter of the picture, rows from the
    // bottom.
    static size_t SceneColours(const engine::Texture2D& shot, int qx, int qy) {
        std::set<std::tuple<int, int, int>> seen;
        for (int y = qy * kH / 2; y < (qy + 1) * kH / 2; y += 4)
            for (int x = qx * kW / 2; x < (qx + 1) * kW / 2; x += 4) {
                const Color c = shot.GetPixel(x, y);
                if (std::abs(c.r - kClear.r) + std::abs(c.g - kClear.g) + std::abs(c.b - kClear.b) < 0.02f)
                    continue;
                seen.insert(
                    {static_cast<int>(c.r * 32), static_cast<int>(c.g * 32), static_cast<int>(c.b * 32)});
            }
        return seen.size();
    }

    engine::Camera* cam = nullptr;
};

TEST_F(VoxelMapView, FromAboveTheMapFillsEveryQuarter) {
    ASSERT_TRUE(VoxelMap::chunks);
    const float sx = static_cast<float>(VoxelMap::BLOCK_SIZE_X),
                sz = static_cast<float>(VoxelMap::BLOCK_SIZE_Z);
    // Straight down from a height at which the picture's width covers less than the map.
    Transform* t = cam->transform();
    t->SetPosition(Vector3(sx / 2, 0.3f * std::min(sx, sz) + 16, sz / 2));
    t->SetEulerAngles(Vector3(90, 0, 0));
    Step(2);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), kW);
    ASSERT_EQ(shot->height(), kH);
    SavePng(*shot, "voxel_view_above.png");
    for (int qx : {0, 1})
        for (int qy : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "quarter " << qx << "," << qy);
            EXPECT_GT(SceneColours(*shot, qx, qy), 3u);
            // The quarter is covered: no clear colour near its outer corner.
            const Color corner = shot->GetPixel(qx ? kW - 3 : 2, qy ? kH - 3 : 2);
            EXPECT_GT(std::abs(corner.b - kClear.b) + std::abs(corner.r - kClear.r), 0.02f);
        }
}

TEST_F(VoxelMapView, FromTheWorldsCornerAtEyeHeightZeroOnlyTheUpperRightHoldsTheMap) {
    // A camera left at the origin, looking along +z: the map spans x >= 0 and y >= 0, so it fills the
    // part of the picture right of the centre and above the horizon, and nothing else.
    Step(2);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "voxel_view_corner.png");
    EXPECT_GT(SceneColours(*shot, 1, 1), 0u);
    EXPECT_EQ(SceneColours(*shot, 0, 0), 0u);
    EXPECT_EQ(SceneColours(*shot, 0, 1), 0u);
}

}  // namespace
