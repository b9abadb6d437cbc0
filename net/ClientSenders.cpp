// Every message the game client sends: one frame built in the codec's send buffer and handed to the
// game transport, which sends nothing while it is not active (offline play, after a drop). During
// demo playback nothing is sent either. The loadout messages (ItemData, WeaponData, WeaponConfig) go
// out at most once per connection: their marks live in the inventory records and Connect clears them.
#include <algorithm>

#include "core/BaseItemInfo.h"
#include "core/DataUtil.h"
#include "core/InvItem.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/ServerData.h"
#include "engine/io/SystemInfo.h"
#include "net/Client.h"
#include "net/ClientHooks.h"
#include "net/DemoRec.h"
#include "net/MessageIds.h"
#include "net/NET.h"

namespace {

// Writes x, y, z in the order ReadVector takes them.
void WriteVector(Vector3 v) {
    NET::WRITE_FLOAT(v.x);
    NET::WRITE_FLOAT(v.y);
    NET::WRITE_FLOAT(v.z);
}

}  // namespace

// Closes every message: a sender calls BEGIN_WRITE, writes its fields in wire order, then calls
// this. All senders share one buffer, so a message must be finished here before the next one
// begins.
void Client::Send() {
    NET::END_WRITE();
    // The frame is closed even when it goes nowhere. A message dropped here is not queued or tried
    // again.
    if (DemoRec::play || !cl) return;
    cl->cl_send();
}

// Returns a view into the caller's text, so the text must outlive the result. With count 2, "añb"
// (4 bytes) is cut at byte 3, where the third code point starts, leaving "añ". A count of 0 gives
// an empty view.
std::string_view Client::CutCodePoints(std::string_view text, int count) {
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Every byte that is not a continuation byte starts a code point.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // Tested before counting, so the cut falls on the first byte of the code point that is too
        // many, and the one before it keeps all its continuation bytes.
        if (seen == count) return text.substr(0, i);
        ++seen;
    }
    return text;
}

void Client::send_get() {
    NET::BEGIN_WRITE(kMarker, GameToServer::Get);
    NET::WRITE_LONG(0);
    NET::WRITE_LONG(Main::gid);
    NET::WRITE_STRING(Main::playername);
    NET::WRITE_STRING(Main::sign);
    NET::WRITE_BYTE(Main::avatar);
    Send();
}

void Client::send_startserver(const GameClass::PacketStartServer& p) {
    NET::BEGIN_WRITE(kMarker, GameToServer::StartServer);
    NET::WRITE_LONG(Main::gid);
    NET::WRITE_BYTE(p.gamemode0);
    NET::WRITE_STRING(p.mapname0);
    NET::WRITE_BYTE(p.gamemode1);
    NET::WRITE_STRING(p.mapname1);
    NET::WRITE_BYTE(p.gamemode2);
    NET::WRITE_STRING(p.mapname2);
    NET::WRITE_BYTE(p.gamemode3);
    NET::WRITE_STRING(p.mapname3);
    NET::WRITE_STRING(p.password);
    NET::WRITE_STRING(p.sign);
    Send();
}

void Client::send_password(const GameClass::PacketPassword& p) {
    NET::BEGIN_WRITE(kMarker, GameToServer::Password);
    NET::WRITE_STRING(p.md5);
    Send();
}

void Client::send_ping() {
    NET::BEGIN_WRITE(kMarker, GameToServer::Ping);
    Send();
}

// recv_pos reads these same fields in this order, after a player id.
void Client::send_pos(Vector3 pos, float pitch, float yaw, int bits) {
    NET::BEGIN_WRITE(kMarker, GameToServer::Pos);
    WriteVector(pos);
    NET::WRITE_FLOAT(pitch);
    NET::WRITE_FLOAT(yaw);
    NET::WRITE_BYTE(bits);
    Send();
}

void Client::send_chatmsg(int teamflag, std::string_view text) {
    NET::BEGIN_WRITE(kMarker, GameToServer::ChatMsg);
    NET::WRITE_BYTE(teamflag);
    // Cut by code points, not bytes, so that a character of several bytes is not split.
    NET::WRITE_STRING(CutCodePoints(text, kMaxChatCodePoints));
    Send();
}

void Client::send_selectteam(int team) {
    NET::BEGIN_WRITE(kMarker, GameToServer::SelectTeam);
    NET::WRITE_BYTE(team);
    Send();
}

void Client::send_spawn() {
    NET::BEGIN_WRITE(kMarker, GameToServer::Spawn);
    Send();
}

void Client::send_attack(std::span<const GameClass::HitData> hits) {
    NET::BEGIN_WRITE(kMarker, GameToServer::Attack);
    // No count is written; the number of pairs shows only in the frame's length, the way
    // recv_attack works it out. An empty span still sends a frame, for a shot that hit nobody.
    for (const auto& h : hits) {
        NET::WRITE_BYTE(h.id);
        NET::WRITE_BYTE(h.hb);
    }
    Send();
}

void Client::send_command(std::string_view command) {
    NET::BEGIN_WRITE(kMarker, GameToServer::Command);
    NET::WRITE_STRING(command);
    Send();
}

