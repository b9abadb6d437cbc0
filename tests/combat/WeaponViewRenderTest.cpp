// The local first-person view drawn headless: the rifle held at rest in front of the camera, a wall
// ahead with bullet holes on it and a tracer streak on its way there; and the rifle fired on the
// training ground, its muzzle flash over the muzzle for one flash time; and a close hit's blood puff.
// The pictures are weapon_view.png, muzzle_flash.png and blood_puff.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/Tracer.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pixels.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/VCGen.h"

using namespace engine;

namespace {

class WeaponView : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(640, 400)) GTEST_SKIP() << "no OpenGL on this machine";
    }
};

float Brightness(const Color& c) {
    return (c.r + c.g + c.b) / 3.0f;
}

class FirstPersonPicture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(1280, 720)) GTEST_SKIP() << "no OpenGL on this machine";
    }
};

// A flash's fire: hot and yellow to orange, never the blue of the sky or the grey of the range.
bool FlashColoured(const Color& c) {
    return c.r > 0.8f && c.g > 0.45f && c.b < 0.75f * c.r;
}

// The pixels that look like a flash in `shot` and did not in `before`, within `radius` of a point.
testsupport::PixelBox NewFlashPixels(const Texture2D& before, const Texture2D& shot, Vector3 at, int radius) {
    testsupport::PixelBox box;
    for (int y = std::max(0, static_cast<int>(at.y) - radius);
         y < std::min(shot.height(), static_cast<int>(at.y) + radius); ++y)
        for (int x = std::max(0, static_cast<int>(at.x) - radius);
             x < std::min(shot.width(), static_cast<int>(at.x) + radius); ++x)
            if (FlashColoured(shot.GetPixel(x, y)) && !FlashColoured(before.GetPixel(x, y))) box.Add(x, y);
    return box;
}

}  // namespace

TEST_F(WeaponView, RifleInViewWithHolesOnTheWallAndATracer) {
    Main::UseMeshCacheLoad = false;
    Main::UseNewWeaponData = false;
    Items::Load();
    Main::UseMeshCacheLoad = true;
    VCGen::CacheHandsTemplate();
    PrefabGen::CreateMuzzles();

    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.55f, 0.62f, 0.72f, 1);
    cam->fieldOfView = 50;
    cam->nearClipPlane = 0.01f;
    Controll::trCamera = camGo->transform();
    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles(Vector3(40, 30, 0));

    // A light wall 12 units ahead.
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->SetPosition(Vector3(0, 0, 12.1f));
    wall->transform()->SetLocalScale(Vector3(30, 20, 0.2f));
    wall->AddComponent<MeshFilter>()->SetMesh(Mesh::Load("Cube"));
    auto wallMat = Material::Create("Mobile/Diffuse");
    wallMat->SetColor("_Color", Color(0.85f, 0.82f, 0.74f, 1));
    wall->AddComponent<MeshRenderer>()->SetSharedMaterial(wallMat);
    wall->AddComponent<BoxCollider>();
    GameObject::Create("goc")->AddComponent<GOC>();

    auto* sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
    HUDInv::AddWeapon(0, Items::GetItemID("AK47"), 777, 0, 0, 0, 0, 0, 0);
    sh->SelectWeapon(0, true, false);
    ASSERT_TRUE(sh->currweapon);
    Controll::active = true;
    StepSeconds(1.0f);  // eased into place after the landing dip

    const Vector3 holes[] = {{-1.2f, 0.9f, 0}, {-0.7f, 1.3f, 0}, {-1.5f, 0.4f, 0}, {0.6f, 1.6f, 0}};
    for (const Vector3& h : holes) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(h + Vector3(0, 0, 1), Vector3(0, 0, 1), hit, 20.0f));
        Misc::CreateHole(hit);
    }
    ASSERT_EQ(Misc::BulletHole.size(), 4u);
    // A streak from just past the muzzle toward the wall's upper left, caught 0.2 s into its flight.
    const Vector3 from(0.35f, -0.25f, 1.5f), to(-0.9f, 1.1f, 12.0f);
    Tracer::Add(from, to, 0);
    StepSeconds(0.02f);
    ASSERT_EQ(Tracer::p.size(), 1u);
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "weapon_view.png");

    auto probe = [&](const Vector3& world) { return testsupport::PixelOf(*shot, *cam, world); };
    // The holes are dark on the light wall.
    const float wallLight = Brightness(probe(Vector3(-3.0f, -1.0f, 12.0f)));
    for (const auto& h : Misc::BulletHole)
        EXPECT_LT(Brightness(probe(h.go->transform()->position())), wallLight - 0.3f);
    // The weapon is drawn over the wall, below and right of the centre.
    const Vector3 vp = cam->WorldToViewportPoint(sh->currweapon->goWeapon->transform()->position());
    EXPECT_TRUE(vp.x > 0.5f && vp.x < 1 && vp.y > 0 && vp.y < 0.5f && vp.z > 0);
    EXPECT_GT(std::abs(Brightness(probe(sh->currweapon->goWeapon->transform()->position())) - wallLight),
              0.05f);
    // The streak's middle is tinted yellow.
    const auto& t = Tracer::p[0];
    const Color mid = probe(t.csLR->GetPosition(1) - t.dir * 2.0f);
    EXPECT_GT(mid.r, mid.b + 0.05f);
}

