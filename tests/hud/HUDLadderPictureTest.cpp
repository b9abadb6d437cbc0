// A picture of the killed-by card (a kill with a weapon skin) and the gun-game ladder near its end
// (the next weapon, the star after it and the progress bar) over the classic map, drawn headless.
#include <memory>

#include "core/BaseItemInfo.h"
#include "core/GUIUtil.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/WeaponSkin.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "hud/HUD.h"
#include "hud/HUDBadge.h"
#include "hud/HUDGG.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/Pixels.h"
#include "weapons_data/WSkin.h"
#include "world/Map.h"

namespace {

class LadderPicture : public testsupport::EngineFixture {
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
        ASSERT_TRUE(testsupport::MakeHud());
        Main::goHUD = GameObject::Find("HUD", true);
        Lang::Init();
    }

    static std::shared_ptr<GameClass::BaseItemInfo> Weapon(int id, const char* icon, const char* name) {
        auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, icon);
        it->localname = name;
        it->icon = engine::Texture2D::Load(std::string("Res/") + icon + "_icon");
        it->icon_gs = it->icon;
        it->vIcon = it->icon ? GUIUtil::CalcSize(it->icon) : Vector2();
        it->vProp = it->vIcon.y > 0 ? it->vIcon.x / it->vIcon.y : 0;
        Items::iteminfo[static_cast<size_t>(id)] = it;
        return it;
    }
};

TEST_F(LadderPicture, KilledByCardAndLadder) {
    ASSERT_TRUE(Map::Load("yard"));
    for (int i = 0; i < 20 && Map::cs->loading(); ++i) Step();
    ASSERT_FALSE(Map::cs->loading());
    ASSERT_TRUE(Main::goCanvas->activeSelf());
    if (Controll::modebanner.go) Object::DestroyImmediate(Controll::modebanner.go.get());
    Transform* cam = Main::goMenuCamera->transform();
    cam->SetLocalPosition(Controll::spawnpos + Vector3(0.0f, 1.7f, 0.0f));
    cam->SetLocalEulerAngles(Vector3(12.0f, Controll::spawnrot, 0.0f));
    Main::camMenuCamera->fieldOfView = 70.0f;

    auto ak = Weapon(5, "w_ak47", "AK-47");
    const char* icons[] = {"w_glock18", "w_nova", "w_ak47", "w_awp", "w_knifect"};
    const char* names[] = {"GLOCK-18", "NOVA", "AK-47", "AWP", "KNIFE"};
    std::array<int, HUDGG::kLadder> ids{};
    for (int i = 0; i < 20; ++i) {
        Weapon(120 + i, icons[i % 5], names[i % 5]);
        ids[static_cast<size_t>(i)] = 120 + i;
    }
    auto skin = std::make_shared<GameClass::WeaponSkin>(2, ak, "skin_conf", "w_ak47_confrontation", 1, 3);
    skin->localname = "Confrontation";
    WSkin::skin.assign(3, nullptr);
    WSkin::skin[2] = skin;

    Step();  // the card component's first frame
    ASSERT_TRUE(HUDBadge::cs);
    HUDBadge::cs->Show(1, "Kestrel", 0, 5, 2, 3, 5, 214, 380);
    HUDGG* gg = Main::goHUD->AddComponent<HUDGG>();
    gg->SetList(ids, 20);
    gg->SetLevel(18, 2);
    StepSeconds(1.8f, 0.02f);

    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "hud_killed_by_and_ladder.png");

    EXPECT_TRUE(HUDBadge::IsShown());
    EXPECT_EQ(HUDBadge::cs->tWeaponname->text, "AK-47 CONFRONTATION");
    // Probes (GUI pass, y down): the card's red header above its middle, the progress bar's gold.
    const Color header = testsupport::GuiPixel(*shot, 640 - 180, 360 + 200 - 63);
    EXPECT_TRUE(header.r > 0.4f && header.g < 0.2f) << "the card's header";
}

}  // namespace
