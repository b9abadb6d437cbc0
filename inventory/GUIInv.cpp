#include "inventory/GUIInv.h"

std::vector<std::shared_ptr<GameClass::InvItem>> GUIInv::invlist;
std::vector<std::shared_ptr<GameClass::InvItem>> GUIInv::invbundlelist;
std::array<int, 80> GUIInv::wp{};
std::string GUIInv::wpkey;

void GUIInv::ClearItemGameSend() {
    for (auto* list : {&invlist, &invbundlelist}) {
        for (auto& item : *list) {
            if (!item) continue;
            item->gamesend = false;
            if (item->attcfg) item->attcfg->gamesend = false;
            if (item->skincfg) item->skincfg->gamesend = false;
        }
    }
}

// The shown list comes with the inventory screen; nothing to reorder yet.
void GUIInv::SetItemsAscendingOrder(bool) {}
void GUIInv::SetItemsGrouping(bool) {}
void GUIInv::SetItemsRarityOrder(int) {}
void GUIInv::ItemsSortTest(int) {}
