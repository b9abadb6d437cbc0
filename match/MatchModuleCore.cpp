// What core hands to the match floor: hanging a held weapon's model on a player's body.
#include "core/PlayerWeaponObject.h"
#include "match/MatchModule.h"
#include "match/PLH.h"

void MatchModule::RegisterCore() {
    GameClass::PlayerWeaponObject::hangOnBody.Set(
        [](int pos, GameClass::PlayerData* pl, GameClass::PlayerWeaponObject* pwo) {
            PLH::WeaponSetPosition_func(pos, pl, pwo);
        });
}
