// The start-up of this floor of the game (the developer editors, overlays and harnesses): what it adds to the
// console, the start sequence, the list of statics to reset and the seams of the floors below it.
// Register runs once, from the application's wiring, after every floor below has registered.
#pragma once

namespace DevtoolsModule {

void Register();
void RegisterWords();
void RegisterWeaponsData();
void RegisterInventory();

}  // namespace DevtoolsModule
