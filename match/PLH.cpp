#include "match/PLH.h"

// Bodies and their bones come with the player table; until then there is nothing to hang on.
void PLH::WeaponSetPosition_func(int, GameClass::PlayerData*, GameClass::PlayerWeaponObject*) {}

// The slots are filled by the match messages, which come with the player table; nothing to delete yet.
void PLH::Clear() {}
