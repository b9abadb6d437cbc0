// The handlers of the game-server messages that run a match: players and movement, shots and
// damage, kills and scores, weapons and ammunition, rounds and money, map entities, bots, spectating,
// gun game, themes, adverts and the server's access to the preferences store. Each reads its fields
// from the current frame (missing ones read as 0 or empty text) and hands them to the hook of the
// floor that owns the effect (ClientHooks: the player table, the combat layer, the interface); none
// keeps state of its own.
//
// Ids that index a fixed table of the client (weapon slots, power-up kinds, the gun-game ladder) are
// checked here: a message with an id out of range is ignored with a log line. Player ids are checked
// by the player table's operations themselves.
#include <fmt/format.h>

#include <array>
#include <optional>
#include <string>

#include "core/BaseItemInfo.h"
#include "core/Game.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/KeyStore.h"
#include "net/Client.h"
#include "net/ClientHooks.h"
#include "net/DemoRec.h"
#include "net/NET.h"

namespace {

// Slots run from 0 to 5. SlotOfClass returns values in the same range, so a weapon given its slot
// there needs no further check.
constexpr int kWeaponSlots = 6;
constexpr int kServerWeaponUid = 777;  // the unique id of every weapon the server hands out

bool IsWeaponSlot(int slot) {
    return slot >= 0 && slot < kWeaponSlots;
}

// Returns true when the caller must stop, which keeps each handler's check to one line. `what`
// names the message in the log. Slots 0 to 5 pass silently; 6 or -1 is logged and refused.
bool RefuseSlot(std::string_view what, int slot) {
    if (IsWeaponSlot(slot)) return false;
    Debug::LogWarningf("game: {} with weapon slot {} out of range; ignored", what, slot);
    return true;
}

// A C field: -128 up to just under 128.
Vector3 ReadCoordPosition() {
    // Takes the field's offset off again: a raw 0 becomes -128 and a raw 128 becomes 0. Each read
    // moves the frame's cursor, so the three axes are read in statements of their own, in wire
    // order.
    const float x = NET::READ_COORD() - 128.0f;
    const float y = NET::READ_COORD() - 128.0f;
    const float z = NET::READ_COORD() - 128.0f;
    return {x, y, z};
}

// Full floats with no offset, unlike ReadCoordPosition. The two are not interchangeable: a handler
// that calls the wrong one also misreads every field after it.
Vector3 ReadVector() {
    const float x = NET::READ_FLOAT();
    const float y = NET::READ_FLOAT();
    const float z = NET::READ_FLOAT();
    return {x, y, z};
}

// Team 0 wears even skins 0-10, team 1 odd skins 1-11; other teams keep theirs.
int FitSkin(int team, int skin) {
    // Skin 4 stays 4, while 3 (odd) and 12 (past 10) both become 0. The fallback is itself a skin
    // the team may wear.
    if (team == 0) return (skin % 2 == 0 && skin <= 10) ? skin : 0;
    // Skin 7 stays 7, while 4 and 13 become 1. A skin byte missing from the frame reads as 0 and
    // so ends as 1 here too.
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
            // Every other class shares slot 0, so a class not listed above still gets a slot in
            // range.
            return 0;
    }
}

// The cached login and anything sealed by the key store stay out of the server's reach.
bool IsCredentialKey(std::string_view key) {
    // These two names are refused even while nothing is stored under them. Any other key is judged
    // by its stored value, so a key that does not exist yet is not a credential and goes on to the
    // caller's other checks.
    if (key == "qvx_auth_id" || key == "qvx_auth_key") return true;
    return Prefs::HasKey(key) && engine::KeyStore::IsProtected(Prefs::GetString(key));
}

}  // namespace

// --- players

void Client::recv_pos() {
    // The layout of send_pos with the player's id in front: position, pitch, yaw, then the bits.
    const int id = NET::READ_BYTE();
    const Vector3 pos = ReadVector();
    const float pitch = NET::READ_FLOAT();
    const float yaw = NET::READ_FLOAT();
    const int bits = NET::READ_BYTE();
    ClientHooks::playerMoved(id, pos, pitch, yaw, bits);
}

