// The inventory screen on the start scene's menu canvas: the listing's class lists, grouping and
// six orders, the pacing of tile filling, the filter widget pressed through the event system, the
// console's sort switches, tiles for variants unlocked while a tab shows, the simple builder, the
// craft tab and the empty texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "inventory/Case.h"
#include "inventory/GUICraftSkin.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPreview.h"
#include "inventory/UIInvFilterButton.h"
#include "inventory/UIInvItem.h"
#include "tests/inventory/InvScreenFixture.h"
#include "weapons_data/WSkin.h"

using invtest::InvScreen;

TEST_F(InvScreen, SixOrdersAreStableAndTheRarityKeyIsForWeaponSkinsOnly) {
    // In list order: the character skins SAS (777) and LEET (778), then B 901 (rarity 2), C 902
    // (0), D 903 (2), M 904 (1), and B again as 905; the character skins have no rarity key.
    GUIInv::invitemlist.erase(std::remove_if(GUIInv::invitemlist.begin(), GUIInv::invitemlist.end(),
                                             [](const auto& it) { return it->type == 1; }),
                              GUIInv::invitemlist.end());
    GUIInv::AddItem(1, 0, 777, 1, "_", -1);
    GUIInv::AddItem(1, 1, 778, 1, "_", -1);
    for (auto [id, uid] : {std::pair{1, 901}, {2, 902}, {3, 903}, {4, 904}, {1, 905}}) Skin(id, uid);
    struct Case {
        bool ascending;
        int rarity;
        std::vector<int> uids;
    };
    const Case cases[] = {
        {true, 0, {901, 905, 902, 903, 904, 778, 777}},   // AK47 B, B, C, D, M, LEET, SAS
        {true, 1, {902, 778, 777, 904, 901, 905, 903}},   // rarity 0, 1, 2
        {true, -1, {901, 905, 903, 904, 902, 778, 777}},  // rarity 2, 1, 0
        {false, 0, {777, 778, 904, 903, 902, 901, 905}},  // ties keep list order
        {false, 1, {777, 778, 902, 904, 903, 901, 905}}, {false, -1, {903, 901, 905, 904, 777, 778, 902}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ascending) + " " + std::to_string(c.rarity));
        GUIInv::ClearItemsUI();
        GUIInv::AutoCreateItems(GUIInv::Skins, nullptr, c.ascending, false, c.rarity);
        EXPECT_EQ(TileUids(), c.uids);
        EXPECT_EQ(GUIInv::m_ItemsAscendingOrder, c.ascending) << "the order is stored";
        EXPECT_EQ(GUIInv::m_ItemsRarityOrder, 0) << "the rarity key is not";
    }
}

TEST_F(InvScreen, ClassListsFiltersAndGrouping) {
    for (int uid : {901, 902, 903}) Skin(1, uid);
    Skin(2, 904);
    Skin(5, 905);
    GUIInv::AddItem(0, 5, 777, 0, "_", 0);  // a block
    GUIInv::AddItem(0, 6, 777, 0, "_", 0);  // an extra item
    GUIInv::SetActive(true);
    Step();
    // Weapons in the tab's class order: knife, rifles, pistol, shotgun; never classes 7 and 9.
    EXPECT_EQ(TileIds(), (std::vector<int>{3, 1, 2, 4, 29}));

    struct Case {
        const char* name;
        std::vector<int> classes;
        bool grouping;
        std::vector<int> ids;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"three copies of a skin as one tile of 3; another skin of that weapon stays apart",
         {3},
         true,
         {1, 2, 5},
         {3, 1, 1}},
        {"without grouping every copy has a tile", {3}, false, {1, 1, 1, 2, 5}, {1, 1, 1, 1, 1}},
        {"the characters class lists only the character skins, LEET before SAS", {9}, false, {1, 0}, {1, 1}},
        {"a class without items lists nothing", {4}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GUIInv::ClearItemsUI();
        GUIInv::AutoCreateItems(GUIInv::Skins, &c.classes, true, c.grouping, 0);
        EXPECT_EQ(TileIds(), c.ids);
        std::vector<int> counts;
        for (const auto& it : Tiles()) counts.push_back(it->uiCount);
        EXPECT_EQ(counts, c.counts);
        EXPECT_FALSE(WipShows()) << "only the cases tab has an empty text";
    }
    GUIInv::ClearItemsUI();
    const std::vector<int> rifles = {3};
    GUIInv::AutoCreateItems(GUIInv::Skins, &rifles, true, true, 0);
    Step();
    ASSERT_TRUE(Tile(0)->tCount);
    EXPECT_EQ(Tile(0)->tCount->text, "3");
    EXPECT_TRUE(Tile(0)->goCount->activeSelf());
    EXPECT_FALSE(Tile(1)->goCount->activeSelf()) << "a count of 1 is hidden";
}

