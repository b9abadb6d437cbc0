// The handlers of the game-server messages that run a match: players and movement, shots and
// damage, kills and scores, weapons and ammunition, rounds and money, map entities, bots, spectating,
// gun game, themes, adverts and the server's access to the preferences store. Each reads its fields
// from the current frame (missing ones read as 0 or empty text) and hands them to the player table,
// the combat layer or the interface; none keeps state of its own.
//
// Ids that index a fixed table of the client (weapon slots, power-up kinds, the gun-game ladder) are
// checked here: a message with an id out of range is ignored with a log line. Player ids are checked
// by the player table's operations themselves.
#include <fmt/format.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "combat/DeathCam.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "core/Game.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/io/KeyStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "hud/HUD.h"
#include "hud/HUDGG.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "hud/MatchScreens.h"
#include "match/CEntities.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/NMAMove.h"
#include "match/NavUtil.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "menus/GUIOptions.h"
#include "net/Client.h"
#include "net/DemoRec.h"
#include "net/NET.h"
#include "social/MapAdvertSet.h"
#include "weapons_data/PrefabGen.h"
#include "world/Map.h"
#include "world/VoxelMap.h"

namespace {

constexpr int kWeaponSlots = 6;
constexpr int kServerWeaponUid = 777;  // the unique id of every weapon the server hands out

bool IsWeaponSlot(int slot) {
    return slot >= 0 && slot < kWeaponSlots;
}

bool RefuseSlot(std::string_view what, int slot) {
    if (IsWeaponSlot(slot)) return false;
    Debug::LogWarningf("game: {} with weapon slot {} out of range; ignored", what, slot);
    return true;
}

// A C field: -128 up to just under 128.
Vector3 ReadCoordPosition() {
    const float x = NET::READ_COORD() - 128.0f;
    const float y = NET::READ_COORD() - 128.0f;
    const float z = NET::READ_COORD() - 128.0f;
    return {x, y, z};
}

Vector3 ReadVector() {
    const float x = NET::READ_FLOAT();
    const float y = NET::READ_FLOAT();
    const float z = NET::READ_FLOAT();
    return {x, y, z};
}

// Team 0 wears even skins 0-10, team 1 odd skins 1-11; other teams keep theirs.
int FitSkin(int team, int skin) {
    if (team == 0) return (skin % 2 == 0 && skin <= 10) ? skin : 0;
    if (team == 1) return (skin % 2 == 1 && skin <= 11) ? skin : 1;
    return skin;
}

// Inventory slot of a catalogue weapon class.
int SlotOfClass(int subid) {
    switch (subid) {
        case 0:
            return 1;  // pistol
        case 6:
            return 2;  // knife
        case 8:
            return 3;  // hands
        case 9:
            return 4;  // extra
        case 7:
            return 5;  // block
        default:
            return 0;
    }
}

// Every active component of type T in the loaded scenes, in tree order.
template <typename T>
std::vector<T*> SceneComponents() {
    std::vector<T*> out;
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (!root) continue;
        for (T* c : root->GetComponentsInChildren<T>())
            if (!c->gameObject()->IsDestroyPending()) out.push_back(c);
    }
    return out;
}

template <typename T>
T* FindEntity(int uid) {
    for (T* c : SceneComponents<T>())
        if (c->uid == uid) return c;
    return nullptr;
}

// The cached login and anything sealed by the key store stay out of the server's reach.
bool IsCredentialKey(std::string_view key) {
    if (key == "qvx_auth_id" || key == "qvx_auth_key") return true;
    return Prefs::HasKey(key) && engine::KeyStore::IsProtected(Prefs::GetString(key));
}

struct SpectateView {
    std::string_view map;
    Vector3 pos, rot;
};

