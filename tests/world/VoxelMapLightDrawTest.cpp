// The column-height picture drawn by a VoxelMapLight component: 256 x 256 pixels at the upper left
// of the screen, over whatever is below it. Written to voxel_heights.png.
#include <gtest/gtest.h>

#include "core/EngineSettings.h"
#include "engine/gui/GUI.h"
#include "match/Controll.h"
#include "tests/core/GuiShot.h"
#include "tests/engine/GuiTestUtil.h"
#include "tests/support/Pixels.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelMapLight.h"

using engine::Rect;
using testsupport::FindPixels;
using testsupport::GuiPixel;
using testsupport::PixelBox;

namespace {

class VoxelMapLightDraw : public guishot::GuiShotFixture {
protected:
    void SetUp() override {
        GuiShotFixture::SetUp();
        StartRendering(400, 320);
        EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
        VoxelMap::Clear();
    }
    void TearDown() override {
        VoxelMap::Clear();
        VoxelMapLight::ClearData();
        EngineSettings::ApplyEngineMode(EngineSettings::MainEngineMode);
        GuiShotFixture::TearDown();
    }
};

TEST_F(VoxelMapLightDraw, ThePictureFillsTheUpperLeft256Pixels) {
    if (IsSkipped()) return;
    // A 16 x 16 column world, all empty but one column 27 high of 32.
    VoxelMap::Create(1, 2, 1, "Map", engine::Vector3Int(0, 0, 0));
    VoxelMap::SetBlock(5, 27, 9, Color(1, 0, 0, 1), 1);
    VoxelMapLight::GenerateLight();
    guitest::MakeHook("backdrop", [] {
        engine::GUI::depth = 10;
        engine::GUI::DrawTexture(Rect(0, 0, 400, 320), TEX::tGray64);
    });
    GameObject::Create("heights")->AddComponent<VoxelMapLight>();
    Step(2);
    auto shot = Capture("voxel_heights.png");
    ASSERT_TRUE(shot);
    const auto& s = *shot;

    // The backdrop shows only outside the picture.
    const Color backdrop = GuiPixel(s, 390, 310);
    EXPECT_GT(backdrop.r, 0.15f);
    EXPECT_TRUE(Near(GuiPixel(s, 270, 100), backdrop));
    EXPECT_TRUE(Near(GuiPixel(s, 100, 270), backdrop));
    // Empty columns are black; the one high column is grey 27 / 32 around the middle of its
    // 16-pixel cell, texel row 0 at the bottom of the picture.
    EXPECT_TRUE(IsBlack(GuiPixel(s, 4, 4)));
    EXPECT_TRUE(IsBlack(GuiPixel(s, 250, 250)));
    const Color top = GuiPixel(s, 5 * 16 + 8, 256 - (9 * 16 + 8));
    EXPECT_NEAR(top.r, 27.0f / 32, 0.08f);
    const PixelBox high = FindPixels(s, Rect(0, 0, 256, 256), [](const Color& c) { return c.r > 0.4f; });
    EXPECT_GT(high.count, 16);
    EXPECT_GE(high.x0, 5 * 16 - 8);
    EXPECT_LE(high.x1, 6 * 16 + 8);
    EXPECT_GE(high.y0, 256 - 10 * 16 - 8);
    EXPECT_LE(high.y1, 256 - 9 * 16 + 8);
}

}  // namespace