TEST_F(InvScreen, SeventeenTilesFillSixteenAfterOneFrameAndTheLastAfterThree) {
    for (int i = 0; i < 17; ++i) GUIInv::AddItem(3, 1 + i % 3, 1000 + i, 2, "c", 2);
    GUIInv::AutoCreateItems(GUIInv::Cases, nullptr, true, false, 0);
    ASSERT_EQ(GUIInv::m_MenuItems.size(), 17u);
    auto filled = [] {
        std::vector<bool> out;
        for (const auto& t : GUIInv::m_MenuItems) out.push_back(t && t->filled);
        return out;
    };
    EXPECT_EQ(filled(), std::vector<bool>(17, false)) << "made empty";
    for (size_t i = 0; i < 16; ++i) EXPECT_LT(Tile(i)->transform()->localScale().x, 1.0f) << i;
    EXPECT_EQ(Tile(16)->transform()->localScale().x, 1.0f) << "only the first 16 animate";
    Step();
    std::vector<bool> first(17, true);
    first[16] = false;
    EXPECT_EQ(filled(), first);
    Step();
    EXPECT_FALSE(Tile(16)->filled);
    Step();
    EXPECT_TRUE(Tile(16)->filled);
    EXPECT_EQ(Tile(0)->tLabel->text.find("CASE") != std::string::npos, true);

    // Tiles dropped before their turn are skipped.
    GUIInv::ClearItemsUI();
    GUIInv::AutoCreateItems(GUIInv::Cases, nullptr, true, false, 0);
    GUIInv::ClearItemsUI();
    Step(4);
    EXPECT_TRUE(GUIInv::m_MenuItems.empty());
}

TEST_F(InvScreen, FilterWidgetFollowsTheTabsAndListsTheChosenClass) {
    Skin(1, 901);
    GUIInv::SetActive(true);
    Step(2);
    UIInvFilterButton* filter = UIInvFilterButton::cs;
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->initial);
    EXPECT_EQ(filter->selectedOptions->text, Lang::GetString("WEAPON_TYPE_7"));
    EXPECT_TRUE(filter->_dropList->activeSelf());
    EXPECT_FALSE(filter->_duplecat->activeSelf());

    Click("CanvasMenu/Inventory/m_cases");
    EXPECT_EQ(GUIInv::menu, GUIInv::Cases);
    EXPECT_FALSE(filter->_dropList->activeSelf()) << "no classes in the cases tab";
    EXPECT_TRUE(filter->_duplecat->activeSelf());
    Click("CanvasMenu/Inventory/m_weapons");
    EXPECT_TRUE(filter->_dropList->activeSelf());
    EXPECT_TRUE(filter->goButton[8]->activeSelf());
    EXPECT_FALSE(filter->goButton[9]->activeSelf());

    // A player opens the list and picks rifles: the weapons tab lists them alone.
    Click(filter->_dropList.get());
    ASSERT_TRUE(filter->_contents->activeSelf());
    Click(filter->goButton[3].get());
    EXPECT_EQ(filter->SelectedCategory, UIInvFilterButton::RIFLE);
    EXPECT_EQ(filter->selectedOptions->text, Lang::GetString("WEAPON_TYPE_3"));
    EXPECT_FALSE(filter->_contents->activeSelf()) << "the list closes";
    EXPECT_EQ(TileIds(), (std::vector<int>{1, 2}));

    // The skins tab from its button resets the class; the characters entry shows there.
    Click("CanvasMenu/Inventory/m_skins");
    EXPECT_EQ(filter->SelectedCategory, UIInvFilterButton::ALL);
    EXPECT_TRUE(filter->goButton[9]->activeSelf());
    EXPECT_FALSE(filter->goButton[8]->activeSelf());
    Click(filter->_dropList.get());
    Click(filter->goButton[9].get());
    EXPECT_EQ(TileIds(), (std::vector<int>{1, 0})) << "LEET and SAS by name";

    // The grouping toggle flips the inventory's flag and lists again.
    Click(filter->_duplecat.get());
    EXPECT_TRUE(GUIInv::m_ItemsGrouping);
    EXPECT_EQ(TileIds(), (std::vector<int>{1, 0})) << "the class is kept";

    // Closing drops the widget and every tile; the next opening makes a fresh widget at all classes.
    GUIInv::SetActive(false);
    Step();
    EXPECT_TRUE(GUIInv::m_MenuItems.empty());
    EXPECT_EQ(UIInvFilterButton::cs, nullptr);
    GUIInv::SetActive(true);
    Step(2);
    ASSERT_NE(UIInvFilterButton::cs, nullptr);
    EXPECT_EQ(UIInvFilterButton::cs->SelectedCategory, UIInvFilterButton::ALL);
    EXPECT_EQ(GUIInv::menu, GUIInv::Weapons);
}

