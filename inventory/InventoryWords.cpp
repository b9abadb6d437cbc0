// The console words of the inventory: a weapon for the offline player ("tw"), the money page and
// the sort and grouping switches of the inventory screen.
#include <fmt/format.h>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Console.h"
#include "core/Items.h"
#include "core/Main.h"
#include "hud/HUDInv.h"
#include "inventory/GUIBuyMoney.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevAttach.h"
#include "inventory/InventoryModule.h"
#include "net/Client.h"

namespace {

// The word "tw": a weapon for the local player while playing offline, in the slot of its class,
// with the player's saved attachments and skin.
void Give(int id) {
    if (id < 0 || id >= Items::MAX_ITEMS || !Items::iteminfo[static_cast<size_t>(id)]) return;
    static constexpr int kSlotByClass[10] = {1, 0, 0, 0, 0, 0, 2, 5, 3, 4};
    const int subid = Items::iteminfo[static_cast<size_t>(id)]->subid;
    const int slot = subid >= 0 && subid < 10 ? kSlotByClass[subid] : 0;

    GameClass::AttachConfig config = GUIPrevAttach::LocalLoadConfig(id, 0);
    if (config.aid[3] == 0) {
        const int firstScope = Items::catoffset[4];
        if (id >= 51 && id <= 54) config.aid[3] = firstScope + 6;
        if ((id >= 35 && id <= 38) || (id >= 55 && id <= 58)) config.aid[3] = firstScope + 5;
    }
    const int skin =
        Main::gid >= 1 ? Prefs::GetInt(fmt::format("qvx_inv_weaponskin_wid{}_{}", id, Main::gid), 0) : 0;
    HUDInv::AddWeapon(slot, id, 777, skin, config.aid[0], config.aid[1], config.aid[2], config.aid[3],
                      config.aid[4]);
    HUDInv::RefillWeapon(slot);
    if (Shooter::cs) Shooter::cs->SelectWeapon(slot, false, false);
}

}  // namespace

void InventoryModule::RegisterWords() {
    using Words = Console::Words;
    Console::AddCommand("tw", [](const Words& w) {
        if (auto id = Console::Arg(w); id && Client::cs && Client::cs->isOffline()) Give(*id);
    });
    Console::AddCommand("buymoney", [](const Words&) {
        if (!Console::cs || !Main::goCanvasMenu || !Main::goCanvasMenu->activeInHierarchy()) return;
        GameObject* go = Console::cs->gameObject();
        if (!go->GetComponent<GUIBuyMoney>()) go->AddComponent<GUIBuyMoney>();
    });
    Console::AddCommand("invascending", [](const Words& w) {
        if (auto n = Console::Arg(w)) GUIInv::SetItemsAscendingOrder(*n == 1);
    });
    Console::AddCommand("invgrouping", [](const Words& w) {
        if (auto n = Console::Arg(w)) GUIInv::SetItemsGrouping(*n == 1);
    });
    Console::AddCommand("invrarity", [](const Words& w) {
        if (auto n = Console::Arg(w)) GUIInv::SetItemsRarityOrder(*n);
    });
    Console::AddCommand("invtestsort", [](const Words& w) {
        if (auto n = Console::Arg(w)) GUIInv::ItemsSortTest(*n);
    });
}
