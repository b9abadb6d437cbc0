// The start-up of this floor of the game (players, bodies, controllers, bots, the offline server and map
// entities): what it adds to the console, the start sequence, the list of statics to reset and the seams of
// the floors below it. Register runs once, from the application's wiring, after every floor below has
// registered.
#pragma once

namespace MatchModule {

void Register();
void RegisterWords();
void RegisterCore();
void RegisterWorld();
void RegisterWeaponsData();
void RegisterClient();  // the game client's hooks this floor answers (net/ClientHooks.h)

}  // namespace MatchModule
