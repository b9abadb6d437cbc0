// The inventory screen. So far the inventory lists and the marks of what was already sent to the
// current game server, and the weapon levels with their signature.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/InvItem.h"

class GUIInv {
public:
    static std::vector<std::shared_ptr<GameClass::InvItem>> invlist;
    static std::vector<std::shared_ptr<GameClass::InvItem>> invbundlelist;
    static std::array<int, 80> wp;  // weapon levels by weapon id
    static std::string wpkey;       // the signature that came with them

    // Clears every item's, attachment setup's and skin choice's mark, so that all of them go to the
    // next game server again.
    static void ClearItemGameSend();

    // Order, grouping and filters of the shown list.
    static void SetItemsAscendingOrder(bool val);
    static void SetItemsGrouping(bool val);
    static void SetItemsRarityOrder(int val);
    static void ItemsSortTest(int val);
};
