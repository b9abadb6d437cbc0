// The buy menu: the grids per team with the owned and account weapons, affordability with the
// predicted money and the tile colours, buying online (the exact frames a scripted game server
// receives) and offline (the weapons given at once), and the voxel kind's presets.
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "match/ControllTouch.h"
#include "tests/hud/BuyFixture.h"

using namespace buytest;
using GameClass::BaseItemInfo;

namespace {

// Sets up a filled catalogue and a menu for each test. The helpers read the menu's tiles in a form
// that is easy to compare and accept empty ones.
class BuyMenu : public BuyFixture {
protected:
    void SetUp() override {
        BuyFixture::SetUp();
        Catalogue();
        menu = MakeMenu();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use menu
        // without checking it.
        ASSERT_NE(menu, nullptr);
    }

    std::string Code(const HUDWeapon::SlotItem& s) const { return s.it ? s.it->codename : ""; }
    // Goes through the id to get the shared pointer that SelectSlot takes. The name must be in the
    // catalogue, as the result of the lookup is used unchecked.
    std::shared_ptr<BaseItemInfo> Named(const char* code) const {
        return Items::iteminfo[static_cast<size_t>(Items::GetItem(code)->id)];
    }
    Color Back(int slot) const { return menu->si[slot].back ? menu->si[slot].back->color : Color(); }
    // The "?" can match no expected label, so a missing text fails the comparison instead of
    // crashing.
    std::string Label() const { return menu->tMoney ? menu->tMoney->text : "?"; }

    HUDWeapon* menu = nullptr;
};

TEST_F(BuyMenu, GridsFollowTheTeamTablesWithTilesOnTheirSlots) {
    // Only the pointer is cleared. The index stays, so the ids of the other items do not move and
    // the menu meets a null entry.
    Items::iteminfo[static_cast<size_t>(Items::GetItem("SIGP250")->id)]
        .reset();  // missing from the catalogue
    struct Case {
        int team, gamemode, gid;
        std::vector<std::pair<int, std::string>> filled;  // main grid
        std::vector<int> empty;
    };
    const Case cases[] = {
        {0,
         0,
         0,
         {{0, "M4A4"}, {7, "AWP"}, {9, "SCARSSR"}, {14, "USP"}, {16, "FIVESEVEN"}, {21, "KNIFECT"}},
         {13, 17, 18, 22, 30}},
        {1,
         2,
         0,
         {{0, "AK47"},
          {9, "VINTOREZ"},
          {10, "REMING870"},
          {17, "BERETTA92"},
          {21, "KNIFETER"},
          {30, "HEGRENADE"},
          {31, "FLASHGRENADE"},
          {32, "SMOKEGRENADE"}},
         {13, 22}},
        // Neither team: the account's knife, the grenades, empty tiles and the buttons only.
        {2, 2, 500, {{22, "KARAMBIT"}, {30, "HEGRENADE"}}, {0, 7, 14, 21}},
    };
    // All cases use the same menu, so each build must fully replace the last: slot 0 goes from
    // M4A4 to AK47 to an empty tile.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.team);
        Controll::gamemode = c.gamemode;
        Main::gid = c.gid;
        HUDWeapon::SetDefaultWeapons(c.team);
        Step();
        for (const auto& [slot, code] : c.filled) EXPECT_EQ(Code(menu->si[slot]), code) << slot;
        for (int slot : c.empty) {
            EXPECT_EQ(Code(menu->si[slot]), "") << slot;
            ASSERT_TRUE(menu->si[slot].go) << "an empty tile at " << slot;
            EXPECT_NE(menu->si[slot].go->name.find("_null"), std::string::npos);
        }
        // These slots have no tile at all, unlike the empty ones above. They lie in the bottom
        // row, where the buttons checked below take 29, 33 and 34.
        for (int slot : {28, 29, 33, 34}) EXPECT_FALSE(menu->si[slot].go) << slot;
        for (int slot = 0; slot < HUDWeapon::kSlots; ++slot) {
            if (!menu->si[slot].go) continue;
            auto* rt = dynamic_cast<engine::RectTransform*>(menu->si[slot].go->transform());
            ASSERT_TRUE(rt);
            EXPECT_EQ(rt->anchoredPosition, HUDWeapon::SlotPosition(slot)) << slot;
            EXPECT_TRUE(menu->si[slot].go->activeSelf()) << "main grid shown";
            // The second grid need not have a tile in every slot, but those it has must start
            // hidden.
            if (menu->si2[slot].go) {
                EXPECT_FALSE(menu->si2[slot].go->activeSelf());
            }
        }
        EXPECT_FALSE(menu->swapkey);
        EXPECT_FALSE(Main::goCanvasWeapon->activeSelf()) << "the canvas is closed after building";
    }
    EXPECT_EQ(HUDWeapon::SlotPosition(0), Vector2(-496, 144));
    // The positions fit seven columns 142 apart and five rows 72 apart: slot 34 is column 6 of row
    // 4, so -496 + 6 * 142 = 356 and 144 - 4 * 72 = -144.
    EXPECT_EQ(HUDWeapon::SlotPosition(34), Vector2(356, -144));
    auto* swap = dynamic_cast<engine::RectTransform*>(menu->goSwap->transform());
    auto* armor = dynamic_cast<engine::RectTransform*>(menu->goArmor->transform());
    EXPECT_EQ(swap->anchoredPosition, Vector2(-354, -144));
    EXPECT_EQ(armor->anchoredPosition, Vector2(214, -144));
    auto* buy = dynamic_cast<engine::RectTransform*>(menu->goBuy->transform());
    EXPECT_EQ(buy->anchoredPosition, Vector2(356, -144));
    ASSERT_TRUE(menu->si[0].go);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(menu->si[0].go->name.rfind("item_", 0), 0u);
}

