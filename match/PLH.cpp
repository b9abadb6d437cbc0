#include "match/PLH.h"

// Bodies and their bones come with the player table; until then there is nothing to hang on.
void PLH::WeaponSetPosition_func(int, GameClass::PlayerData*, GameClass::PlayerWeaponObject*) {}