TEST_F(InvScreen, ConsoleSortSwitchesListTheOpenTabAgain) {
    for (auto [id, uid] : {std::pair{1, 901}, {2, 902}, {5, 903}}) Skin(id, uid);
    GUIInv::SetActive(true);
    Step();
    Console::Command("invtestsort 3");
    // Rifle skins, names descending: M4A4 PORTAL, AK47 CONFRONTATION, AK47 BLOOD STRIKE.
    EXPECT_EQ(TileUids(), (std::vector<int>{903, 902, 901}));
    EXPECT_FALSE(GUIInv::m_ItemsAscendingOrder) << "the test sort leaves the stored flag off";
    EXPECT_EQ(GUIInv::menu, GUIInv::Weapons) << "the tab is not changed";

    // The other switches list the current tab with the last class list: the weapons tab's rifles.
    Console::Command("invascending 1");
    EXPECT_TRUE(GUIInv::m_ItemsAscendingOrder);
    EXPECT_EQ(TileIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Tiles().front()->type, 0);
    Console::Command("invrarity -1");
    EXPECT_EQ(GUIInv::m_ItemsRarityOrder, -1);
    EXPECT_EQ(TileIds(), (std::vector<int>{1, 2}));
    Console::Command("invgrouping");
    EXPECT_FALSE(GUIInv::m_ItemsGrouping) << "a word without its number does nothing";

    // On the craft tab a switch lists tab 3's items, of which there are none.
    Click("CanvasMenu/Inventory/m_craft");
    Console::Command("invgrouping 1");
    EXPECT_TRUE(GUIInv::m_ItemsGrouping);
    EXPECT_TRUE(Tiles().empty());

    // Closed: the switches store their value and list nothing.
    GUIInv::SetActive(false);
    Console::Command("invtestsort 3");
    EXPECT_TRUE(Tiles().empty());
}

TEST_F(InvScreen, UnlockedVariantGetsATileOnlyWhileTheWeaponsTabShows) {
    Main::gid = 812;
    Prefs::SetInt("qv_inv_wp_29_812", 6);
    GUIInv::SetActive(true);
    Click("CanvasMenu/Inventory/m_skins");
    const size_t skins = Tiles().size();
    GUIInv::AddUWeapons(true);
    EXPECT_EQ(Tiles().size(), skins) << "no tile in the skins tab";
    ASSERT_NE(GUIInv::GetItem(0, 30), nullptr);

    // Another variant while the weapons tab shows: a tile at once at the end, filled a frame later.
    GUIInv::invitemlist.erase(std::remove_if(GUIInv::invitemlist.begin(), GUIInv::invitemlist.end(),
                                             [](const auto& it) { return it->type == 0 && it->id == 30; }),
                              GUIInv::invitemlist.end());
    Click("CanvasMenu/Inventory/m_weapons");
    const size_t weapons = Tiles().size();
    GUIInv::AddUWeapons(true);
    ASSERT_EQ(Tiles().size(), weapons + 1);
    UIInvItem* late = GUIInv::m_MenuItems.back().get();
    EXPECT_EQ(late->item->id, 30);
    EXPECT_TRUE(late->gameObject()->activeSelf());
    EXPECT_FALSE(late->filled);
    Step();
    EXPECT_TRUE(late->filled);
    ASSERT_TRUE(late->imgBack);
    EXPECT_EQ(late->imgBack->color, HUD::color_weapon_dark) << "an unlocked variant has a dark back";
}

