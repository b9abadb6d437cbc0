/*
 * Prepares a small start scene and the steps for drawing a loaded map with bodies and weapons in
 * it. SetUp has to run first, since it sets the menu camera handles ViewFromSpawn uses, and
 * LoadYard comes before ViewFromSpawn, which reads the spawn position and rotation. The other
 * helpers fill static game tables that outlive the fixture object.
 */
#include "tests/support/MapPicture.h"

#include <utility>

#include "core/BaseItemInfo.h"
#include "core/GUIUtil.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/render/Camera.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "world/Map.h"

namespace testsupport {

MapPictureFixture::MapPictureFixture(int width, int height, std::string coreComponents)
    : m_width(width), m_height(height), m_coreComponents(std::move(coreComponents)) {}

void MapPictureFixture::SetUp() {
    EngineFixture::SetUp();
    // GTEST_SKIP returns from this function, so on a skip no scene is loaded and Main's handles
    // are not set here.
    if (!StartPictureEngine(m_width, m_height)) GTEST_SKIP() << "no OpenGL on this machine";
    // The components are pasted in as they are, so several need commas between them, and an empty
    // string gives a "Core" with no components.
    const std::string core = R"({"name": "Core", "components": [)" + m_coreComponents + "]}";
    LoadSceneJson(R"({"objects": [)" + core + R"(,
        {"name": "MenuCamera", "components": [{"type": "Camera"}]},
        {"name": "MenuImage", "components": [{"type": "Image"}]}]})",
                  "start");
    for (const char* root : {"Core", "MenuCamera", "MenuImage"})
        Object::DontDestroyOnLoad(GameObject::Find(root, true));
    Main::goMenuCamera = GameObject::Find("MenuCamera");
    Main::camMenuCamera = Main::goMenuCamera->GetComponent<engine::Camera>();
    Main::goMenuImage = GameObject::Find("MenuImage");
}

void MapPictureFixture::LoadYard() {
    ASSERT_TRUE(Map::Load("yard"));
    // The bound of 20 steps keeps a map that never finishes from hanging the run; the assertion
    // below then reports it.
    for (int i = 0; i < 20 && Map::cs->loading(); ++i) Step();
    ASSERT_FALSE(Map::cs->loading());
}

void MapPictureFixture::ViewFromSpawn() {
    if (Controll::modebanner.go) Object::DestroyImmediate(Controll::modebanner.go.get());
    Transform* cam = Main::goMenuCamera->transform();
    cam->SetLocalPosition(Controll::spawnpos + Vector3(0.0f, 1.7f, 0.0f));
    cam->SetLocalEulerAngles(Vector3(12.0f, Controll::spawnrot, 0.0f));
    Main::camMenuCamera->fieldOfView = 70.0f;
}

void MapPictureFixture::LoadPlayerBodies() {
    PLH::pgoPlayer = {Template::Load("player/prefab/player_w_sas_prefab"),
                      Template::Load("player/prefab/player_w_ter_prefab")};
}

std::shared_ptr<GameClass::BaseItemInfo> MapPictureFixture::IconWeapon(int id, const char* icon,
                                                                       const char* name) {
    auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, icon);
    if (name) it->localname = name;
    it->icon = it->icon_gs = engine::Texture2D::Load(std::string("Res/") + icon + "_icon");
    // An EXPECT, because the ASSERT macros need a function that returns void. The test fails but
    // goes on, so the lines below have to cope with a missing icon.
    EXPECT_TRUE(it->icon) << icon;
    it->vIcon = it->icon ? GUIUtil::CalcSize(it->icon) : Vector2();
    // Width over height: a vIcon of 200 by 100 gives 2. The test on y avoids a division by zero
    // when there is no icon.
    it->vProp = it->vIcon.y > 0 ? it->vIcon.x / it->vIcon.y : 0;
    Items::iteminfo[static_cast<size_t>(id)] = it;
    return it;
}

void MapPictureFixture::FillWeaponWheel() {
    const std::pair<int, const char*> weapons[] = {
        {5, "w_ak47"}, {2, "w_glock18"}, {40, "w_knifect"}, {63, "w_hegrenade"}};
    for (int slot = 0; slot < 4; ++slot) {
        IconWeapon(weapons[slot].first, weapons[slot].second);
        HUDInv::AddWeapon(slot, weapons[slot].first, 777, 0, 0, 0, 0, 0, 0);
    }
    // Has to follow the loop, which puts item 5 into the table.
    HUD::SetWeapon(Items::iteminfo[5].get());
}

}  // namespace testsupport
