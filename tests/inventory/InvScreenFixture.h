// The start scene's menu and preview canvases with an inventory and a preview hub on a GUI root, over a small
// catalogue and skin table, for the inventory screen's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Items.h"
#include "core/Lang.h"
#include "engine/ui/Text.h"
#include "inventory/Case.h"
#include "inventory/GUIInv.h"
#include "inventory/UIInvItem.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/WSkin.h"

namespace invtest {

// Rifles, a knife, a pistol, a block (class 7), an extra item (class 9) and a variant pair.
inline constexpr const char* kCatalogue =
    "item 1 0 AK47 w_ak47 3 0\n"
    "item 2 0 M4A4 w_m4a4 3 0\n"
    "item 3 0 KNIFECT w_knifect 6 0\n"
    "item 4 0 GLOCK18 w_glock18 0 0\n"
    "item 5 0 BLOCK w_block 7 0\n"
    "item 6 0 BOMB w_bomb 9 0\n"
    "item 29 0 XM1014 w_xm1014 1 0\n"
    "item 30 0 XM1014X w_xm1014 1 0\n";

class InvScreen : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Lang::Load("en");
        Items::Load(kCatalogue);
        // AK-47 skins named B(lood strike), C(onfrontation), D(istortion), M(onochrome), and one M4A4.
        WSkin::LoadSkin(1, "w_ak47_bloodstrike", 1, 2);
        WSkin::LoadSkin(2, "w_ak47_confrontation", 1, 0);
        WSkin::LoadSkin(3, "w_ak47_distortion", 1, 2);
        WSkin::LoadSkin(4, "w_ak47_monochrome", 2, 1);
        WSkin::LoadSkin(5, "w_m4a4_portal", 1, 2);
        Case::Load();
        // The menu and preview canvases of the start scene with an inventory and a preview hub on a
        // GUI root of their own.
        auto text = Resources::LoadText("scenes/start");
        ASSERT_TRUE(text);
        engine::Json objects = engine::Json::array();
        const engine::Json start = engine::Json::parse(*text);
        for (const auto& o : start["objects"])
            if (o["name"] == "CanvasMenu" || o["name"] == "CanvasPreview" || o["name"] == "EventSystem")
                objects.push_back(o);
        objects.push_back(
            {{"name", "GUI"},
             {"components", engine::Json::array({{{"type", "GUIInv"}}, {{"type", "GUIPreview"}}})}});
        LoadSceneJson(engine::Json{{"objects", objects}}.dump());
        // The main menu, not here, takes the splash away.
        if (GameObject* splash = GameObject::Find("CanvasMenu/Loading", true)) splash->SetActive(false);
        Step();
        ASSERT_NE(GUIInv::cs, nullptr);
        ASSERT_TRUE(GUIInv::cs->pgoItemBase);
        ASSERT_TRUE(GUIInv::cs->goInvPanel);
    }

    static std::vector<std::shared_ptr<GameClass::InvItem>> Tiles() {
        std::vector<std::shared_ptr<GameClass::InvItem>> out;
        for (const auto& t : GUIInv::m_MenuItems)
            if (t && !t->IsDestroyPending()) out.push_back(t->item);
        return out;
    }
    static std::vector<int> TileUids() {
        std::vector<int> out;
        for (const auto& it : Tiles()) out.push_back(it->uid);
        return out;
    }
    static std::vector<int> TileIds() {
        std::vector<int> out;
        for (const auto& it : Tiles()) out.push_back(it->id);
        return out;
    }
    static UIInvItem* Tile(size_t i) { return GUIInv::m_MenuItems.at(i).get(); }
    static void Skin(int id, int uid) { GUIInv::AddItem(2, id, uid, 1, "s", 1); }
    static bool WipShows() { return GUIInv::cs->goWip && GUIInv::cs->goWip->activeSelf(); }
    static std::string WipText() { return GUIInv::cs->tWip ? GUIInv::cs->tWip->text : ""; }
};

}  // namespace invtest