TEST_F(InvScreen, SimpleBuilderListsTheTabWholeInListOrder) {
    Main::OptimizedInventory = false;
    Skin(5, 903);
    Skin(1, 901);
    Skin(1, 902);
    GUIInv::SetActive(true);
    GUIInv::SelectMenu(GUIInv::Skins, true);
    std::vector<std::string> names;
    for (const auto& it : GUIInv::invitemlist)
        if (it->menu == GUIInv::Skins) {
            ASSERT_TRUE(it->goUI) << it->id;
            names.push_back(it->goUI->name);
            EXPECT_FALSE(it->goUI->activeSelf()) << "shown a frame later";
        }
    // In list order with no grouping: SAS, LEET, then the three skins; renamed by the filling.
    EXPECT_EQ(names, (std::vector<std::string>{"playerskin_0", "playerskin_1", "weaponskin_5", "weaponskin_1",
                                               "weaponskin_1"}));
    EXPECT_TRUE(GUIInv::m_MenuItems.empty()) << "no paced tiles";
    Step();
    EXPECT_TRUE(GUIInv::GetItem(1, 5)->goUI->activeSelf());

    // The master's list restarts while the tab shows: the tab is listed again without the skins.
    const Ref<GameObject> sasTile = GUIInv::GetItem(-1, 0)->goUI;
    GUIInv::ClearInvItems();
    EXPECT_EQ(GUIInv::GetItem(1, 5), nullptr);
    ASSERT_TRUE(GUIInv::GetItem(-1, 0)->goUI);
    EXPECT_FALSE(GUIInv::GetItem(-1, 0)->goUI == sasTile) << "a new tile";
    Step();
    EXPECT_FALSE(sasTile) << "the old one is gone";
    GUIInv::SetActive(false);
    Step();
    EXPECT_FALSE(GUIInv::GetItem(-1, 0)->goUI) << "closing drops the whole tiles too";
    Main::OptimizedInventory = true;
}

TEST_F(InvScreen, CraftTabStacksAndEmptyTexts) {
    GUIInv::SetActive(true);
    Click("CanvasMenu/Inventory/m_cases");
    EXPECT_TRUE(WipShows());
    EXPECT_EQ(WipText(), Lang::GetString("INVENTORY_NOITEM_MENU2"));
    Click("CanvasMenu/Inventory/m_craft");
    EXPECT_TRUE(WipShows());
    EXPECT_EQ(WipText(), Lang::GetString("INVENTORY_NOITEM_MENU3"));
    Click("CanvasMenu/Inventory/m_weapons");
    EXPECT_FALSE(WipShows());

    // Two skins of case 1 and rarity 2 make one stack, the rarity 0 skin another.
    Skin(1, 901);
    Skin(5, 902);
    Skin(2, 903);
    Click("CanvasMenu/Inventory/m_craft");
    EXPECT_FALSE(WipShows());
    ASSERT_EQ(GUIInv::invstacklist.size(), 2u);
    const auto stack = GUIInv::invstacklist[0];
    ASSERT_TRUE(stack->goUI);
    EXPECT_EQ(stack->goUI->name.rfind("weaponstack_", 0), 0u);
    auto text = [&](const char* name) {
        for (Transform* t : stack->goUI->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name == name) return t->gameObject()->GetComponent<engine::Text>()->text;
        return std::string("<none>");
    };
    EXPECT_EQ(text("text"), "2");
    EXPECT_EQ(text("label"),
              Lang::GetString("SHOP_SIMPLE_CASE_HEADER") + " - " + Lang::GetString("SKIN_RAR_2"));

    Step();
    Click(stack->goUI.get());
    EXPECT_TRUE(GUIPreview::show);
    EXPECT_EQ(GUIPreview::returnstate, 1) << "leaving the preview leaves the inventory closed";
    ASSERT_TRUE(GUIPreview::cs && GUIPreview::cs->goRotate);
    EXPECT_FALSE(GUIPreview::cs->goRotate->activeSelf()) << "the craft panel has no model to turn";
    ASSERT_NE(GUICraftSkin::cs, nullptr);
    EXPECT_EQ(GUICraftSkin::cs->SelectedStack, stack);
    EXPECT_FALSE(stack->goUI) << "the stack tiles go";
}

TEST_F(InvScreen, NarrowViewsStillHaveOneColumn) {
    auto* back = GUIInv::cs->rtInvBack.get();
    ASSERT_NE(back, nullptr);
    back->anchorMin = back->anchorMax = Vector2(0.5f, 0.5f);
    back->sizeDelta = Vector2(200, 400);
    engine::CanvasSystem::UpdateCanvases();
    EXPECT_EQ(GUIInv::GetSlotPosition(3), Vector2(125, -530));
    back->sizeDelta = Vector2(1000, 400);
    engine::CanvasSystem::UpdateCanvases();
    EXPECT_EQ(GUIInv::GetSlotPosition(5), Vector2(365, -230)) << "four columns of 240";

    auto* panel = GUIInv::cs->rtInvPanel.get();
    panel->anchorMin = panel->anchorMax = Vector2(0.5f, 1);
    panel->sizeDelta = Vector2(230, 0);
    GUIInv::SetActive(true);
    EXPECT_NEAR(GUIInv::cs->glgInvPanel->cellSize.x, 220.0f, 0.01f) << "one column of the panel's width";
    EXPECT_NEAR(GUIInv::cs->glgInvPanel->cellSize.y, 220.0f / 23 * 14, 0.01f);
}
