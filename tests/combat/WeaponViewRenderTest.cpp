// The local first-person view drawn headless: the rifle held at rest in front of the camera, a wall
// ahead with bullet holes on it and a tracer streak on its way there. The picture is
// weapon_view.png in build/<preset>/pictures.
#include <gtest/gtest.h>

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
