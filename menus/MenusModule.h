// The start-up of this floor of the game (the menu shell and its screens): what it adds to the
// console, the start sequence, the list of statics to reset and the seams of the floors below it.
// Register runs once, from the application's wiring, after every floor below has registered.
#pragma once

namespace MenusModule {

void Register();
void RegisterWords();
void RegisterMaster();
void RegisterControls();
void RegisterHud();
void RegisterWorld();
void RegisterCombat();
void RegisterPlayers();
void RegisterClient();  // the game client's hooks this floor answers (net/ClientHooks.h)

}  // namespace MenusModule