TEST_F(BuyMenu, OwnedWeaponsSkinsAndAccountKnivesTakeTheirPlaces) {
    Item(34, "M4A1", 1, 2900);
    Item(32, "AN94", 1, 2900);
    Item(40, "QBZ95", 1, 2000);
    Item(69, "BUTTERFLY", 6, 0);
    Item(79, "NOMAD", 6, 0);
    Owned(34, 777, "_", false);
    Owned(32, 777, "_", false);  // the other team's
    Skin(500, 40, 9001);
    Skin(501, 69, 9002);
    Skin(502, 79, 9003);
    Main::gid = 30000;  // too late for the free knife, and no premium
    Main::bundle1 = 1;
    HUDWeapon::SetDefaultWeapons(0);
    // The second grid takes the owned M4A1 first and then the weapon that is known only through
    // its skin. AN94 is owned too but belongs to team 1, so place 2 stays empty.
    EXPECT_EQ(Code(menu->si2[0]), "M4A1");
    EXPECT_EQ(Code(menu->si2[1]), "QBZ95") << "a skin places its weapon";
    EXPECT_EQ(Code(menu->si[24]), "BUTTERFLY");
    EXPECT_EQ(Code(menu->si2[23]), "NOMAD");
    EXPECT_EQ(Code(menu->si2[21]), "NAVAJA");
    EXPECT_EQ(Code(menu->si[22]), "") << "no free knife above the account limit";
    EXPECT_EQ(Code(menu->si2[2]), "");
    EXPECT_TRUE(GUIInv::GetItemWeapon(0, 90)) << "the bundle knife joins the inventory";

    menu->SwapSlots();
    EXPECT_TRUE(menu->swapkey);
    EXPECT_TRUE(menu->si2[0].go->activeSelf());
    EXPECT_FALSE(menu->si[0].go->activeSelf());

    // The same inventory for team 1: its own owned weapon, the knife skins, no team-0 weapons.
    HUDWeapon::SetDefaultWeapons(1);
    // AN94 now takes the first place, and QBZ95 drops out although its skin is still in the
    // inventory.
    EXPECT_EQ(Code(menu->si2[0]), "AN94");
    EXPECT_EQ(Code(menu->si2[1]), "");
    EXPECT_EQ(Code(menu->si[24]), "BUTTERFLY");
    EXPECT_FALSE(menu->swapkey) << "a rebuild shows the main grid";
}