void Client::recv_playerinfo() {
    const int id = NET::READ_BYTE();
    std::string name = NET::READ_STRING();
    const int team = NET::READ_BYTE();
    const int gid = NET::READ_LONG();
    const int avatar = NET::READ_BYTE();
    // The team has to be known before the skin is read, because FitSkin judges the skin by it.
    const int skin = FitSkin(team, NET::READ_BYTE());
    const int prime = NET::READ_BYTE();
    // With lumo set, every player but the local one is shown under a neutral name made from the
    // gid: gid 42 becomes PLAYER_42. The name is replaced before the hook sees it, so the one that
    // was sent goes no further.
    if (Main::lumo && gid != Main::gid) name = fmt::format("PLAYER_{}", gid);
    ClientHooks::playerJoined(id, name, team, gid, avatar, skin, prime);
}

void Client::recv_disconnect() {
    ClientHooks::playerLeft(NET::READ_BYTE());
}

void Client::recv_chatmsg() {
    const int sender = NET::READ_BYTE();
    const int teamflag = NET::READ_BYTE();
    const std::string text = NET::READ_STRING();
    ClientHooks::chatMessage(sender, teamflag, text);
}

void Client::recv_spawn() {
    const int id = NET::READ_BYTE();
    const Vector3 pos = ReadVector();
    const float yaw = NET::READ_FLOAT();
    ClientHooks::playerSpawned(id, pos, yaw);
}

// Carries no name, gid or avatar, so the hook gets just what can change here. The skin is fitted
// again because the team may be a new one, and a skin that suited the old team may not suit it.
void Client::recv_updateinfo() {
    const int id = NET::READ_BYTE();
    const int team = NET::READ_BYTE();
    const int skin = FitSkin(team, NET::READ_BYTE());
    const int prime = NET::READ_BYTE();
    ClientHooks::playerUpdated(id, team, skin, prime);
}

void Client::recv_botai() {
    const int id = NET::READ_BYTE();
    // Only ids 0 to 9 are taken; a higher one is dropped without a log line.
    if (id > 9) return;
    ClientHooks::botAssigned(id);
}

void Client::recv_80() {
    const int id = NET::READ_BYTE();
    const int state = NET::READ_BYTE();
    ClientHooks::zombie(id, state);
}

// --- shots, health, kills

void Client::recv_attack() {
    // Measured before the first read, since each read moves READ_POS. The result covers the
    // shooter byte and all the pairs; max keeps it from going negative when the cursor already
    // stands past the end of the frame.
    const int payload = std::max(0, NET::readlen - NET::READ_POS());
    const int shooter = NET::READ_BYTE();
    // Called before the hits and also when there are none, so a shot that hits nobody is still
    // passed on.
    ClientHooks::playerShot(shooter);
    // The message carries no count, so it comes from the length. The payload is one shooter byte
    // plus two per hit, and integer division drops the odd byte: 7 bytes give 3 pairs, and 1 byte
    // gives none.
    const int pairs = payload / 2;
    for (int i = 0; i < pairs; ++i) {
        const int victim = NET::READ_BYTE();
        const int hitbox = NET::READ_BYTE();
        ClientHooks::playerHit(shooter, victim, hitbox);
    }
}

void Client::recv_health() {
    const int id = NET::READ_BYTE();
    const int health = NET::READ_SHORT();
    const int armor = NET::READ_BYTE();
    ClientHooks::playerHealth(id, health, armor);
}

void Client::recv_kill() {
    const int killer = NET::READ_BYTE();
    const int victim = NET::READ_BYTE();
    const int hitbox = NET::READ_BYTE();
    const int weapon = NET::READ_BYTE();
    ClientHooks::kill(killer, victim, hitbox, weapon);
}

void Client::recv_protect() {
    ClientHooks::shield(NET::READ_BYTE());
}

void Client::recv_protecthit() {
    ClientHooks::shieldHit();
}

void Client::recv_damagecount() {
    const int damage = NET::READ_BYTE();
    const int flags = NET::READ_BYTE();
    // One byte carries both facts: 10 or more means a kill, and a remainder of 1 means a headshot.
    // So 0 is a plain hit, 1 a headshot, 10 a kill and 11 a kill by headshot.
    const bool kill = flags > 9;
    const bool headshot = (flags >= 10 ? flags - 10 : flags) == 1;
    ClientHooks::damageCount(damage, headshot, kill);
}

void Client::recv_silentkill() {
    ClientHooks::silentKill(NET::READ_BYTE());
}

void Client::recv_assist() {
    ClientHooks::assist(NET::READ_BYTE());
}

