#include "match/PLH.h"

#include "core/Items.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"

std::array<std::shared_ptr<GameClass::PlayerData>, 10> PLH::player;
std::vector<std::shared_ptr<engine::Template>> PLH::pgoPlayer;

// The third-person model, its flashes and sounds come with the player table; the record and its
// ids are kept.
void PLH::AddPlayerWeapon(GameClass::PlayerData* pl, int slot, int itemid, int, int skin, int muzzle,
                          int foregrip, int magazine, int scope, int stock, bool) {
    if (!pl || slot < 0 || slot >= static_cast<int>(pl->wpn.size())) return;
    auto& w = pl->wpn[static_cast<size_t>(slot)];
    if (w) w->Remove();
    w.reset();
    if (itemid < 0 || itemid >= Items::MAX_ITEMS || !Items::iteminfo[static_cast<size_t>(itemid)]) return;
    w = std::make_shared<GameClass::PlayerWeaponObject>(slot, itemid,
                                                        Items::iteminfo[static_cast<size_t>(itemid)]);
    w->skinid = skin;
    w->muzzleid = muzzle;
    w->foregripid = foregrip;
    w->magazineid = magazine;
    w->scopeid = scope;
    w->stockid = stock;
}

// Bodies and their bones come with the player table; until then there is nothing to hang on.
void PLH::WeaponSetPosition_func(int, GameClass::PlayerData*, GameClass::PlayerWeaponObject*) {}

// The slots are filled by the match messages, which come with the player table; nothing to delete yet.
void PLH::Clear() {}