TEST_F(BuyMenu, AffordabilityIgnoresThePlaceBeingFilledAndCountsArmour) {
    Controll::gamemode = 2;
    Controll::Money = 4000;
    HUDWeapon::SetDefaultWeapons(0);
    HUDWeapon::Show(true);
    auto dear = Item(150, "DEAR", 1, 2700);
    auto cheap = Item(151, "CHEAP", 1, 1900);
    auto pistol = Item(152, "PISTOL", 0, 500);
    // A null image chooses the item without a tile to animate. With the armour at 1000 the label
    // becomes 4000 - 2700 - 1000 = 300.
    menu->SelectSlot(nullptr, dear);
    menu->BuyArmor(nullptr);
    EXPECT_TRUE(menu->ArmorChosen());
    EXPECT_EQ(Label(), "$300");
    menu->SelectSlot(nullptr, pistol);
    EXPECT_FALSE(menu->swpn[1].it) << "4000 - 2700 - 1000 - 500 < 0";
    // The new primary replaces the old one, so the sum is 4000 - 1000 - 1900 = 1100. Counting the
    // old 2700 as well would give a negative result and refuse it.
    menu->SelectSlot(nullptr, cheap);
    EXPECT_EQ(menu->swpn[0].it, cheap) << "the primary's own cost is not counted";
    EXPECT_EQ(Label(), "$1100");

    // A grenade outside the three kinds is not chosen; a known one is.
    menu->SelectSlot(nullptr, Item(67, "DECOY", 8, 50));
    EXPECT_FALSE(menu->sgrn[0].it);
    // The label falls from 1100 to 900, so this grenade costs 200.
    menu->SelectSlot(nullptr, Named("FLASHGRENADE"));
    EXPECT_EQ(Code(menu->sgrn[0]), "FLASHGRENADE");
    EXPECT_EQ(Label(), "$900");

    // Clearing one place recomputes the label; the clear button leaves it as it was.
    menu->ClearSlot(menu->sgrn[0]);
    EXPECT_EQ(Label(), "$1100");
    menu->ClearBuy();
    EXPECT_FALSE(menu->swpn[0].it);
    EXPECT_FALSE(menu->ArmorChosen());
    EXPECT_EQ(Label(), "$1100");
}

TEST_F(BuyMenu, ChoosingTheSameItemAgainChangesNothing) {
    Controll::Money = 16000;
    HUDWeapon::SetDefaultWeapons(0);
    HUDWeapon::Show(true);
    auto& tile = menu->si[0];
    menu->SelectSlot(tile.img.get(), tile.it);
    // Half a second lets the animation of the first choice finish, so both scales are back at 1
    // before the second one.
    Run(0.5f);
    ASSERT_EQ(Code(menu->swpn[0]), "M4A4");
    EXPECT_NEAR(tile.img->transform()->localScale().x, 1.0f, 1e-3f);
    menu->SelectSlot(tile.img.get(), tile.it);
    // One frame only: an animation started by the second choice would still be under way and show
    // as a scale other than 1.
    Step();
    EXPECT_NEAR(tile.img->transform()->localScale().x, 1.0f, 1e-3f) << "no animation the second time";
    EXPECT_NEAR(menu->swpn[0].rt->localScale().x, 1.0f, 1e-3f);
}

