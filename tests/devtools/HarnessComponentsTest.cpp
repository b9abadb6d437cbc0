// The small hand-placed test components: H toggles an object, the texture timing logs both reads,
// and the palette test loads the palette.
#include <gtest/gtest.h>

#include "devtools/HarnessComponents.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelPalette.h"

namespace {

using HarnessComponentsTest = testsupport::EngineFixture;

TEST_F(HarnessComponentsTest, ToggleTimingAndPalette) {
    GameObject* shown = GameObject::Create("shown");
    auto* toggle = GameObject::Create("toggle")->AddComponent<ToggleObjectEnable>();
    toggle->_go = shown;
    for (bool expected : {false, true}) {
        PressKey(engine::KeyCode::H);
        Step();
        ReleaseKey(engine::KeyCode::H);
        Step();
        EXPECT_EQ(shown->activeSelf(), expected);
        EXPECT_EQ(toggle->_enabled, expected);
    }

    GameObject* timer = GameObject::Create("timer");
    timer->SetActive(false);
    timer->AddComponent<TextureVsArrayTestSpeed>()->tex = engine::Texture2D::Create(8, 4);
    timer->SetActive(true);
    Step();
    EXPECT_TRUE(Logged("Tex 8,4 read MS: "));
    EXPECT_TRUE(Logged("Array 8,4 read MS: "));

    testsupport::UseVoxelMode();  // the palette belongs to the tiled block sides
    VoxelPalette::loaded = false;
    GameObject::Create("palette")->AddComponent<RGBtoIntTest>();
    Step();
    EXPECT_TRUE(VoxelPalette::loaded);
}

}  // namespace