constexpr std::array<SpectateView, 8> kSpectateViews{{
    {"vornhouse", {-16, 6, 4}, {10, 135, 0}},
    {"vorndust", {-35, 7, -5}, {15, 115, 0}},
    {"vornbomb0", {12, 13, -12}, {15, -50, 0}},
    {"vornroof", {-6, 7.5f, 31.5f}, {25, -140, 0}},
    {"vorn1x1roof", {-11, 4.5f, 15}, {10, 135, 0}},
    {"vorn1x1bunker", {5.75f, 6.3f, 0}, {26, 270, 0}},
    {"vorn1x1cont", {16, 8, 0}, {13, 270, 0}},
    {"vorn1x1factory", {11.44f, 7.57f, 2.3f}, {17.6f, -107, 0}},
}};

}  // namespace

// --- players

void Client::recv_pos() {
    const int id = NET::READ_BYTE();
    const Vector3 pos = ReadVector();
    const float pitch = NET::READ_FLOAT();
    const float yaw = NET::READ_FLOAT();
    const int bits = NET::READ_BYTE();
    PLH::Move(id, pos, pitch, yaw, bits);
}

void Client::recv_playerinfo() {
    const int id = NET::READ_BYTE();
    std::string name = NET::READ_STRING();
    const int team = NET::READ_BYTE();
    const int gid = NET::READ_LONG();
    const int avatar = NET::READ_BYTE();
    const int skin = FitSkin(team, NET::READ_BYTE());
    const int prime = NET::READ_BYTE();
    if (Main::lumo && gid != Main::gid) name = fmt::format("PLAYER_{}", gid);
    PLH::Add(id, name, team, gid, avatar, skin, prime);
}

void Client::recv_disconnect() {
    PLH::Delete(NET::READ_BYTE());
}

void Client::recv_chatmsg() {
    const int sender = NET::READ_BYTE();
    const int teamflag = NET::READ_BYTE();
    const std::string text = NET::READ_STRING();
    if (GUIOptions::disable_chat > 0) return;
    HUDIndicator::SetChatMsg(sender, teamflag, text);
}

void Client::recv_spawn() {
    const int id = NET::READ_BYTE();
    const Vector3 pos = ReadVector();
    const float yaw = NET::READ_FLOAT();
    PLH::Spawn(id, pos.x, pos.y, pos.z, yaw);
}

void Client::recv_updateinfo() {
    const int id = NET::READ_BYTE();
    const int team = NET::READ_BYTE();
    const int skin = FitSkin(team, NET::READ_BYTE());
    const int prime = NET::READ_BYTE();
    PLH::UpdateData(id, team, skin, prime);
}

void Client::recv_botai() {
    const int id = NET::READ_BYTE();
    if (id > 9) return;
    GameClass::PlayerData* p = PLH::Get(id);
    if (!p) return;
    NavUtil::Generate();
    // A slot handed over again keeps one mover, not two.
    if (p->botagent) Object::Destroy(p->botagent.get());
    GameObject* go = GameObject::Create("Bot_");
    go->name = fmt::format("Bot_{}", go->GetInstanceID());
    go->transform()->SetPosition(p->Pos);
    NMAMove* mover = go->AddComponent<NMAMove>();
    mover->botid = id;
    p->bot = true;
    p->botagent = go;
    p->botcs = mover;
}

void Client::recv_80() {
    const int id = NET::READ_BYTE();
    const int state = NET::READ_BYTE();
    PLH::SetZombie(id, state);
}

// --- shots, health, kills

void Client::recv_attack() {
    const int payload = std::max(0, NET::readlen - NET::READ_POS());
    const int shooter = NET::READ_BYTE();
    PLH::Shoot(shooter);
    const int pairs = payload / 2;
    for (int i = 0; i < pairs; ++i) {
        const int victim = NET::READ_BYTE();
        const int hitbox = NET::READ_BYTE();
        PLH::Damage(shooter, victim, hitbox);
    }
}