TEST_F(BuyMenu, TilesAndTheArmourButtonAreColouredByMoneyAndChoice) {
    const Color def = menu->color_default, sel = menu->color_selected, blocked = menu->color_blocked;
    Controll::gamemode = 2;
    Controll::Money = 2500;
    HUDWeapon::SetDefaultWeapons(0);
    // The price changes after the grid was built, so the colours must come from the item's current
    // cost when the menu is shown.
    Items::iteminfo[100]->cost = 3100;  // the M4A4, slot 0
    HUDWeapon::Show(true);
    EXPECT_TRUE(hudtest::Near(Back(0), blocked)) << "above the money with nothing chosen";
    EXPECT_TRUE(hudtest::Near(Back(1), def));
    EXPECT_TRUE(hudtest::Near(menu->imgButtonArmor->color, def));

    menu->SelectSlot(nullptr, menu->si[1].it);  // FAMAS, 2000
    // With the FAMAS chosen the predicted money is 900 - 2000, below zero. Going by that would
    // block every priced tile, yet the pistol in slot 14 keeps the default colour.
    Controll::Money = 900;
    menu->UpdateBuyAccess();
    EXPECT_TRUE(hudtest::Near(Back(1), sel)) << "chosen stays selected even when unaffordable";
    EXPECT_TRUE(hudtest::Near(Back(14), def)) << "compared with the money, not the prediction";
    EXPECT_TRUE(hudtest::Near(menu->imgButtonArmor->color, blocked));

    Controll::Money = 4000;
    menu->BuyArmor(nullptr);
    EXPECT_TRUE(hudtest::Near(menu->imgButtonArmor->color, sel));
    menu->ClearSlot(menu->sarm[0]);
    // The armour place was emptied just before, so the refusal below comes from this flag and not
    // from an earlier choice.
    HUDWeapon::fullarmor = true;
    menu->BuyArmor(nullptr);
    EXPECT_FALSE(menu->ArmorChosen()) << "full armour is not bought again";
    menu->UpdateBuyAccess();
    EXPECT_TRUE(hudtest::Near(menu->imgButtonArmor->color, menu->color_armor));

    // Leaving the buy zone closes the menu and keeps the choice.
    HUDWeapon::Show(false);
    EXPECT_FALSE(Main::goCanvasWeapon->activeSelf());
    EXPECT_EQ(Code(menu->swpn[0]), "FAMAS");
}

TEST_F(BuyMenu, ButtonsReachTheirHandlers) {
    auto click = [this](GameObject* go) { Click(go); };
    Controll::gamemode = 2;
    Controll::Money = 16000;
    HUDWeapon::SetDefaultWeapons(0);
    HUDWeapon::Show(true);
    Step();
    // From here on the choices go through clicks on the tiles and buttons, not direct calls, which
    // also checks that each button is tied to its own place.
    click(menu->si[0].go.get());
    click(menu->si[14].go.get());
    click(menu->goArmor.get());
    EXPECT_EQ(Code(menu->swpn[0]), "M4A4");
    EXPECT_EQ(Code(menu->swpn[1]), "USP");
    EXPECT_TRUE(menu->ArmorChosen());
    click(GameObject::Find("CanvasWeapon/Buy/wpn1", true));
    EXPECT_FALSE(menu->swpn[1].it) << "a place's button empties it";
    EXPECT_TRUE(menu->swpn[0].it);
    click(GameObject::Find("CanvasWeapon/Buy/arm0", true));
    EXPECT_FALSE(menu->ArmorChosen());
    click(menu->goSwap.get());
    EXPECT_TRUE(menu->swapkey);
    click(menu->goClose.get());
    EXPECT_FALSE(HUDWeapon::show);
    EXPECT_FALSE(menu->swpn[0].it) << "closing empties the places";
}

// The touch buy key: in the buy zone a touch in its area opens the menu and the next one closes it;
// outside the zone a touch only closes it. The key's picture on the HUD lies in that area.
TEST_F(BuyMenu, TouchBuyKeyOpensAndClosesTheMenuInTheBuyZone) {
    GameObject::Create("Controls")->AddComponent<ControllTouch>();
    Step();
    ControllTouch::active = true;
    Main::goCanvas->SetActive(true);
    const engine::Rect area = ControllTouch::fKey[ControllTouch::BUYMENU].r;  // y down
    const float h = static_cast<float>(engine::Screen::height());
    int finger = 0;
    // Presses and releases in the middle of the key. The key's area counts y downwards and touches
    // count it upwards, hence h minus the centre. Each tap has a new finger id, and the frame in
    // between lets the press be seen before the release.
    auto tap = [&] {
        const Vector2 at(area.x + area.width / 2, h - (area.y + area.height / 2));
        engine::Input::QueueTouchBegin(++finger, at);
        Step();
        engine::Input::QueueTouchEnd(finger, at);
        Step(2);
    };
    // Two separate states: inBuy decides what the touch key does, SetBuyZone shows the icon on the
    // HUD.
    Controll::inBuy = true;
    HUD::SetBuyZone(1);
    tap();
    EXPECT_TRUE(HUDWeapon::show);
    EXPECT_TRUE(Main::goCanvasWeapon->activeSelf());
    tap();
    EXPECT_FALSE(HUDWeapon::show) << "the second touch closes it";
    tap();
    EXPECT_TRUE(HUDWeapon::show);

    Controll::inBuy = false;
    tap();
    EXPECT_FALSE(HUDWeapon::show) << "outside the zone the key closes the menu";
    tap();
    EXPECT_FALSE(HUDWeapon::show) << "and opens nothing";

    GameObject* icon = GameObject::Find("Canvas/Button_buy", true);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->activeSelf()) << "shown in the buy zone";
    // The canvas layout is brought up to date before the icon's world rectangle is read.
    engine::CanvasSystem::UpdateCanvases();
    const engine::Rect r = icon->GetComponent<engine::RectTransform>()->WorldRect();  // y up
    // The upper edge in y-up terms becomes the rectangle's y in y-down terms, so it can be
    // compared with the key's area.
    const engine::Rect drawn(r.x, h - r.yMax(), r.width, r.height);
    EXPECT_GE(drawn.xMin(), area.xMin());
    EXPECT_LE(drawn.xMax(), area.xMax());
    EXPECT_GE(drawn.yMin(), area.yMin());
    EXPECT_LE(drawn.yMax(), area.yMax());
}

