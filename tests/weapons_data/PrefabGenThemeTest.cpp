// Flash themes: theme 0 retints every kind but smoke and empty, whose faint tint stays; theme 1
// turns the match camera's background blue only when the camera exists.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/PrefabGen.h"

namespace {

// Sets up PrefabGen's static material grids and the static Controll::csCam by hand, calls
// SetTheme, and reads the tints or the camera settings back. Because that state is shared between
// tests, each one fills in what it needs before the call.
class PrefabGenThemeTest : public testsupport::EngineFixture {};

TEST_F(PrefabGenThemeTest, ThemeZeroKeepsSmokeAndEmptyFaint) {
    const Color faint{0.5f, 0.5f, 0.5f, 0.15f};
    for (int kind = 0; kind < PrefabGen::kFlashKinds; ++kind) {
        for (auto* grid : {&PrefabGen::mMat, &PrefabGen::mMat_s, &PrefabGen::mMatF}) {
            for (auto& m : (*grid)[static_cast<size_t>(kind)]) {
                // Each cell gets a material of its own, so a retint of one kind cannot show up in
                // another.
                m = engine::Material::Create("particle_additive");
                m->SetColor("_TintColor", faint);
            }
        }
    }
    PrefabGen::mMat[2][1] = nullptr;  // a missing cell is passed over
    PrefabGen::SetTheme(0);
    EXPECT_EQ(PrefabGen::theme, 0);
    for (int kind = 0; kind < PrefabGen::kFlashKinds; ++kind) {
        // Kinds 5 and 6 keep the alpha of 0.15 set above, the others rise to 0.5. Red is 0.5
        // before and after, so alpha alone tells a retint.
        const float a = (kind == 5 || kind == 6) ? 0.15f : 0.5f;
        for (auto* grid : {&PrefabGen::mMat, &PrefabGen::mMat_s, &PrefabGen::mMatF}) {
            for (auto& m : (*grid)[static_cast<size_t>(kind)]) {
                if (!m) continue;
                EXPECT_FLOAT_EQ(m->GetColor("_TintColor").a, a) << kind;
                EXPECT_FLOAT_EQ(m->GetColor("_TintColor").r, 0.5f);
            }
        }
    }
}

TEST_F(PrefabGenThemeTest, ThemeOneSetsTheCameraBackgroundOnlyWhenItExists) {
    Controll::csCam = nullptr;
    PrefabGen::SetTheme(1);  // no camera: nothing happens
    EXPECT_EQ(PrefabGen::theme, 1);
    auto* cam = GameObject::Create("cam")->AddComponent<engine::Camera>();
    Controll::csCam = cam;
    // Theme 2 first brings the camera to Skybox, so SolidColor below can only come from theme 1.
    PrefabGen::SetTheme(2);
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Skybox);
    PrefabGen::SetTheme(1);
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(cam->backgroundColor.g, 49.0f / 255.0f);
    EXPECT_FLOAT_EQ(cam->backgroundColor.b, 83.0f / 255.0f);
    EXPECT_FLOAT_EQ(cam->backgroundColor.a, 1.0f);
    Controll::csCam = nullptr;
}

}  // namespace
