// What the player floor gives the weapon models: the local player's record and camera.
#include "match/Controll.h"
#include "match/MatchModule.h"
#include "match/PLH.h"
#include "weapons_data/WeaponsDataHooks.h"

void MatchModule::RegisterWeaponsData() {
    WeaponsDataHooks::localPlayer.Set(
        []() -> const GameClass::PlayerData* { return PLH::Get(Controll::localid); });
    WeaponsDataHooks::playerCamera.Set([] { return Controll::csCam.get(); });
}