void Client::recv_health() {
    const int id = NET::READ_BYTE();
    const int health = NET::READ_SHORT();
    const int armor = NET::READ_BYTE();
    PLH::Health(id, health, armor);
}

void Client::recv_kill() {
    const int killer = NET::READ_BYTE();
    const int victim = NET::READ_BYTE();
    const int hitbox = NET::READ_BYTE();
    const int weapon = NET::READ_BYTE();
    PLH::Kill(killer, victim, hitbox, weapon);
    HUDIndicator::SetDeathMsg(killer, victim, hitbox, weapon);
    HUDIndicator::SetFragMsg(killer, victim, 0);
}

void Client::recv_protect() {
    HUDIndicator::SetShield(NET::READ_BYTE());
}

void Client::recv_protecthit() {
    HUDCrosshair::HitmarkShield();
}

void Client::recv_damagecount() {
    const int damage = NET::READ_BYTE();
    const int flags = NET::READ_BYTE();
    const bool kill = flags > 9;
    const bool headshot = (flags >= 10 ? flags - 10 : flags) == 1;
    HUDIndicator::SetDmgCount(damage, headshot, kill);
}

void Client::recv_silentkill() {
    PLH::SilentKill(NET::READ_BYTE());
}

void Client::recv_assist() {
    PLH::Assist(NET::READ_BYTE());
}