void Client::recv_killbadge() {
    std::array<int, 7> v{};
    // Seven bytes are read whatever the frame holds; those it lacks come out as 0, so the hook
    // gets a full array.
    for (int& x : v) x = NET::READ_BYTE();
    ClientHooks::killBadge(v);
}

void Client::recv_bullethole() {
    // The position comes in the compact coordinate form but the normal as plain floats.
    // send_bullethole writes both as floats, so the two directions do not share a layout.
    const Vector3 pos = ReadCoordPosition();
    const Vector3 normal = ReadVector();
    ClientHooks::bulletHole(pos, normal);
}

// --- scores, stats, rounds, money

void Client::recv_score() {
    const int t0 = NET::READ_BYTE();
    const int t1 = NET::READ_BYTE();
    ClientHooks::score(t0, t1);
}

void Client::recv_scorebig() {
    // The same hook as recv_score, with two-byte fields for scores that do not fit in a byte.
    const int t0 = NET::READ_SHORT();
    const int t1 = NET::READ_SHORT();
    ClientHooks::score(t0, t1);
}

void Client::recv_timeleft() {
    ClientHooks::timeLeft(NET::READ_SHORT());
}

void Client::recv_playerstats() {
    const int id = NET::READ_BYTE();
    const int field = NET::READ_BYTE();
    // The value is a single byte here. Money needs a short and so travels in recv_playerstatsfull
    // or recv_playerstatsmoney.
    const int value = NET::READ_BYTE();
    ClientHooks::playerStat(id, field, value);
}

void Client::recv_playerstatsfull() {
    const int id = NET::READ_BYTE();
    const int frags = NET::READ_BYTE();
    const int assists = NET::READ_BYTE();
    const int deaths = NET::READ_BYTE();
    const int money = NET::READ_SHORT();
    ClientHooks::playerStats(id, frags, assists, deaths, money);
}

void Client::recv_playerstatsmoney() {
    const int id = NET::READ_BYTE();
    const int money = NET::READ_SHORT();
    ClientHooks::playerMoney(id, money);
}

void Client::recv_buyzone() {
    const int inside = NET::READ_BYTE();
    ClientHooks::buyZone(inside);
}

void Client::recv_buytime() {
    const int seconds = NET::READ_BYTE();
    ClientHooks::buyTime(seconds);
}

void Client::recv_roundinfo() {
    const int kind = NET::READ_BYTE();
    const int v0 = NET::READ_BYTE();
    const int v1 = NET::READ_BYTE();
    // 255 is not a round kind but the notice that the teams change sides. It shows a translated
    // text, leaves v0 and v1 unused, and must return so that 255 does not reach roundInfo.
    if (kind == 255) {
        ClientHooks::fragInfo(Lang::GetString("CHANGE_OF_SIDES"));
        return;
    }
    ClientHooks::roundInfo(kind, v0, v1);
}

void Client::recv_money() {
    const int kind = NET::READ_BYTE();
    const int value = NET::READ_SHORT();
    // Kind 0 sets the local player's money; any other kind goes to the general hook together with
    // its value.
    if (kind == 0) {
        ClientHooks::localMoney(value);
        return;
    }
    ClientHooks::money(kind, value);
}

void Client::recv_warmup() {
    ClientHooks::warmup(NET::READ_BYTE());
}

void Client::recv_theme() {
    // The theme is stored even when it is 0, but the hook runs only for a theme above 0. A 0
    // therefore changes Game::theme and calls nothing.
    Game::theme = NET::READ_BYTE();
    if (Game::theme > 0) ClientHooks::theme(Game::theme);
}

// --- weapons

void Client::recv_selectslot() {
    const int id = NET::READ_BYTE();
    const int slot = NET::READ_BYTE();
    // Checked once all fields are read, before the hook can index its slot table with the value.
    if (RefuseSlot("select slot", slot)) return;
    ClientHooks::selectSlot(id, slot);
}

void Client::recv_reload() {
    ClientHooks::reload(NET::READ_BYTE());
}

