// The game client's hooks that the inventory answers: the once-per-connection marks of the loadout
// messages and the weapon levels the Wp message carries.
#include <span>
#include <string_view>

#include "inventory/GUIInv.h"
#include "inventory/InventoryModule.h"
#include "net/ClientHooks.h"

void InventoryModule::RegisterClient() {
    using H = ClientHooks;
    H::clearSentLoadout.Set([] { GUIInv::ClearItemGameSend(); });
    H::weaponLevels.Set([] { return std::span<const int>(GUIInv::wp); });
    H::weaponLevelsKey.Set([] { return std::string_view(GUIInv::wpkey); });
}
