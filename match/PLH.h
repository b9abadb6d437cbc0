// The player table: every player of a match in ten slots. Only the weapon placement the shared
// records call and the clearing of the table at a join so far; the match subsystem fills in the rest.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/GameClassFwd.h"
#include "engine/Template.h"

class PLH {
public:
    // The player slots 0-9 (none: empty).
    static std::array<std::shared_ptr<GameClass::PlayerData>, 10> player;
    // The player templates, by the skin number the inventory stores per team.
    static std::vector<std::shared_ptr<engine::Template>> pgoPlayer;

    // Gives the player record the weapon of one slot: any weapon in that slot is removed first;
    // nothing more when the catalogue has no such item.
    static void AddPlayerWeapon(GameClass::PlayerData* pl, int slot, int itemid, int uid, int skin,
                                int muzzle, int foregrip, int magazine, int scope, int stock, bool preview);
    // Hangs a held weapon model on the body of player `pl` at body position `pos`.
    static void WeaponSetPosition_func(int pos, GameClass::PlayerData* pl,
                                       GameClass::PlayerWeaponObject* pwo);
    // Deletes every occupied slot.
    static void Clear();
};