void Client::recv_setammo() {
    const int slot = NET::READ_BYTE();
    const int clip = NET::READ_BYTE();
    const int reserve = NET::READ_SHORT();
    if (RefuseSlot("set ammo", slot)) return;
    ClientHooks::setAmmo(slot, clip, reserve);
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
    // An item id the catalogue does not know ends the message here, without a log line. The test
    // must stay ahead of it->subid below.
    if (!it) return;
    ServerWeapon w;
    w.player = id;
    // The server does not send the slot; it follows from the item's class. An item of subid 6
    // lands in slot 2, and one of subid 9 in slot 4.
    w.slot = SlotOfClass(it->subid);
    w.item = itemid;
    // Every weapon built here has the same uid, so the uid cannot tell two of them apart; player
    // and slot can.
    w.uid = kServerWeaponUid;
    w.skin = skin;
    w.scope = scope;
    w.muzzle = muzzle;
    w.foregrip = foregrip;
    w.magazine = magazine;
    w.stock = stock;
    ClientHooks::addWeapon(w);
}

void Client::recv_forceselectweapon() {
    const int slot = NET::READ_BYTE();
    if (RefuseSlot("force select", slot)) return;
    ClientHooks::forceSelect(slot);
}

void Client::recv_clearweapon() {
    const int id = NET::READ_BYTE();
    const int slot = NET::READ_BYTE();
    // 255 stands for the player's whole inventory. It has to be handled before RefuseSlot, which
    // would reject it as out of range.
    if (slot == 255) {
        ClientHooks::clearWeapons(id);
        return;
    }
    if (RefuseSlot("clear weapon", slot)) return;
    ClientHooks::clearWeapon(id, slot);
}

// Has no player id: it concerns the local player's weapon, while recv_clearweapon names the
// player.
void Client::recv_clearweaponclient() {
    const int slot = NET::READ_BYTE();
    if (RefuseSlot("clear local weapon", slot)) return;
    ClientHooks::clearLocalWeapon(slot);
}

// --- entities

void Client::recv_entremove() {
    ClientHooks::entityRemoved(NET::READ_LONG());
}

// The shared body of the two dynamic-entity messages, which differ only in the twelve shorts at
// the end. A field added or moved here changes both.
void Client::ReadEntDynamic(bool withdata) {
    const int itemid = NET::READ_BYTE();
    const int uid = NET::READ_LONG();
    const float rx = NET::READ_FLOAT();
    const float ry = NET::READ_FLOAT();
    const Vector3 pos = ReadVector();
    const Vector3 vel = ReadVector();
    const int count = NET::READ_SHORT();
    const int kind = NET::READ_BYTE();
    // Left empty for the message without data, so the hook can tell "no data sent" from twelve
    // zeros.
    std::optional<std::array<int, 12>> data;
    if (withdata) {
        // Creates the array, zeroed, before the loop dereferences it.
        data.emplace();
        for (int& v : *data) v = NET::READ_SHORT();
    }
    ClientHooks::entDynamic(itemid, uid, rx, ry, pos, vel, count, kind, data);
}

void Client::recv_entdynamic() {
    ReadEntDynamic(false);
}

void Client::recv_entdynamicdata() {
    ReadEntDynamic(true);
}

void Client::recv_entbomb() {
    // Read in a statement of its own: C++ does not fix the order in which call arguments are
    // evaluated, and the uid must leave the frame before the position.
    const int uid = NET::READ_LONG();
    ClientHooks::bomb(uid, ReadCoordPosition());
}

void Client::recv_entpowerup() {
    const int uid = NET::READ_LONG();
    const Vector3 pos = ReadCoordPosition();
    const int kind = NET::READ_BYTE();
    // Kinds 0 to 4 are valid. The test follows the reads so that the log line can name the
    // entity's uid.
    if (kind > 4) {
        Debug::LogWarningf("game: power-up {} of kind {} out of range; ignored", uid, kind);
        return;
    }
    ClientHooks::powerup(uid, pos, kind);
}

void Client::recv_entbreakable() {
    const int index = NET::READ_SHORT();
    const int state = NET::READ_BYTE();
    ClientHooks::breakableState(index, state);
}

void Client::recv_gibbreakable() {
    const int index = NET::READ_SHORT();
    const int attacker = NET::READ_BYTE();
    ClientHooks::breakableGibbed(index, attacker);
}

void Client::recv_bombfound() {
    // Takes the message's one byte off the frame; its value is not used.
    NET::READ_BYTE();
    ClientHooks::bombsRevealed();
    ClientHooks::bombFound();
    ClientHooks::fragInfo(Lang::GetString("BOMB_FOUND"));
}

