// The start-up of this floor of the game (inventory, preview, cases, crafting, shop and market): what it adds
// to the console, the start sequence, the list of statics to reset and the seams of the floors below it.
// Register runs once, from the application's wiring, after every floor below has registered.
#pragma once

namespace InventoryModule {

void Register();
void RegisterWords();
void RegisterMenus();
void RegisterMaster();
void RegisterHud();
void RegisterPlayers();
void RegisterClient();  // the game client's hooks this floor answers (net/ClientHooks.h)

}  // namespace InventoryModule
