// A body carrying three of the generated weapons, drawn headless: the rifle in the hands, the sniper
// rifle of slot 0 on the back and the pistol of slot 1 on the right hip. Two pictures, from the right
// front and from behind: held_weapons_front.png and held_weapons_back.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/PlayerWeaponObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "tests/match/BodyFixture.h"
#include "tests/support/Pixels.h"

namespace {

class HeldWeaponsRender : public bodytest::Bodies {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(640, 400)) GTEST_SKIP() << "no OpenGL on this machine";
        GameObject::Create("Core")->AddComponent<PLH>();
        Main::goCanvas = Canvas("Canvas");
        Main::goCanvasDamage = Canvas("CanvasDamage");
        Controll::localid = 0;
    }
};

bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
}

TEST_F(HeldWeaponsRender, RifleInTheHandsSniperRifleOnTheBackPistolOnTheHip) {
    Main::UseMeshCacheLoad = false;
    Main::UseNewWeaponData = false;
    Items::Load();
    const int rifle = Items::GetItemID("AK47"), sniper = Items::GetItemID("AWP"),
              pistol = Items::GetItemID("GLOCK18");
    ASSERT_TRUE(Items::iteminfo[rifle] && Items::iteminfo[rifle]->pgo);
    ASSERT_TRUE(Items::iteminfo[sniper] && Items::iteminfo[pistol]);

    Controll::localid = 0;
    PLH::Add(0, "Me", 0, 1, 0, 0, 0);
    GameClass::PlayerData* p = Player(1, 0, Vector3(), 2);
    ASSERT_TRUE(p && p->po && p->po->go);
    // Slot 0 goes on the back and slot 1 on the hip whenever the hands hold another slot.
    PLH::AddPlayerWeapon(p, 0, sniper, 777, 0, 0, 0, 0, 0, 0, false);
    PLH::AddPlayerWeapon(p, 1, pistol, 777, 0, 0, 0, 0, 0, 0, false);
    PLH::AddPlayerWeapon(p, 4, rifle, 777, 0, 0, 0, 0, 0, 0, false);
    PLH::SelectWeapon(1, 4);
    Step(30);

    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.55f, 0.62f, 0.72f, 1);
    cam->fieldOfView = 40;
    cam->nearClipPlane = 0.05f;
    struct Shot {
        Vector3 from;
        const char* file;
    } shots[] = {{{2.1f, 1.5f, 2.2f}, "held_weapons_front.png"},
                 {{1.3f, 1.4f, -2.6f}, "held_weapons_back.png"}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        camGo->transform()->SetPosition(s.from);
        camGo->transform()->LookAt(Vector3(0, 1.0f, 0));
        Step(2);
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, s.file);
        // Each weapon's middle is drawn over the background where it is in view.
        for (const auto& w : {p->wpn[0], p->wpn[1], p->wpn[4]}) {
            ASSERT_TRUE(w && w->GoWeapon() && w->GoWeapon()->activeInHierarchy()) << w->itemid;
            auto* mr = w->GoWeapon()->GetComponent<engine::MeshRenderer>();
            ASSERT_TRUE(mr);
            const Vector3 mid = mr->bounds().center;
            const Vector3 vp = cam->WorldToViewportPoint(mid);
            if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1 || vp.z <= 0) continue;
            EXPECT_FALSE(Near(testsupport::PixelOf(*shot, *cam, mid), cam->backgroundColor)) << w->itemid;
        }
    }
    EXPECT_EQ(p->wpn[0]->GoWeapon()->transform()->parent(), p->po->goSpine1->transform());
    EXPECT_EQ(p->wpn[1]->GoWeapon()->transform()->parent(), p->po->goHip_R->transform());
    EXPECT_EQ(p->wpn[4]->GoWeapon()->transform()->parent(), p->po->goHand_R->transform());
}

}  // namespace