void Client::recv_defuse() {
    const int id = NET::READ_BYTE();
    const int state = NET::READ_BYTE();
    // A third byte is read and dropped; the hook gets only the id and the state.
    NET::READ_BYTE();
    ClientHooks::defuse(id, state);
}

// --- spectating

void Client::recv_spectator() {
    // Only the value 255 switches to spectating. Any other value is ignored without a log line.
    if (NET::READ_BYTE() != 255) return;
    ClientHooks::spectate();
}

// --- gun game

void Client::recv_gglist() {
    int length = NET::READ_BYTE();
    constexpr int kLadder = ClientHooks::kGunGameLadder;
    std::array<int, kLadder> ids{};
    // The message has room for a full ladder, so all kLadder ids are read whatever the length
    // says. The hook gets the whole array and uses the length to know how many count.
    for (int& id : ids) id = NET::READ_BYTE();
    // Keeps the length within the array, since a byte can claim up to 255 entries. A shorter
    // ladder, even one of 0, passes unchanged.
    if (length > kLadder) {
        Debug::LogWarningf("game: gun-game ladder of {} entries cut to {}", length, kLadder);
        length = kLadder;
    }
    if (!Main::goHUD) {
        Debug::LogWarning("game: gun-game ladder without a HUD root; ignored");
        return;
    }
    ClientHooks::gunGameLadder(ids, length);
}

void Client::recv_ggcount() {
    const int level = NET::READ_BYTE();
    const int flag = NET::READ_BYTE();
    // A level past the ladder shows no current weapon; the panel handles it.
    ClientHooks::gunGameLevel(level, flag);
}

// --- adverts and preferences

void Client::recv_advert() {
    ClientHooks::advert(NET::READ_STRING());
}

namespace {

// Whether a server may store `bytes` (key and value) under `key`; a refusal is logged.
bool MayServerWrite(std::string_view key, size_t valueBytes) {
    // Key and value are each held to the limit on their own; a size equal to the limit still
    // passes.
    if (key.size() > Client::kMaxServerPrefText || valueBytes > Client::kMaxServerPrefText) {
        Debug::LogWarningf("game: server write of a preference of {} + {} bytes refused", key.size(),
                           valueBytes);
        return false;
    }
    // Only a new key is measured against the store's limits below; one already stored needs no new
    // entry.
    if (Prefs::HasKey(key)) return true;
    // A new key needs a free place in the count, and its key and value bytes must fit the total.
    // Reaching the byte limit exactly is allowed.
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
    // Counts 4 bytes of frame head, the key, one byte that ends it, then the value. A 10-byte key
    // with a 4-byte number takes 19 bytes.
    return 4 + key.size() + 1 + valueBytes <= static_cast<size_t>(NET::SENDBUFFER_SIZE);
}

}  // namespace

void Client::recv_74() {
    const std::string key = NET::READ_STRING();
    const std::string text = NET::READ_STRING();
    // A message replayed from a demo must not alter the preferences of whoever watches it. The
    // fields are read first, but nothing is stored.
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
    // 2 bytes is the smallest reply, "_" and its end. If even that does not fit beside the key,
    // nothing is sent. The test comes first because the refusal below sends this reply too.
    if (!ReplyFits(key, 2)) {
        Debug::LogWarningf("game: server read of a preference with a key of {} bytes not answered",
                           key.size());
        return;
    }
    if (IsCredentialKey(key)) {
        Debug::LogWarningf("game: server read of preference '{}' refused", key);
        // The same answer a missing key gets.
        send_75(key, "_");
        return;
    }
    const std::string text = Prefs::GetString(key, "_");
    // A value too long for the frame is answered as "_" rather than cut. The view points into the
    // local text, which outlives the call.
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
    // A number counts as 4 bytes of value, whatever its size.
    if (!MayServerWrite(key, 4)) return;
    Prefs::SetInt(key, value);
}

void Client::recv_77() {
    const std::string key = NET::READ_STRING();
    if (DemoRec::play) return;
    // The reply has a fixed size, so this one test covers both the refusal and the real answer.
    if (!ReplyFits(key, 4)) {
        Debug::LogWarningf("game: server read of a preference with a key of {} bytes not answered",
                           key.size());
        return;
    }
    if (IsCredentialKey(key)) {
        Debug::LogWarningf("game: server read of preference '{}' refused", key);
        // -1 is also the default for a key that is not stored.
        send_77(key, -1);
        return;
    }
    send_77(key, Prefs::GetInt(key, -1));
}
