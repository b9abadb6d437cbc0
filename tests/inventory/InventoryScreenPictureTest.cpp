// The inventory tab of the menu against a scripted master on 127.0.0.1: a player presses the tab,
// the client asks for the inventory and (once a run) the weapon levels, the master's entries fill
// the tabs, and each tab is pressed and pictured; a second opening asks for the inventory again
// but not for the levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Screenshot.h"
#include "engine/ui/Text.h"
#include "inventory/GUIInv.h"
#include "inventory/UIInvItem.h"
#include "tests/menus/MenuMaster.h"

namespace {

class InventoryTab : public menutest::MenuMaster {
protected:
    void Shot(const char* file) {
        if (!pictures) return;
        StepSeconds(0.5f);  // tiles filled, scale-ins done
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, file);
    }
    void Entry(int uid, int kind, int item, const char* sign = "sig") {
        Send(master, 14, [=] {
            NET::WRITE_LONG(uid);
            NET::WRITE_BYTE(kind);
            NET::WRITE_BYTE(item);
            NET::WRITE_STRING(sign);
        });
    }
    static std::vector<int> Kinds() {
        std::vector<int> out;
        for (const auto& t : GUIInv::m_MenuItems)
            if (t && !t->IsDestroyPending()) out.push_back(t->item->type);
        return out;
    }
    static int Count(int type) {
        int n = 0;
        for (int k : Kinds()) n += k == type;
        return n;
    }

    testsupport::ScriptedTcpPeer master;
    bool pictures = false;
};

}  // namespace

TEST_F(InventoryTab, ScriptedInventoryFillsEveryTab) {
    pictures = StartPictureEngine(1280, 720);
    StartWithMaster(master);
    StepSeconds(4.2f, 0.05f);  // the splash goes
    while (NextFrame(master, 100)) {
    }

    Click("CanvasMenu/Menu/Inventory");
    ASSERT_TRUE(GUIInv::show);
    auto items = Expect(master, 14);
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, Frame(14, std::vector<uint8_t>{255}));
    auto levels = Expect(master, 10);
    ASSERT_TRUE(levels);
    EXPECT_EQ(*levels, Frame(10, std::vector<uint8_t>{}));
    EXPECT_GT(Count(0), 20) << "the built-in weapons before any answer";
    EXPECT_EQ(Count(1), 0);

    // The master's inventory: a restart, premium, skins (three copies of one), cases.
    Entry(0, 0, 0, "");
    Entry(31, 0, 0, "P");
    for (auto [uid, skin] : {std::pair{900, 1}, {901, 12}, {902, 15}, {903, 13}, {904, 13}, {905, 13}})
        Entry(uid, 1, skin);
    for (auto [uid, box] : {std::pair{910, 1}, {911, 2}, {912, 13}}) Entry(uid, 2, box);
    Send(master, 10, [] {
        for (int i = 0; i < 80; ++i) NET::WRITE_BYTE(i == 1 ? 5 : 0);
        NET::WRITE_STRING("lv");
    });
    ASSERT_TRUE(Until([] { return GUIInv::wpload && GUIInv::GetItem(2, 13) != nullptr; }));
    Shot("inventory_weapons.png");

    Click("CanvasMenu/Inventory/m_skins");
    EXPECT_EQ(Count(2), 6) << "every skin copy while grouping is off";
    EXPECT_EQ(Count(1), 4) << "the two built-in and the two premium characters";
    Shot("inventory_skins.png");
    ASSERT_FALSE(GUIInv::m_MenuItems.empty());
    UIInvItem* first = GUIInv::m_MenuItems.front().get();
    ASSERT_TRUE(first->filled);
    EXPECT_FALSE(first->tLabel->text.empty());

    Click("CanvasMenu/Inventory/m_cases");
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 3, 3}));
    Shot("inventory_cases.png");
    Click("CanvasMenu/Inventory/m_craft");
    EXPECT_EQ(GUIInv::invstacklist.size(), 2u) << "case 1 in rarities 0 and 1";
    for (const auto& s : GUIInv::invstacklist) EXPECT_TRUE(s->goUI);
    Shot("inventory_craft.png");

    // Another tab of the menu closes the screen; opening it again asks for the inventory only.
    Click("CanvasMenu/Menu/Profile");
    EXPECT_FALSE(GUIInv::show);
    EXPECT_TRUE(Kinds().empty());
    Click("CanvasMenu/Menu/Inventory");
    EXPECT_TRUE(Expect(master, 14));
    EXPECT_TRUE(All(master, 10).empty()) << "the levels are asked once a run";
    EXPECT_EQ(GUIInv::menu, GUIInv::Weapons);
}
