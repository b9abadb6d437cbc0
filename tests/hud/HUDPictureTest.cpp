// A picture of a filled HUD over the classic map, drawn headless: health and armour, scores and the
// clock, the top bar, the kill icon, a money label, the weapon wheel's slot icons, the ammunition.
#include <memory>

#include "core/BaseItemInfo.h"
#include "core/GUIUtil.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/Pixels.h"
#include "world/Map.h"

namespace {

class HudPicture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(1280, 720)) GTEST_SKIP() << "no OpenGL on this machine";
        LoadSceneJson(R"({"objects": [
            {"name": "Core", "components": [{"type": "Map"}]},
            {"name": "MenuCamera", "components": [{"type": "Camera"}]},
            {"name": "MenuImage", "components": [{"type": "Image"}]}]})",
                      "start");
        for (const char* root : {"Core", "MenuCamera", "MenuImage"})
            Object::DontDestroyOnLoad(GameObject::Find(root, true));
        Main::goMenuCamera = GameObject::Find("MenuCamera");
        Main::camMenuCamera = Main::goMenuCamera->GetComponent<engine::Camera>();
        Main::goMenuImage = GameObject::Find("MenuImage");
        PLH::pgoPlayer = {Template::Load("player/prefab/player_w_sas_prefab"),
                          Template::Load("player/prefab/player_w_ter_prefab")};
        hud = testsupport::MakeHud();
        ASSERT_NE(hud, nullptr);
    }

    // A catalogue weapon with the icon the weapon generator drew for it.
    static void Weapon(int id, const char* icon) {
        auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, icon);
        it->icon = it->icon_gs = engine::Texture2D::Load(std::string("Res/") + icon + "_icon");
        ASSERT_TRUE(it->icon) << icon;
        it->vIcon = GUIUtil::CalcSize(it->icon);
        it->vProp = it->vIcon.y > 0 ? it->vIcon.x / it->vIcon.y : 0;
        Items::iteminfo[id] = it;
    }

    HUD* hud = nullptr;
};

TEST_F(HudPicture, FilledHudOverTheClassicMap) {
    ASSERT_TRUE(Map::Load("yard"));
    for (int i = 0; i < 20 && Map::cs->loading(); ++i) Step();
    ASSERT_FALSE(Map::cs->loading());
    ASSERT_TRUE(Main::goCanvas->activeSelf()) << "the map load shows the HUD";
    // The first spawn's game-mode banner would lie over the kill icons probed below.
    if (Controll::modebanner.go) Object::DestroyImmediate(Controll::modebanner.go.get());
    Transform* cam = Main::goMenuCamera->transform();
    cam->SetLocalPosition(Controll::spawnpos + Vector3(0.0f, 1.7f, 0.0f));
    cam->SetLocalEulerAngles(Vector3(12.0f, Controll::spawnrot, 0.0f));
    Main::camMenuCamera->fieldOfView = 70.0f;

    // Five a side, one of them dead; the local player is hurt.
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_shared<GameClass::PlayerData>();
        p->team = i % 2;
        p->skin = i < 2 ? 4 + i : 0;
        p->health = i == 3 ? 0 : 100;
        PLH::player[i] = p;
    }
    HUD::RefreshTop();
    HUD::SetHealth(64, 35);
    HUD::SetScore(7, 4);
    HUD::SetTimer(95);
    HUD::SetAmmo(24, 90);
    Weapon(5, "w_ak47");
    Weapon(2, "w_glock18");
    Weapon(40, "w_knifect");
    Weapon(63, "w_hegrenade");
    HUDInv::AddWeapon(0, 5, 777, 0, 0, 0, 0, 0, 0);
    HUDInv::AddWeapon(1, 2, 777, 0, 0, 0, 0, 0, 0);
    HUDInv::AddWeapon(2, 40, 777, 0, 0, 0, 0, 0, 0);
    HUDInv::AddWeapon(3, 63, 777, 0, 0, 0, 0, 0, 0);
    HUD::SetWeapon(Items::iteminfo[5].get());
    hud->goWeaponSelect->SetActive(true);  // the wheel, as while its key is held
    Controll::Money = 3150;
    HUD::FinallyUpdateMoney(0);
    HUD::SetFrag(0);
    StepSeconds(1.3f, 0.02f);
    HUD::SetFrag(3);  // a second kill, by a head hit: the large icon pops over the first small one
    HUD::SetMoney(1, 300);
    StepSeconds(0.4f, 0.02f);

    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "hud_classic.png");

    EXPECT_EQ(testsupport::HudClock(), "01:34");
    ASSERT_EQ(hud->money.size(), 1u);
    EXPECT_TRUE(hud->money[0].active);
    // Probes: the health line (lower left), the large head-shot icon (yellow) and the first small
    // icon (white) under it.
    auto bright = [](const Color& c) { return c.r + c.g + c.b; };
    EXPECT_GT(bright(testsupport::GuiPixel(*shot, 160, 649)), 1.5f) << "the health line";
    Color large = testsupport::GuiPixel(*shot, 640, 210);
    EXPECT_TRUE(large.r > 0.8f && large.g > 0.7f && large.b < 0.3f) << "the head-shot icon";
    EXPECT_GT(bright(testsupport::GuiPixel(*shot, 640, 272)), 2.4f) << "the first small icon";
}

}  // namespace