void Client::send_selectslot(int slot) {
    NET::BEGIN_WRITE(kMarker, GameToServer::SelectSlot);
    NET::WRITE_BYTE(slot);
    Send();
}

void Client::send_reload() {
    NET::BEGIN_WRITE(kMarker, GameToServer::Reload);
    Send();
}

void Client::send_bullethole(Vector3 pos, Vector3 normal) {
    NET::BEGIN_WRITE(kMarker, GameToServer::BulletHole);
    WriteVector(pos);
    WriteVector(normal);
    Send();
}

void Client::send_buy(int primary, int secondary, int melee, int grenade, int armour) {
    NET::BEGIN_WRITE(kMarker, GameToServer::Buy);
    NET::WRITE_BYTE(primary);
    NET::WRITE_BYTE(secondary);
    NET::WRITE_BYTE(melee);
    NET::WRITE_BYTE(grenade);
    // Two fixed zeros keep the armour byte in its place.
    NET::WRITE_BYTE(0);
    NET::WRITE_BYTE(0);
    // Sent as a flag: any armour value but 0 becomes 1.
    NET::WRITE_BYTE(armour ? 1 : 0);
    Send();
}

void Client::send_dropitem(float rx, float ry, Vector3 pos, Vector3 velocity) {
    NET::BEGIN_WRITE(kMarker, GameToServer::DropItem);
    NET::WRITE_BYTE(0);
    NET::WRITE_FLOAT(rx);
    NET::WRITE_FLOAT(ry);
    WriteVector(pos);
    WriteVector(velocity);
    Send();
}

// Unlike send_pos, it names the bot and has no pitch.
void Client::send_botpos(int bot, Vector3 pos, float yaw, int bits) {
    NET::BEGIN_WRITE(kMarker, GameToServer::BotPos);
    NET::WRITE_BYTE(bot);
    WriteVector(pos);
    NET::WRITE_FLOAT(yaw);
    NET::WRITE_BYTE(bits);
    Send();
}

void Client::send_pickupitem(int uid) {
    NET::BEGIN_WRITE(kMarker, GameToServer::PickupItem);
    NET::WRITE_LONG(uid);
    Send();
}

void Client::send_explode(int uid, Vector3 pos, std::span<const int> players) {
    NET::BEGIN_WRITE(kMarker, GameToServer::Explode);
    NET::WRITE_LONG(uid);
    WriteVector(pos);
    // Comes last and without a count, so the list can only be told from the frame's length.
    // Nothing may be written after it.
    for (int p : players) NET::WRITE_BYTE(p);
    Send();
}

void Client::send_grenade(float rx, float ry, Vector3 pos) {
    NET::BEGIN_WRITE(kMarker, GameToServer::Grenade);
    NET::WRITE_FLOAT(rx);
    NET::WRITE_FLOAT(ry);
    WriteVector(pos);
    Send();
}

// The catalogue id of an inventory weapon; an item without its catalogue entry carries it itself.
static int CatalogueId(const GameClass::InvItem& item) {
    return item.info ? item.info->id : item.id;
}

void Client::send_weaponconfig(GameClass::InvItem* item) {
    // The pointers are tested before the mark behind them is read. A weapon without an attachment
    // record, or one already sent on this connection, ends here.
    if (!item || !item->attcfg || item->attcfg->gamesend) return;
    // Set before the frame is built, and stays set even if Send drops the frame.
    item->attcfg->gamesend = true;
    NET::BEGIN_WRITE(kMarker, GameToServer::WeaponConfig);
    NET::WRITE_BYTE(CatalogueId(*item));
    for (int id : item->attcfg->aid) NET::WRITE_BYTE(id);
    NET::WRITE_STRING(item->attcfg->sign);
    Send();
}

void Client::send_botattack(int bot) {
    const int localid = ClientHooks::localId();
    // A negative id means there is no local player to name, so nothing is sent.
    if (localid < 0) return;
    NET::BEGIN_WRITE(kMarker, GameToServer::BotAttack);
    NET::WRITE_BYTE(bot);
    NET::WRITE_BYTE(localid);
    Send();
}

void Client::send_entbomb(int uid) {
    NET::BEGIN_WRITE(kMarker, GameToServer::EntBomb);
    NET::WRITE_LONG(uid);
    Send();
}

void Client::send_breakable(int index) {
    NET::BEGIN_WRITE(kMarker, GameToServer::Breakable);
    NET::WRITE_SHORT(index);
    Send();
}

void Client::send_bombfound() {
    NET::BEGIN_WRITE(kMarker, GameToServer::BombFound);
    NET::WRITE_BYTE(1);
    Send();
}

void Client::send_extradata() {
    const std::string gid = std::to_string(Main::gid);
    NET::BEGIN_WRITE(kMarker, GameToServer::ExtraData);
    NET::WRITE_BYTE(Main::prime);
    // The key ends in the gid, so each account on a device keeps its own choice: for gid 42 it is
    // qvx_inv_playerskin_team0_42. The defaults 0 and 1 are the skins FitSkin falls back to for
    // each team.
    NET::WRITE_BYTE(Prefs::GetInt("qvx_inv_playerskin_team0_" + gid, 0));
    NET::WRITE_BYTE(Prefs::GetInt("qvx_inv_playerskin_team1_" + gid, 1));
    Send();
}

