// The start-up of this floor of the game (friends, chat, presence, rewards, ratings and platform services):
// what it adds to the console, the start sequence, the list of statics to reset and the seams of the floors
// below it. Register runs once, from the application's wiring, after every floor below has registered.
#pragma once

namespace SocialModule {

void Register();
void RegisterWords();
void RegisterMenus();
void RegisterMaster();
void RegisterInventory();  // the 3D preview's hooks this floor answers
void RegisterClient();     // the game client's hooks this floor answers (net/ClientHooks.h)

}  // namespace SocialModule
