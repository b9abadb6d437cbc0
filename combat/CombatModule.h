// The start-up of this floor of the game (the first-person weapon, shots, grenades, drops and effects): what
// it adds to the console, the start sequence, the list of statics to reset and the seams of the floors below
// it. Register runs once, from the application's wiring, after every floor below has registered.
#pragma once

namespace CombatModule {

void Register();
void RegisterWords();
void RegisterCore();
void RegisterControls();
void RegisterWorld();
void RegisterPlayers();
void RegisterClient();  // the game client's hooks this floor answers (net/ClientHooks.h)

}  // namespace CombatModule