TEST_F(FirstPersonPicture, AShotOnTheTrainingGroundFlashesOverTheMuzzleForOneFlashTime) {
    Main::UseMeshCacheLoad = false;
    Main::UseNewWeaponData = false;
    Items::Load();
    Main::UseMeshCacheLoad = true;
    VCGen::CacheHandsTemplate();
    PrefabGen::CreateMuzzles();
    ASSERT_TRUE(LoadScene("scenes/map_vornpoligon"));
    GameObject* spawn = GameObject::Find("LocalSpawn");
    ASSERT_TRUE(spawn);

    // Standing at the training ground's spawn, looking down the range.
    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = Controll::basefov;
    cam->nearClipPlane = 0.01f;
    camGo->transform()->SetPosition(spawn->transform()->position() + Vector3(0, 1.62f, 0));
    Controll::trCamera = camGo->transform();
    GameObject::Create("goc")->AddComponent<GOC>();
    auto* sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
    HUDInv::AddWeapon(0, Items::GetItemID("AK47"), 777, 0, 0, 0, 0, 0, 0);
    sh->SelectWeapon(0, true, false);
    ASSERT_TRUE(sh->currweapon && sh->currweapon->trBoneMuzzle);
    sh->currweapon->SetAmmo(30, 90);
    Controll::active = true;
    StepSeconds(1.0f);
    auto before = Screenshot::CaptureScreen();
    ASSERT_TRUE(before);

    // The attack key held for one frame fires one shot.
    ControllTouch::inAttackKey = true;
    Step(1);
    ControllTouch::inAttackKey = false;
    ASSERT_TRUE(sh->currweapon->bMuzzle);
    auto firing = Screenshot::CaptureScreen();
    ASSERT_TRUE(firing);
    SavePng(*firing, "muzzle_flash.png");
    const Vector3 muzzle = cam->WorldToScreenPoint(sh->currweapon->trBoneMuzzle->position());
    ASSERT_GT(muzzle.z, 0.0f);
    const auto flash = NewFlashPixels(*before, *firing, muzzle, 120);
    ASSERT_GT(flash.count, 0) << "no flash near the muzzle at " << muzzle.x << ", " << muzzle.y;
    EXPECT_GE(flash.x1 - flash.x0 + 1, 15) << "the flash is too narrow to be seen";
    EXPECT_GE(flash.y1 - flash.y0 + 1, 15) << "the flash is too low to be seen";
    EXPECT_TRUE(muzzle.x >= flash.x0 - 4 && muzzle.x <= flash.x1 + 4 && muzzle.y >= flash.y0 - 4 &&
                muzzle.y <= flash.y1 + 4)
        << "over the muzzle";

    // 0.025 s on it is out.
    StepSeconds(0.025f);
    EXPECT_FALSE(sh->currweapon->bMuzzle);
    auto after = Screenshot::CaptureScreen();
    ASSERT_TRUE(after);
    EXPECT_LT(NewFlashPixels(*before, *after, muzzle, 120).count, flash.count / 10 + 1);
}

// A hit on a body 1 m ahead: the hit scan's puff there is `scale` = 1 + 0.015 x 1 across per
// particle. What shows of it is the puff texture's cloud inside the particles' squares.
TEST_F(FirstPersonPicture, ACloseHitsBloodPuff) {
    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.55f, 0.62f, 0.72f, 1);
    cam->fieldOfView = Controll::basefov;
    cam->nearClipPlane = 0.01f;
    GameObject::Create("goc")->AddComponent<GOC>();
    const float scale = 1.0f * 0.015f + 1.0f;
    Misc::CreateBlood(Vector3(0, 0, 1), scale);
    // The screen height at 1 m, in metres, and one particle's square there in pixels.
    const float view = 2.0f * std::tan(Controll::basefov * 0.5f * 3.14159265f / 180.0f);
    const float particlePx = scale / view * 720.0f;
    int widest = 0, tallest = 0;
    for (int frame = 0; frame < 20; ++frame) {
        Step(1);
        auto shot = Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        const auto red = testsupport::FindPixels(*shot, engine::Rect(0, 0, 1280, 720), [](const Color& c) {
            return c.r > c.g + 0.15f && c.r > c.b + 0.15f;
        });
        if (red.count == 0) continue;
        if (red.x1 - red.x0 + 1 > widest) {
            widest = red.x1 - red.x0 + 1;
            SavePng(*shot, "blood_puff.png");
        }
        tallest = std::max(tallest, red.y1 - red.y0 + 1);
    }
    std::printf(
        "blood puff at 1 m: particles %.0f px across (%.2f m), the cloud seen at most %d x %d px of "
        "1280 x 720\n",
        particlePx, scale, widest, tallest);
    // The particles are as large as the hit asks (a 1 m square at 1 m is most of the screen), and
    // no larger: at most one particle plus the spread of the burst (0.1 m around, 0.6 m/s for 0.3 s).
    const float pxPerMetre = 720.0f / view;
    EXPECT_GT(widest, particlePx / 2) << "the size is the hit's scale";
    EXPECT_LE(widest, particlePx + 2 * (0.1f + 0.6f * 0.3f) * pxPerMetre + 8);
}