void Client::recv_killbadge() {
    std::array<int, 7> v{};
    for (int& x : v) x = NET::READ_BYTE();
    PLH::KillBadge(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

void Client::recv_bullethole() {
    const Vector3 pos = ReadCoordPosition();
    const Vector3 normal = ReadVector();
    Misc::CreateSmoke(pos, Color(Shooter::smoke_r, Shooter::smoke_g, Shooter::smoke_b, Shooter::smoke_a));
    Misc::CreateHole(pos, normal);
}

// --- scores, stats, rounds, money

void Client::recv_score() {
    const int t0 = NET::READ_BYTE();
    const int t1 = NET::READ_BYTE();
    HUD::SetScore(t0, t1);
    HUDScore::SetScore(t0, t1);
}

void Client::recv_scorebig() {
    const int t0 = NET::READ_SHORT();
    const int t1 = NET::READ_SHORT();
    HUD::SetScore(t0, t1);
    HUDScore::SetScore(t0, t1);
}

void Client::recv_timeleft() {
    HUD::SetTimer(NET::READ_SHORT());
}

void Client::recv_playerstats() {
    const int id = NET::READ_BYTE();
    const int field = NET::READ_BYTE();
    const int value = NET::READ_BYTE();
    PLH::SetStats(id, field, value);
    HUDScore::UpdateStats(id);
}

void Client::recv_playerstatsfull() {
    const int id = NET::READ_BYTE();
    const int frags = NET::READ_BYTE();
    const int assists = NET::READ_BYTE();
    const int deaths = NET::READ_BYTE();
    const int money = NET::READ_SHORT();
    PLH::SetStats(id, frags, assists, deaths, money);
    HUDScore::UpdateStats(id);
}

void Client::recv_playerstatsmoney() {
    const int id = NET::READ_BYTE();
    const int money = NET::READ_SHORT();
    PLH::SetStats(id, 3, money);
}

void Client::recv_buyzone() {
    const int inside = NET::READ_BYTE();
    HUD::SetBuyZone(inside);
    Controll::inBuy = inside > 0;
    if (!Controll::inBuy) HUDWeapon::Show(false);
}

void Client::recv_buytime() {
    const int seconds = NET::READ_BYTE();
    HUDIndicator::SetBuytime(seconds);
    Controll::inFreeze = true;
    Controll::freezetime = Time::time() + static_cast<float>(seconds);
}

void Client::recv_roundinfo() {
    const int kind = NET::READ_BYTE();
    const int v0 = NET::READ_BYTE();
    const int v1 = NET::READ_BYTE();
    if (kind == 255) {
        HUDIndicator::SetFragMsgInfo(Lang::GetString("CHANGE_OF_SIDES"));
        return;
    }
    Controll::SetMsgRoundInfo(kind, v0, v1);
}

void Client::recv_money() {
    const int kind = NET::READ_BYTE();
    const int value = NET::READ_SHORT();
    if (kind == 0) {
        Controll::Money = value;
        HUD::FinallyUpdateMoney(1);
        return;
    }
    HUD::SetMoney(kind, value);
}

void Client::recv_warmup() {
    HUD::SetWarmup(NET::READ_BYTE());
}

void Client::recv_theme() {
    Game::theme = NET::READ_BYTE();
    if (Game::theme > 0) PrefabGen::SetTheme(Game::theme);
}

// --- weapons

void Client::recv_selectslot() {
    const int id = NET::READ_BYTE();
    const int slot = NET::READ_BYTE();
    if (RefuseSlot("select slot", slot)) return;
    PLH::SelectWeapon(id, slot);
}

void Client::recv_reload() {
    PLH::Reload(NET::READ_BYTE());
}

void Client::recv_setammo() {
    const int slot = NET::READ_BYTE();
    const int clip = NET::READ_BYTE();
    const int reserve = NET::READ_SHORT();
    if (RefuseSlot("set ammo", slot)) return;
    if (Shooter::cs) Shooter::cs->SetAmmo(slot, clip, reserve);
}

void Client::recv_addweapon() {
    const int id = NET::READ_BYTE();
    const int itemid = NET::READ_BYTE();
    const int skin = NET::READ_BYTE();
    const int scope = NET::READ_BYTE();
    const int muzzle = NET::READ_BYTE();
    const int foregrip = NET::READ_BYTE();
    const int magazine = NET::READ_BYTE();
    const int stock = NET::READ_BYTE();
    const GameClass::BaseItemInfo* it = Items::GetItem(itemid);
    if (!it) return;
    const int slot = SlotOfClass(it->subid);
    GameClass::PlayerData* p = PLH::Get(id);
    if (!p) return;
    PLH::AddPlayerWeapon(p, slot, itemid, kServerWeaponUid, skin, muzzle, foregrip, magazine, scope, stock,
                         0);
    if (id != Controll::localid) return;
    HUDInv::AddWeapon(slot, itemid, kServerWeaponUid, skin, muzzle, foregrip, magazine, scope, stock);
    HUDInv::RefillWeapon(slot);
}

void Client::recv_forceselectweapon() {
    const int slot = NET::READ_BYTE();
    if (RefuseSlot("force select", slot)) return;
    if (Shooter::cs) Shooter::cs->SelectWeapon(slot, false, true);
}

void Client::recv_clearweapon() {
    const int id = NET::READ_BYTE();
    const int slot = NET::READ_BYTE();
    if (slot == 255) {
        PLH::ClearWeapons(id);
        return;
    }
    if (RefuseSlot("clear weapon", slot)) return;
    PLH::ClearWeapon(id, slot);
}

void Client::recv_clearweaponclient() {
    const int slot = NET::READ_BYTE();
    if (RefuseSlot("clear local weapon", slot)) return;
    HUDInv::ClearWeapon(slot);
}

// --- entities

void Client::recv_entremove() {
    const int uid = NET::READ_LONG();
    if (CEntItem* item = FindEntity<CEntItem>(uid)) {
        Object::Destroy(item->gameObject());
        return;
    }
    if (CEntBomb* bomb = FindEntity<CEntBomb>(uid)) {
        if (bomb->goUI) Object::Destroy(bomb->goUI.get());
        Object::Destroy(bomb->gameObject());
        return;
    }
    if (!Controll::voxelplayer) return;
    if (CEntPowerup* pw = FindEntity<CEntPowerup>(uid)) Object::Destroy(pw->gameObject());
}

void Client::ReadEntDynamic(bool withdata) {
    const int itemid = NET::READ_BYTE();
    const int uid = NET::READ_LONG();
    const float rx = NET::READ_FLOAT();
    const float ry = NET::READ_FLOAT();
    const Vector3 pos = ReadVector();
    const Vector3 vel = ReadVector();
    const int count = NET::READ_SHORT();
    const int kind = NET::READ_BYTE();
    std::optional<std::array<int, 12>> data;
    if (withdata) {
        data.emplace();
        for (int& v : *data) v = NET::READ_SHORT();
    }
    PLH::CreateEntDynamic(itemid, uid, rx, ry, pos, vel, count, kind, data);
}

void Client::recv_entdynamic() {
    ReadEntDynamic(false);
}

void Client::recv_entdynamicdata() {
    ReadEntDynamic(true);
}

void Client::recv_entbomb() {
    const int uid = NET::READ_LONG();
    PLHUtil::CreateBomb(uid, ReadCoordPosition());
}

void Client::recv_entpowerup() {
    const int uid = NET::READ_LONG();
    const Vector3 pos = ReadCoordPosition();
    const int kind = NET::READ_BYTE();
    if (kind > 4) {
        Debug::LogWarningf("game: power-up {} of kind {} out of range; ignored", uid, kind);
        return;
    }
    PLHUtil::CreatePowerup(uid, pos, kind);
}

void Client::recv_entbreakable() {
    const int index = NET::READ_SHORT();
    const int state = NET::READ_BYTE();
    if (Map::cs) Map::cs->UpdateEnt(index, state);
}

void Client::recv_gibbreakable() {
    const int index = NET::READ_SHORT();
    const int attacker = NET::READ_BYTE();
    if (Map::cs) Map::cs->GibEnt(index, attacker);
}

void Client::recv_bombfound() {
    NET::READ_BYTE();
    for (CEntBomb* bomb : SceneComponents<CEntBomb>()) bomb->visible = true;
    if (Shooter::cs) Shooter::cs->BombFound = true;
    HUDIndicator::SetFragMsgInfo(Lang::GetString("BOMB_FOUND"));
}

void Client::recv_defuse() {
    const int id = NET::READ_BYTE();
    const int state = NET::READ_BYTE();
    NET::READ_BYTE();
    if (id == Controll::localid) HUDIndicator::SetDefuse(state);
}

// --- spectating

void Client::recv_spectator() {
    if (NET::READ_BYTE() != 255) return;
    ControllTouch::active = true;
    bool known = false;
    for (const SpectateView& v : kSpectateViews) {
        if (Map::mapname != v.map) continue;
        DeathCam::SetMapSpectatePosition(v.pos, v.rot);
        DeathCam::MapSpectatorActivate();
        known = true;
        break;
    }
    if (!known) GUITeam::SetActive(false);
    if (Controll::voxelplayer) {
        DeathCam::SetMapSpectatePosition(
            Vector3(VoxelMap::BLOCK_SIZE_X / 2.0f, 32.0f, VoxelMap::BLOCK_SIZE_Z / 2.0f), Vector3(90, 0, 0));
        DeathCam::FollowNextPlayerOrMapCameraActivate();
        HUDWeapon::Toggle();
        HUDWeapon::OnSelectorCreate(3);
        return;
    }
    DeathCam::FollowNextPlayerOrMapCameraActivate();
    HUDIndicator::SetFragMsgInfo(Lang::GetString("ROUND_AWAITING"));
}

// --- gun game

void Client::recv_gglist() {
    int length = NET::READ_BYTE();
    std::array<int, HUDGG::kLadder> ids{};
    for (int& id : ids) id = NET::READ_BYTE();
    if (length > HUDGG::kLadder) {
        Debug::LogWarningf("game: gun-game ladder of {} entries cut to {}", length, HUDGG::kLadder);
        length = HUDGG::kLadder;
    }
    if (!Main::goHUD) {
        Debug::LogWarning("game: gun-game ladder without a HUD root; ignored");
        return;
    }
    // A ladder sent again replaces the list of the one ladder and keeps its panel; a second
    // component would leave its own panel behind on the persistent HUD root.
    HUDGG* gg = Main::goHUD->GetComponent<HUDGG>();
    if (!gg) gg = Main::goHUD->AddComponent<HUDGG>();
    gg->SetList(ids, length);
}

void Client::recv_ggcount() {
    const int level = NET::READ_BYTE();
    const int flag = NET::READ_BYTE();
    // A level past the ladder shows no current weapon; the panel handles it.
    if (HUDGG::cs) HUDGG::cs->SetLevel(level, flag);
}

// --- adverts and preferences

void Client::recv_advert() {
    MapAdvertSet::Set(NET::READ_STRING());
}

namespace {

// Whether a server may store `bytes` (key and value) under `key`; a refusal is logged.
bool MayServerWrite(std::string_view key, size_t valueBytes) {
    if (key.size() > Client::kMaxServerPrefText || valueBytes > Client::kMaxServerPrefText) {
        Debug::LogWarningf("game: server write of a preference of {} + {} bytes refused", key.size(),
                           valueBytes);
        return false;
    }
    if (Prefs::HasKey(key)) return true;
    if (Prefs::KeyCount() >= Client::kMaxPrefKeys ||
        Prefs::StoredBytes() + key.size() + valueBytes > Client::kMaxPrefBytes) {
        Debug::LogWarningf("game: server write of new preference '{}' refused, the store is full ({} keys)",
                           key, Prefs::KeyCount());
        return false;
    }
    return true;
}

// Whether a reply of the key and `valueBytes` more fits one frame of the send buffer.
bool ReplyFits(std::string_view key, size_t valueBytes) {
    return 4 + key.size() + 1 + valueBytes <= static_cast<size_t>(NET::SENDBUFFER_SIZE);
}

}  // namespace

void Client::recv_74() {
    const std::string key = NET::READ_STRING();
    const std::string text = NET::READ_STRING();
    if (DemoRec::play) return;
    if (IsCredentialKey(key)) {
        Debug::LogWarningf("game: server write of preference '{}' refused", key);
        return;
    }
    if (!MayServerWrite(key, text.size())) return;
    Prefs::SetString(key, text);
}

void Client::recv_75() {
    const std::string key = NET::READ_STRING();
    if (DemoRec::play) return;
    if (!ReplyFits(key, 2)) {
        Debug::LogWarningf("game: server read of a preference with a key of {} bytes not answered",
                           key.size());
        return;
    }
    if (IsCredentialKey(key)) {
        Debug::LogWarningf("game: server read of preference '{}' refused", key);
        send_75(key, "_");
        return;
    }
    const std::string text = Prefs::GetString(key, "_");
    send_75(key, ReplyFits(key, text.size() + 1) ? std::string_view(text) : std::string_view("_"));
}

void Client::recv_76() {
    const std::string key = NET::READ_STRING();
    const int value = NET::READ_LONG();
    if (DemoRec::play) return;
    if (IsCredentialKey(key)) {
        Debug::LogWarningf("game: server write of preference '{}' refused", key);
        return;
    }
    if (!MayServerWrite(key, 4)) return;
    Prefs::SetInt(key, value);
}

void Client::recv_77() {
    const std::string key = NET::READ_STRING();
    if (DemoRec::play) return;
    if (!ReplyFits(key, 4)) {
        Debug::LogWarningf("game: server read of a preference with a key of {} bytes not answered",
                           key.size());
        return;
    }
    if (IsCredentialKey(key)) {
        Debug::LogWarningf("game: server read of preference '{}' refused", key);
        send_77(key, -1);
        return;
    }
    send_77(key, Prefs::GetInt(key, -1));
}
