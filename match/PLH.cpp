#include "match/PLH.h"

#include "core/PlayerData.h"

std::array<std::shared_ptr<GameClass::PlayerData>, 10> PLH::player;
bool PLH::debug = false;

// Bodies and their bones come with the player table; until then there is nothing to hang on.
void PLH::WeaponSetPosition_func(int, GameClass::PlayerData*, GameClass::PlayerWeaponObject*) {}

// The slots are filled by the match messages, which come with the player table; nothing to delete yet.
void PLH::Clear() {}
