#include "match/PLH.h"

#include <algorithm>

#include "core/Items.h"
#include "core/Lang.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "net/Client.h"
#include "net/DemoRec.h"

using GameClass::PlayerData;

std::array<std::shared_ptr<PlayerData>, PLH::kSlots> PLH::player;
bool PLH::debug = false;
std::vector<std::shared_ptr<engine::Template>> PLH::pgoPlayer;
PLH::KillBadgeData PLH::badge;
std::vector<PLH::EntDynamic> PLH::entdynamic;

void PLH::ResetStatic() {
    player.fill(nullptr);
    debug = false;
    pgoPlayer.clear();
    badge = {};
    entdynamic.clear();
}

// Bodies and their bones come with the player table; until then there is nothing to hang on.
void PLH::WeaponSetPosition_func(int, GameClass::PlayerData*, GameClass::PlayerWeaponObject*) {}

void PLH::Clear() {
    for (int i = 0; i < kSlots; ++i)
        if (player[i]) Delete(i);
}

PlayerData* PLH::Get(int id) {
    if (id < 0 || id >= kSlots) return nullptr;
    return player[id].get();
}

// A record with a body; the body's scene objects come with the body builder.
static PlayerData* WithBody(int id) {
    PlayerData* p = PLH::Get(id);
    return p && p->po ? p : nullptr;
}

void PLH::Add(int id, const std::string& name, int team, int gid, int avatar, int skin, int prime) {
    if (id < 0 || id >= kSlots || team < 0 || team > 2) return;
    auto p = std::make_shared<PlayerData>();
    p->id = id;
    p->playername = name;
    p->team = team;
    p->gid = gid;
    p->avatar = avatar;
    p->skin = skin;
    p->prime = prime;
    p->localplayer = id == Controll::localid;
    if (team != 2) p->po = std::make_shared<GameClass::PlayerObject>();
    player[id] = std::move(p);
}

void PLH::Delete(int id) {
    PlayerData* p = Get(id);
    if (!p) return;
    if (p->bot && p->botagent) Object::Destroy(p->botagent.get());
    player[id].reset();
}

void PLH::Move(int id, Vector3 pos, float pitch, float yaw, int bits) {
    PlayerData* p = WithBody(id);
    if (!p) return;
    p->prevPos = p->Pos;
    p->prevRot = p->Rot;
    p->Pos = pos;
    p->Rot = {pitch, yaw};
    p->move[0] = (bits & GameClass::plus_x) ? 1 : (bits & GameClass::minus_x) ? -1 : 0;
    p->move[1] = (bits & GameClass::plus_z) ? 1 : (bits & GameClass::minus_z) ? -1 : 0;
    p->inAir = (bits & GameClass::inair) != 0;
    p->inDuck = (bits & GameClass::induck) != 0;
}

void PLH::Spawn(int id, float x, float y, float z, float yaw) {
    PlayerData* p = Get(id);
    if (!p) return;
    p->health = 100;
    p->zombie = false;
    if (p->localplayer) {
        // A recording has no controller to place and no server to acknowledge the spawn to.
        if (!DemoRec::isDemo() && Client::cs) Client::cs->send_spawn();
        return;
    }
    p->Pos = p->prevPos = Vector3(x, y, z);
    p->Rot[1] = yaw;
}

void PLH::UpdateData(int id, int team, int skin, int prime) {
    PlayerData* p = Get(id);
    if (!p) return;
    p->team = team;
    p->skin = skin;
    p->prime = prime;
    if (team == 2)
        p->po.reset();
    else if (!p->po)
        p->po = std::make_shared<GameClass::PlayerObject>();
}

void PLH::Shoot(int id) {
    PlayerData* p = WithBody(id);
    if (!p || p->localplayer || !p->currwpn) return;
    p->po->tShootValue = 1.0f;
}

void PLH::Damage(int, int victim, int) {
    PlayerData* p = WithBody(victim);
    if (!p) return;
    p->po->blayerdamage = true;
    p->po->layerdamagetime = Time::time();
}

void PLH::Health(int id, int health, int armor) {
    PlayerData* p = Get(id);
    if (!p) return;
    p->health = health;
    p->armor = armor;
}