TEST_F(BuyMenu, OnlinePurchaseSendsEachWeaponsDataOnceThenTheBuy) {
    Item(34, "M4A1", 1, 2900);
    Main::gid = 9;
    auto rifle = Owned(34, 777, "_", true);
    auto rifleSkin = Skin(12, 34, 4321);
    // The key is made of the weapon id 34 and the account id 9, and the value 12 is the id of the
    // skin made above. Changing one without the others breaks the link.
    Prefs::SetInt("qvx_inv_weaponskin_wid34_9", 12);
    const int usp = Items::GetItem("USP")->id;
    Owned(usp, 777, "_", false);  // no skin and no attachments: nothing to send
    Item(69, "BUTTERFLY", 6, 0);
    Skin(40, 69, 5555);  // a knife owned only as a skin
    ScriptedTcpPeer peer;
    Open(peer);
    Controll::Money = 16000;
    HUDWeapon::SetDefaultWeapons(0);

    // Makes the same full choice each time, so any difference between the two purchases comes from
    // what was already sent.
    auto choose = [&] {
        HUDWeapon::Show(true);
        menu->SwapSlots();
        menu->SelectSlot(nullptr, menu->si2[0].it);
        menu->SwapSlots();
        menu->SelectSlot(nullptr, menu->si[14].it);
        menu->SelectSlot(nullptr, menu->si[24].it);
        menu->SelectSlot(nullptr, Named("HEGRENADE"));
        menu->BuyArmor(nullptr);
        menu->SelectBuy();
    };
    choose();
    // The buy frame holds the primary, the pistol, the knife, three grenade places and the armour
    // flag, with 0 for an empty place.
    const Bytes buy = Frame(28).B(34).B(usp).B(69).B(kHE).B(0).B(0).B(1).b;
    // The order matters: the weapon data has to go out ahead of the buy that refers to it, and the
    // lists are compared frame by frame.
    const std::vector<Bytes> first = {
        Frame(58).L(4321).B(1).B(12).Z("s12").b,              // the rifle's chosen skin
        Frame(59).B(34).B(12).b,                              // the skin choice
        Frame(41).B(34).B(1).B(2).B(3).B(4).B(5).Z("a34").b,  // its attachments
        Frame(58).L(5555).B(1).B(40).Z("s40").b,              // the knife's own skin entry
        buy,
    };
    EXPECT_EQ(Received(peer), first);
    EXPECT_FALSE(HUDWeapon::show);
    EXPECT_FALSE(menu->swpn[0].it) << "buying empties the places";
    EXPECT_EQ(Prefs::GetInt("qvx_buy_knife_wid", -1), 69);
    EXPECT_TRUE(rifleSkin->gamesend);

    choose();
    // Only the buy is left because the earlier frames were already taken by the first Received
    // call.
    EXPECT_EQ(Received(peer), std::vector<Bytes>{buy}) << "the weapon data went once";

    // A standard knife is stored as 0; nothing chosen still sends the buy, with zeros.
    menu->SelectSlot(nullptr, menu->si[21].it);
    menu->SelectBuy();
    // The first buy emptied the places, so this one has nothing chosen.
    menu->SelectBuy();
    EXPECT_EQ(Received(peer), (std::vector<Bytes>{Frame(28).B(0).B(0).B(kKnifeCT).B(0).B(0).B(0).B(0).b,
                                                  Frame(28).B(0).B(0).B(0).B(0).B(0).B(0).B(0).b}));
    EXPECT_EQ(Prefs::GetInt("qvx_buy_knife_wid", -1), 0);
}

