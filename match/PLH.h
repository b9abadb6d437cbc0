// The player table: every player of a match in ten slots. Only the weapon placement the shared
// records call and the clearing of the table at a join so far; the match subsystem fills in the rest.
#pragma once

#include <array>
#include <memory>

#include "core/GameClassFwd.h"

class PLH {
public:
    // Ten player slots; an empty slot holds none.
    static std::array<std::shared_ptr<GameClass::PlayerData>, 10> player;
    static bool debug;  // developer output
    // Hangs a held weapon model on the body of player `pl` at body position `pos`.
    static void WeaponSetPosition_func(int pos, GameClass::PlayerData* pl,
                                       GameClass::PlayerWeaponObject* pwo);
    // Deletes every occupied slot.
    static void Clear();
};
