// What the in-match interface asks of the player's inventory: the owned weapons and skins for the
// buy menu and the team choice, and the entries it adds.
#include "hud/HudHooks.h"
#include "inventory/GUIInv.h"
#include "inventory/InventoryModule.h"

void InventoryModule::RegisterHud() {
    using H = HudHooks;
    H::inventory.Set([] { return &GUIInv::invitemlist; });
    H::ownedWeapon.Set([](int cat, int itemid) { return GUIInv::GetItemWeapon(cat, itemid); });
    H::chosenSkin.Set([](GameClass::InvItem* weapon) { return GUIInv::GetItemSkin(weapon); });
    H::addItem.Set([](int type, int id, int uid, int menu, std::string_view signature, int category) {
        GUIInv::AddItem(type, id, uid, menu, signature, category);
    });
    H::addUnlockedWeapons.Set([](bool createitems) { GUIInv::AddUWeapons(createitems); });
    H::sendBundles.Set([] { GUIInv::SendBundles(); });
}