TEST_F(BuyMenu, OfflinePurchaseGivesTheThreeWeaponsAndNoGrenadeOrArmour) {
    client->SetOffline();
    Controll::gamemode = 2;
    Controll::Money = 16000;
    HUDWeapon::SetDefaultWeapons(1);
    HUDWeapon::Show(true);
    // For team 1 these slots hold the primary, the pistol and the standard knife.
    for (int slot : {0, 14, 21}) menu->SelectSlot(nullptr, menu->si[slot].it);
    menu->SelectSlot(nullptr, Named("SMOKEGRENADE"));
    menu->BuyArmor(nullptr);
    menu->SelectBuy();
    Step();
    // Asserted before the names are read, since an empty place is a null pointer.
    ASSERT_TRUE(HUDInv::wpn[0] && HUDInv::wpn[1] && HUDInv::wpn[2]);
    EXPECT_EQ(HUDInv::wpn[0]->info->codename, "AK47");
    EXPECT_EQ(HUDInv::wpn[1]->info->codename, "GLOCK18");
    EXPECT_EQ(HUDInv::wpn[2]->info->codename, "KNIFETER");
    EXPECT_FALSE(HUDInv::wpn[3]) << "no grenade";
    EXPECT_FALSE(HUDWeapon::show);
}

// Kept apart from BuyMenu, whose SetUp already makes the menu: here voxelplayer must be set first.
class VoxelBuyMenu : public BuyFixture {};

TEST_F(VoxelBuyMenu, PresetsStayUntilClearedAndAPickSendsItsFiveItems) {
    // The presets need items to draw on, so ids 0 to 79 are filled with free ones whose codename
    // is made from the id.
    for (int id = 0; id < 80; ++id) Item(id, "I" + std::to_string(id), 1, 0);
    Controll::voxelplayer = true;
    HUDWeapon* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->goSelector);
    EXPECT_FALSE(GameObject::Find("CanvasWeapon/Back", true)) << "the grid is not used here";
    HUDWeapon::SetDefaultWeapons(0);
    EXPECT_FALSE(menu->si[0].go);

    ScriptedTcpPeer peer;
    Open(peer);
    HUDWeapon::Toggle();
    HUDWeapon::OnSelectorCreate(3);
    ASSERT_EQ(menu->goPreset.size(), 3u);
    // The presets grow from a quarter of their size to full size within 0.3 s, so the first check
    // has to come before any frame runs.
    EXPECT_NEAR(menu->goPreset[0]->transform()->localScale().x, 0.25f, 1e-3f);
    Run(0.3f);
    EXPECT_NEAR(menu->goPreset[0]->transform()->localScale().x, 1.0f, 1e-3f);
    // Reads the names anew at each call, with an empty string for a missing preset, so the lists
    // can be compared before and after.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& go : menu->goPreset) out.push_back(go ? go->name : "");
        return out;
    };
    const auto kept = names();
    HUDWeapon::Toggle();
    HUDWeapon::Toggle();
    HUDWeapon::OnSelectorCreate(3);
    EXPECT_EQ(names(), kept) << "the same presets on the next opening";

    const auto& preset = menu->wpArr[1];
    // Built from the preset's own items before the click, with 0 for an empty entry, so the test
    // does not depend on which items were drawn.
    Frame expected(159);
    for (const auto& it : preset.it) expected.B(it ? it->id : 0);
    Click(menu->goPreset[1].get());
    EXPECT_EQ(Received(peer), std::vector<Bytes>{expected.b});
    EXPECT_FALSE(HUDWeapon::show);

    // Closing alone keeps the presets; this drops the generated state, so the next selector makes
    // new ones.
    HUDWeapon::Clear();
    EXPECT_FALSE(menu->bGenerated);
    HUDWeapon::OnSelectorCreate(3);
    EXPECT_NE(names(), kept) << "new presets after clearing";
}

}  // namespace
