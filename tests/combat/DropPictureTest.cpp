// A picture of the classic map with a dropped rifle resting on the floor, a power-up and a
// power-up drop with its floor ring, drawn headless.
#include <gtest/gtest.h>

#include "combat/Grenade.h"
#include "combat/ItemTools.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "match/Controll.h"
#include "match/PLHUtil.h"
#include "tests/support/MapPicture.h"
#include "tests/support/Pixels.h"

namespace {

class DropPicture : public testsupport::MapPictureFixture {
protected:
    DropPicture() : MapPictureFixture(960, 540) {}
};

TEST_F(DropPicture, DroppedRifleAndPowerupsOnTheYardFloor) {
    Main::UseMeshCacheLoad = false;
    Main::UseNewWeaponData = false;
    Items::Load();
    Main::UseMeshCacheLoad = true;
    GameClass::BaseItemInfo* rifle = Items::GetItem(Items::GetItemID("AK47"));
    ASSERT_TRUE(rifle && rifle->pgo);
    ASSERT_NO_FATAL_FAILURE(LoadYard());

    // Thrown from eye height a little ahead of the camera; both come to rest on the floor.
    GameObject* dropped = ItemTools::Drop(rifle, 21, rifle->id, std::nullopt, Vector2(30, 0),
                                          Vector3(-0.7f, 1.6f, -6.0f), {}, 60);
    ASSERT_TRUE(dropped);
    GameObject* ringed = ItemTools::DropPowerup(rifle, 22, rifle->id, std::nullopt, Vector2(30, 0),
                                                Vector3(0.8f, 1.6f, -5.2f), {}, 60);
    ASSERT_TRUE(ringed);
    GameObject* powerup = PLHUtil::CreatePowerup(23, Vector3(2.2f, 0.5f, -3.0f), 2);
    ASSERT_TRUE(powerup);
    Grenade* a = dropped->GetComponent<Grenade>();
    Grenade* b = ringed->GetComponent<Grenade>();
    for (int i = 0; i < 400 && (a->active || b->active); ++i) Step(1, 0.02f);
    EXPECT_FALSE(a->active);
    EXPECT_FALSE(b->active);
    EXPECT_NEAR(dropped->transform()->position().y, 0.0f, 0.1f) << "the rifle lies on the floor";

    engine::Camera* camera = Controll::csCam ? Controll::csCam.get() : Main::camMenuCamera.get();
    Transform* cam = camera->transform();
    cam->SetPosition(Vector3(0, 1.6f, -9.0f));
    cam->SetRotation(Quaternion::Euler(28, 10, 0));
    camera->fieldOfView = 60.0f;
    Step(1);
    cam->SetPosition(Vector3(0, 1.6f, -9.0f));
    cam->SetRotation(Quaternion::Euler(28, 10, 0));
    Step(1);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "drops_yard.png");
    // The power-up's green and the rifle's dark metal where they lie; floor tiles are light grey.
    const Color green = testsupport::PixelOf(*shot, *camera, powerup->transform()->position());
    EXPECT_TRUE(green.g > 0.6f && green.r < 0.6f) << "the power-up";
    bool dark = false;
    for (float dx = -0.3f; dx <= 0.3f && !dark; dx += 0.02f) {
        const Color c =
            testsupport::PixelOf(*shot, *camera, dropped->transform()->position() + Vector3(dx, 0.02f, 0));
        dark = c.r + c.g + c.b < 1.2f;
    }
    EXPECT_TRUE(dark) << "the rifle on the floor";
}

}  // namespace
