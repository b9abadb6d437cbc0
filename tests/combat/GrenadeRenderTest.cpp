// Grenades drawn headless: the throw preview arc of a held grenade over a floor, and a flash going off
// right in front of the camera at full strength. The pictures are grenade_preview.png and
// grenade_flash.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/GOC.h"
#include "combat/Grenade.h"
#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "hud/HUD.h"
#include "match/Controll.h"
#include "match/VoxelControll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/Pixels.h"

using namespace engine;

namespace {

// Renders grenade scenes offscreen, saves each picture and judges it by its pixels. SetUp builds
// the view the tests share: a camera with a plain background, a light and a floor with both a mesh
// and a collider, so that what is drawn is also what a throw can hit. Each test then places its
// own objects, steps the engine until the effect is on screen and captures it. The game code finds
// the camera through the Controll statics, which therefore have to be set before any frame is
// stepped.
class GrenadeView : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A skip raised in SetUp returns from it at once and keeps the test body from running, so
        // nothing below is created without a picture engine.
        if (!StartPictureEngine(640, 400)) GTEST_SKIP() << "no OpenGL on this machine";
        GameObject::Create("goc")->AddComponent<GOC>();
        GameObject* camGo = GameObject::Create("cam");
        cam = camGo->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.45f, 0.55f, 0.7f, 1);
        cam->fieldOfView = 60;
        cam->nearClipPlane = 0.05f;
        camGo->transform()->SetPosition(Vector3(0, 1.6f, 0));
        camGo->transform()->SetLocalEulerAngles(Vector3(10, 0, 0));  // a little down
        Controll::trCamera = camGo->transform();
        Controll::csCam = cam;
        GameObject* sun = GameObject::Create("sun");
        sun->AddComponent<Light>();
        sun->transform()->SetEulerAngles(Vector3(50, 30, 0));

        GameObject* floor = GameObject::Create("floor");
        floor->layer = Layers::LevelCollision;
        // The scaled cube is 1 high and centred at -0.5, which puts its top at y = 0. Along z it
        // runs from -10 to 50, leaving room for a long throw.
        floor->transform()->SetPosition(Vector3(0, -0.5f, 20));
        floor->transform()->SetLocalScale(Vector3(60, 1, 60));
        floor->AddComponent<MeshFilter>()->SetMesh(Mesh::Load("Cube"));
        auto mat = Material::Create("Mobile/Diffuse");
        mat->SetColor("_Color", Color(0.35f, 0.4f, 0.3f, 1));
        floor->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        floor->AddComponent<BoxCollider>();
    }
    Camera* cam = nullptr;
};

}  // namespace

TEST_F(GrenadeView, ThrowPreviewArcOverTheFloor) {
    auto* sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
    Controll::active = true;
    Controll::voxelplayer = true;
    // The thrower stands at the origin; the picture is taken from the side of the throw.
    VoxelControll::trCamera = GameObject::Create("thrower")->transform();
    // Two cameras are in play: the preview starts from VoxelControll::trCamera, the picture is
    // drawn through Controll::trCamera. The second stands at x = 30 and is turned -90 degrees to
    // look back along -x, so the throw along z crosses the image sideways.
    VoxelControll::trCamera->SetPosition(Vector3(0, 1.6f, 0));
    Controll::trCamera->SetPosition(Vector3(30, 6, 18));
    Controll::trCamera->SetLocalEulerAngles(Vector3(8, -90, 0));
    auto w = std::make_shared<GameClass::WeaponObject>();
    w->it = std::make_shared<GameClass::BaseItemInfo>(64, 0, "hegrenade");
    w->it->subid = 8;
    sh->currweapon = w;
    // Looking up to throw far; the camera itself looks down at the floor.
    VoxelControll::trCamera->SetLocalEulerAngles(Vector3(345, 0, 0));
    // Positive pitch looks down, so the 345 above means 15 degrees up. The sixty frames give the
    // preview time to be built and its line time to fade in.
    Step(60);
    Controll::active = false;  // keep that preview for the picture
    Step(2);
    ASSERT_TRUE(sh->goLR && sh->goLR->activeSelf());
    // At least one recorded bounce shows that the predicted path really came down on the floor's
    // collider.
    ASSERT_GE(ProjectilePredict::GetBounces().size(), 1u);
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "grenade_preview.png");
    // The arc: pixels that are neither sky nor floor (the line fades in from transparent).
    const Color sky = shot->GetPixel(5, shot->height() - 5), ground = shot->GetPixel(320, 5);
    auto diff = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    int arc = 0;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) {
            const Color c = shot->GetPixel(x, y);
            // The condition adds 1 for a pixel whose summed channel difference from both
            // references is above 0.08. The total needed is small against the 256,000 pixels
            // because the line is thin.
            arc += diff(c, sky) > 0.08f && diff(c, ground) > 0.08f;
        }
    EXPECT_GT(arc, 150);
    Controll::voxelplayer = false;
}

TEST_F(GrenadeView, FlashInFrontBlindsAtFullStrength) {
    HUD* hud = testsupport::MakeHud();
    ASSERT_TRUE(hud);
    GameObject* go = GameObject::Create("grenade_flash");
    // 2.5 ahead and 0.6 below the camera, about 2.57 units away and in view.
    go->transform()->SetPosition(Vector3(0, 1.0f, 2.5f));
    auto* g = go->AddComponent<Grenade>();
    g->m_Type = Grenade::kTypeFlash;
    // With no gravity, no velocity and active false the grenade stays where it was put. The fuse
    // does not depend on active, so it still goes off.
    g->m_Gravity = 0;
    g->m_CurrentVelocity = Vector3();
    g->active = false;
    // 0 arms the grenade, and the fuse is a moment on the realtime clock. The 0.2 s stepped below
    // outlast its 0.05 s while the flash is still at full strength.
    g->ExplodeEffect = 0;
    g->tExplodeTime = Time::realtimeSinceStartup() + 0.05f;
    StepSeconds(0.2f);
    EXPECT_EQ(Grenade::flashes, 1);
    EXPECT_TRUE(hud->bActiveFlash);
    EXPECT_FLOAT_EQ(hud->cFlash.a, 1.0f);
    if (GameObject* canvas = GameObject::Find("Canvas", true)) canvas->SetActive(true);
    Step(2);
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "grenade_flash.png");
    const Color mid = shot->GetPixel(320, 200);
    // Pure white sums to 3, while the background colour sums to only 1.7, so a weak or missing
    // overlay cannot reach 2.7.
    EXPECT_GT(mid.r + mid.g + mid.b, 2.7f) << "the view is white";
}