void PLH::Kill(int, int victim, int, int) {
    PlayerData* p = WithBody(victim);
    if (!p) return;
    p->health = 0;
}

void PLH::SilentKill(int id) {
    PlayerData* p = WithBody(id);
    if (!p) return;
    p->health = 0;
}

void PLH::Assist(int victim) {
    PlayerData* p = Get(victim);
    if (!p) return;
    HUDIndicator::SetFragMsgInfo(Lang::GetString("ASSIST_ELIMINATION") + " " + p->playername);
}

void PLH::SelectWeapon(int id, int slot) {
    PlayerData* p = Get(id);
    if (!p || slot < 0 || slot > 5 || !p->wpn[slot]) return;
    p->currwpn = p->wpn[slot];
}

// Plays the reload on the body's animator, which comes with the body builder.
void PLH::Reload(int) {}

void PLH::SetStats(int id, int field, int value) {
    PlayerData* p = Get(id);
    if (!p) return;
    switch (field) {
        case 0:
            p->frags = value;
            break;
        case 1:
            p->assists = value;
            break;
        case 2:
            p->deaths = value;
            break;
        case 3:
            p->money = value;
            break;
        default:
            break;
    }
}

void PLH::SetStats(int id, int frags, int assists, int deaths, int money) {
    PlayerData* p = Get(id);
    if (!p) return;
    p->frags = frags;
    p->assists = assists;
    p->deaths = deaths;
    p->money = money;
}

void PLH::ClearWeapon(int id, int slot) {
    PlayerData* p = Get(id);
    if (!p || slot < 0 || slot >= static_cast<int>(p->wpn.size())) return;
    if (p->currwpn == p->wpn[slot]) p->currwpn.reset();
    p->wpn[slot].reset();
}

void PLH::ClearWeapons(int id) {
    PlayerData* p = Get(id);
    if (!p) return;
    for (auto& w : p->wpn) w.reset();
    p->currwpn.reset();
    if (p->localplayer) HUDInv::ClearWeapons();
}

void PLH::SetZombie(int id, int state) {
    PlayerData* p = Get(id);
    if (!p || (state != 0 && state != 1)) return;
    p->zombie = state == 1;
}

void PLH::KillBadge(int id, int weapon, int skin, int ufrags, int efrags, int udamage, int edamage) {
    if (!Get(id)) return;
    badge = {id, weapon, skin, ufrags, efrags, udamage, edamage};
}

void PLH::AddPlayerWeapon(PlayerData* pd, int slot, int itemid, int, int skin, int muzzle, int foregrip,
                          int magazine, int scope, int stock, int) {
    if (!pd || slot < 0 || slot >= static_cast<int>(pd->wpn.size())) return;
    if (pd->currwpn == pd->wpn[slot]) pd->currwpn.reset();
    pd->wpn[slot].reset();
    GameClass::BaseItemInfo* it = Items::GetItem(itemid);
    if (!it) return;
    auto w = std::make_shared<GameClass::PlayerWeaponObject>(slot, itemid, Items::iteminfo[itemid]);
    w->skinid = skin;
    w->muzzleid = muzzle;
    w->foregripid = foregrip;
    w->magazineid = magazine;
    w->scopeid = scope;
    w->stockid = stock;
    pd->wpn[slot] = w;
    pd->currwpn = w;
}

void PLH::CreateEntDynamic(int itemid, int uid, float, float, Vector3 pos, Vector3 vel, int, int kind,
                           const std::optional<std::array<int, 12>>& data) {
    if (!Items::GetItem(itemid)) return;
    EntDynamic e{itemid, uid, kind, pos, vel, kind == 3 || kind == 4 ? std::nullopt : data};
    // One entry per entity, and never more than kMaxEntDynamic: the oldest goes first.
    auto same = std::find_if(entdynamic.begin(), entdynamic.end(),
                             [uid](const EntDynamic& d) { return d.uid == uid; });
    if (same != entdynamic.end()) {
        *same = std::move(e);
        return;
    }
    if (entdynamic.size() >= kMaxEntDynamic) entdynamic.erase(entdynamic.begin());
    entdynamic.push_back(std::move(e));
}