void Client::send_itemdata(GameClass::InvItem* item) {
    if (!item || item->gamesend) return;
    // This mark belongs to the item itself. The skin and attachment records have their own, so one
    // item can go out once in each of the three loadout messages.
    item->gamesend = true;
    NET::BEGIN_WRITE(kMarker, GameToServer::ItemData);
    NET::WRITE_LONG(item->uid);
    NET::WRITE_BYTE(item->cat);
    NET::WRITE_BYTE(item->id);
    NET::WRITE_STRING(item->sign);
    Send();
}

void Client::send_weapondata(GameClass::InvItem* item) {
    // Skin 0 returns without setting the mark, so a skin chosen later on the same connection can
    // still be sent.
    if (!item || !item->skincfg || item->skincfg->gamesend || item->skincfg->skinid == 0) return;
    item->skincfg->gamesend = true;
    NET::BEGIN_WRITE(kMarker, GameToServer::WeaponData);
    // Names the weapon by its catalogue id, while send_itemdata sends the inventory item's own uid
    // and id.
    NET::WRITE_BYTE(CatalogueId(*item));
    NET::WRITE_BYTE(item->skincfg->skinid);
    Send();
}

void Client::send_attackv2(std::span<const GameClass::HitData> hits, Vector3 origin) {
    NET::BEGIN_WRITE(kMarker, GameToServer::AttackV2);
    // Without hits the frame has no payload at all, neither time nor origin.
    if (!hits.empty()) {
        // Game time in whole milliseconds; a time beyond the 32-bit range is held at its end.
        const double ms = std::clamp(static_cast<double>(Time::time()) * 1000.0, 0.0, 4294967295.0);
        // The clamp must come before this cast, because converting a double outside the range of
        // uint32_t is undefined. A time of 12.5 seconds goes out as 12500.
        NET::WRITE_ULONG(static_cast<uint32_t>(ms));
        WriteVector(origin);
        for (const auto& h : hits) {
            NET::WRITE_BYTE(h.id);
            NET::WRITE_BYTE(h.hb);
            WriteVector(h.p);
        }
    }
    Send();
}

void Client::send_clientinfo() {
    NET::BEGIN_WRITE(kMarker, GameToServer::ClientInfo);
    NET::WRITE_LONG(DataUtil::GetBundleId());
    NET::WRITE_LONG(SystemInfo::graphicsMemorySize());
    NET::WRITE_LONG(SystemInfo::systemMemorySize());
    NET::WRITE_BYTE(0);
    // With auth data present this is 1 and adStatus is not asked.
    NET::WRITE_BYTE(DataUtil::isAuthData() ? 1 : ClientHooks::adStatus());
    Send();
}

// Measures nothing itself: recv_75 has already made sure with ReplyFits that key and text fit the
// frame.
void Client::send_75(std::string_view key, std::string_view text) {
    NET::BEGIN_WRITE(kMarker, GameToServer::PrefString);
    NET::WRITE_STRING(key);
    NET::WRITE_STRING(text);
    Send();
}

void Client::send_77(std::string_view key, int value) {
    NET::BEGIN_WRITE(kMarker, GameToServer::PrefInt);
    NET::WRITE_STRING(key);
    // These are the 4 bytes recv_77 allows for when it calls ReplyFits.
    NET::WRITE_LONG(value);
    Send();
}

void Client::send_78() {
    NET::BEGIN_WRITE(kMarker, GameToServer::Wp);
    // One byte per level with no count, then the key text that belongs to them.
    for (int level : ClientHooks::weaponLevels()) NET::WRITE_BYTE(level);
    NET::WRITE_STRING(ClientHooks::weaponLevelsKey());
    Send();
}

void Client::send_attackblock(int x, int y, int z) {
    NET::BEGIN_WRITE(kMarker, GameToServer::AttackBlock);
    NET::WRITE_SHORT(x);
    NET::WRITE_SHORT(y);
    NET::WRITE_SHORT(z);
    Send();
}

// Sends only the position; the server's recv_buildblock message also carries an index and a type.
void Client::send_buildblock(int x, int y, int z) {
    NET::BEGIN_WRITE(kMarker, GameToServer::BuildBlock);
    NET::WRITE_SHORT(x);
    NET::WRITE_SHORT(y);
    NET::WRITE_SHORT(z);
    Send();
}

void Client::send_selectweapon(const std::array<int, 5>& ids) {
    NET::BEGIN_WRITE(kMarker, GameToServer::SelectWeapon);
    for (int id : ids) NET::WRITE_BYTE(id);
    Send();
}

void Client::send_falldmg(int damage) {
    NET::BEGIN_WRITE(kMarker, GameToServer::FallDmg);
    NET::WRITE_BYTE(1);
    // Held to 1 to 200, which fits the byte: 0 goes out as 1 and 350 as 200.
    NET::WRITE_BYTE(std::clamp(damage, 1, 200));
    Send();
}
