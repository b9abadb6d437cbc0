// The first-person arms holding the generated rifle, drawn headless from the camera they hang on:
// mid-way through the draw, and at rest at its end. The pictures are arms_wield.png and
// arms_rest.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/WeaponObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pixels.h"
#include "weapons_data/FWeapon.h"
#include "weapons_data/VCGen.h"
#include "weapons_data/WAnim.h"

using namespace engine;

namespace {

class ArmsRender : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(640, 400)) GTEST_SKIP() << "no OpenGL on this machine";
    }
};

bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
}

}  // namespace

TEST_F(ArmsRender, RifleInTheArmsMidWield) {
    Main::UseMeshCacheLoad = false;
    Main::UseNewWeaponData = false;
    Items::Load();
    Main::UseMeshCacheLoad = true;
    auto rifle = Items::iteminfo[static_cast<size_t>(Items::GetItemID("AK47"))];
    ASSERT_TRUE(rifle && rifle->pgo);
    VCGen::CacheHandsTemplate();

    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.55f, 0.62f, 0.72f, 1);
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.01f;

    auto wo = FWeapon::Create(camGo->transform(), rifle);
    ASSERT_TRUE(wo && wo->goWeapon && wo->goMagazine);
    GUIDevWeapon::LoadWeaponData(*wo, "p", rifle->codename, true);
    wo->tr->SetLocalPosition(wo->camera_pos);  // as the weapon view places it
    wo->vMagazinePos = wo->goMagazine->transform()->localPosition();
    wo->vMagazineRot = wo->goMagazine->transform()->localEulerAngles();
    WAnim::Load("f", rifle->codename, "wield", wo->anim_wield, *wo);
    ASSERT_TRUE(wo->anim_wield);
    ASSERT_EQ(wo->anim_wield->maxframe, 20);

    struct Shot {
        float t;
        const char* file;
    };
    const Shot shots[] = {{10.0f / 30.0f, "arms_wield.png"}, {wo->anim_wield->tmaxframe, "arms_rest.png"}};
    for (const Shot& s : shots) {
        WAnim::PlayFrame(s.t, wo.get(), wo->anim_wield.get());
        // The weapon sits in the right hand.
        ASSERT_EQ(wo->goWeapon->transform()->parent(), wo->goRArm[1]->transform());
        Step(2);
        auto shot = Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, s.file);
        auto probe = [&](const Vector3& world) { return testsupport::PixelOf(*shot, *cam, world); };
        // The receiver (model texel (8, 6), trigger at (12, 4)) is drawn in front of the background,
        // and so is every hand in view; at least one hand is.
        Transform* w = wo->goWeapon->transform();
        EXPECT_FALSE(Near(probe(w->TransformPoint(Vector3(-4.5f, 2.5f, 0))), cam->backgroundColor)) << s.file;
        int handsInView = 0;
        for (const Vector3& hand : {wo->goRArm[1]->transform()->TransformPoint(Vector3(9, 0, 0)),
                                    wo->goLArm[1]->transform()->TransformPoint(Vector3(-9, 0, 0))}) {
            const Vector3 vp = cam->WorldToViewportPoint(hand);
            if (vp.x < 0.02f || vp.x > 0.98f || vp.y < 0.02f || vp.y > 0.98f) continue;
            ++handsInView;
            EXPECT_FALSE(Near(probe(hand), cam->backgroundColor)) << s.file;
        }
        EXPECT_GE(handsInView, 1) << s.file;
        // The rifle's muzzle end is in view.
        const Vector3 vp = cam->WorldToViewportPoint(w->TransformPoint(Vector3(20, 2, 0)));
        EXPECT_TRUE(vp.x > 0 && vp.x < 1 && vp.y > 0 && vp.y < 1 && vp.z > 0) << s.file;
    }
}
