// The inventory: the client's own copy of what the signed-in player owns. Weapons and character
// skins are granted by the client itself (the built-in set, premium and bundle contents, variants a
// weapon level unlocks); weapon skins, cases, premium and bundles come one entry at a time from the
// master's inventory answers. Owned weapon skins are also grouped into stacks (one per case and
// rarity) for crafting, and the weapon levels of the master are kept here. The lists are static and
// live for the whole run; choices about items (skins, attachments, weapon levels) are stored in the
// preferences under per-account keys. The tiles of the screen come with the rest of it. Main thread
// only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "core/InvItem.h"

class GUIInv : public Component {
public:
    enum MenuCategory { Weapons = 0, Skins = 1, Cases = 2, Craft = 3 };

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIInv* cs;
    static std::vector<std::shared_ptr<GameClass::InvItem>> invitemlist;  // every owned item
    static std::vector<std::shared_ptr<GameClass::InvStackItem>>
        invstacklist;                                                       // weapon skins by case, rarity
    static std::vector<std::shared_ptr<GameClass::InvItem>> invbundlelist;  // premium and bundle records
    static std::array<int, 80> wp;                                          // weapon levels by weapon id
    static std::string wpkey;  // the signature that came with them
    static bool wpload;        // the levels have arrived
    static bool wplock;        // a request for them is pending
    static bool show;          // the inventory screen is shown
    static int menu;           // the current tab (MenuCategory)
    static bool m_ItemsAscendingOrder;
    static bool m_ItemsGrouping;
    static int m_ItemsRarityOrder;
    static const std::array<const char*, 16> skinname;  // character skin names by skin id
    static const std::array<int, 16> skinteam;          // the team of each character skin

    void Awake() override;
    // The built-in items are there from the first frame, before any sign-in.
    void Start() override;
    void OnDestroy() override;

    // Shows or hides the screen with the menu's event system over the full backdrop.
    static void SetActive(bool val);

    // Adds an owned item unless one of the same type, id and uid is listed (a weapon listed again
    // after sign-in then has its stored attachments read once under the account). A weapon needs a
    // catalogue entry and a weapon skin a skin entry; the new item, or none.
    static std::shared_ptr<GameClass::InvItem> AddItem(int type, int wid, int uid, int menu,
                                                       std::string_view sign, int cat);
    // Files a weapon skin into the stack of its case and rarity (a new stack when there is none).
    static void AddItemToStack(const std::shared_ptr<GameClass::InvItem>& item);
    // Records a premium or bundle purchase unless one of the same type, id and uid is listed.
    static std::shared_ptr<GameClass::InvItem> AddBundleItem(int type, int uid, int cat, int itemid,
                                                             std::string_view sign);
    static std::shared_ptr<GameClass::InvItem> GetBundle(int cat, int itemid);
    // The item data of every bundle record, each once per game-server connection.
    static void SendBundles();
    static void AddDefaultItems();
    static void AddPrimeItems();
    static void AddBundle0Items();
    static void AddBundle1Items();
    static void AddBundle2Items();
    static void AddBundle3Items();
    // The master's list starts again: weapon skins, cases and stacks go; weapons, character skins
    // and bundle records stay.
    static void ClearInvItems();
    // Clears every item's, attachment setup's and skin choice's mark, so that all of them go to the
    // next game server again.
    static void ClearItemGameSend();
    // The first item of that category and id, or none.
    static std::shared_ptr<GameClass::InvItem> GetItem(int cat, int itemid);
    // The first weapon item (category 0) with that item id, or the first skin item (category 1)
    // for the weapon with that item id; none for other categories.
    static std::shared_ptr<GameClass::InvItem> GetItemWeapon(int cat, int itemid);
    // The owned skin item chosen for the item's weapon, or none. The stored choice is written into
    // the item's skin setup (made when missing) even when that skin is not owned.
    static std::shared_ptr<GameClass::InvItem> GetItemSkin(GameClass::InvItem* item);
    // The display name of an item.
    static std::string GetItemName(const GameClass::InvItem* item);
    // The item id of the variant weapon `wid` unlocks at its stored level, or -1.
    static int GetUnlockedWeapon(int wid);
    // Adds the weapons that the weapon levels unlock (also those of variants added on the way).
    static void AddUWeapons(bool createitems);
    // Previews the item, or the first inventory weapon of that catalogue id.
    static void SelectItem(std::shared_ptr<GameClass::InvItem> item);
    static void SelectItem(int itemid);

    // Selects tab `val` and rebuilds its tiles (`resetSelectedCategory`: the class filter starts
    // over); SelectLastMenu does it for the tab shown last, keeping the filter.
    static void SelectMenu(int val, bool resetSelectedCategory);
    static void SelectLastMenu();
    // Tiles and listing of the screen.
    static void ClearItemsUI();
    static void AutoCreateItems_Legacy(int menu, const std::vector<int>* specifyClasses, bool ascendingSort,
                                       bool removeDuplicates, int orderByRarity);
    // Order, grouping and filters of the shown list.
    static void SetItemsAscendingOrder(bool val);
    static void SetItemsGrouping(bool val);
    static void SetItemsRarityOrder(int val);
    static void ItemsSortTest(int val);

private:
    // A tile at the end of the open weapons tab for an item added while it shows.
    static void CreateLateItemTile(const std::shared_ptr<GameClass::InvItem>& item, int slot);
};
