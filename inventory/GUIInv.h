// The inventory screen. So far the inventory lists and the marks of what was already sent to the
// current game server, the weapon levels with their signature, and the entries the master's
// inventory answers add (built-in weapons, premium and bundle grants, skins, cases, bundles). The
// tiles of the screen come with the rest of it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/InvItem.h"

class GUIInv {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static std::vector<std::shared_ptr<GameClass::InvItem>> invlist;
    static std::vector<std::shared_ptr<GameClass::InvItem>> invbundlelist;
    static std::array<int, 80> wp;  // weapon levels by weapon id
    static std::string wpkey;       // the signature that came with them
    static bool wpload;             // the levels have arrived
    static bool wplock;             // a request for them is pending
    static bool show;               // the inventory screen is shown
    // Shows or hides the screen with the menu's event system over the full backdrop.
    static void SetActive(bool val);

    // Clears every item's, attachment setup's and skin choice's mark, so that all of them go to the
    // next game server again.
    static void ClearItemGameSend();

    // Adds an entry unless one of the same type, id and uid is listed; type 0 needs a catalogue
    // entry. The new entry, or none.
    static std::shared_ptr<GameClass::InvItem> AddItem(int type, int id, int uid, int menu,
                                                       std::string_view signature, int category);
    // The first entry of that category and id, or none.
    static std::shared_ptr<GameClass::InvItem> GetItem(int cat, int itemid);
    // The first weapon entry (category 0) with that item id, or the first skin entry (category 1)
    // for the weapon with that item id; none for other categories.
    static std::shared_ptr<GameClass::InvItem> GetItemWeapon(int cat, int itemid);
    // The owned skin entry chosen for the entry's weapon, or none. The stored choice is written into
    // the entry's skin setup (made when missing) even when that skin is not owned.
    static std::shared_ptr<GameClass::InvItem> GetItemSkin(GameClass::InvItem* item);
    // The item data of every bundle entitlement, each once per game-server connection.
    static void SendBundles();
    // Records an owned bundle unless one of the same type, item and uid is listed.
    static void AddBundleItem(int type, int uid, int category, int item, std::string_view signature);
    // Removes every entry of type 2 or more (weapon skins and cases).
    static void ClearInvItems();
    static void AddDefaultItems();
    static void AddPrimeItems();
    static void AddBundle0Items();
    static void AddBundle1Items();
    static void AddBundle2Items();
    static void AddBundle3Items();
    // Adds the weapons that the weapon levels unlock.
    static void AddUWeapons(bool createitems);
    // Previews the first inventory weapon of that catalogue id.
    static void SelectItem(int id);
    // Order, grouping and filters of the shown list.
    static void SetItemsAscendingOrder(bool val);
    static void SetItemsGrouping(bool val);
    static void SetItemsRarityOrder(int val);
    static void ItemsSortTest(int val);
};
