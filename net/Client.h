// The one client of a game server: owns the TCP transport of the game connection, sends the join
// (with a pending user-hosted start and password first), keeps the connection alive while joined,
// and hands every received frame to the handler of its message id. Each handler reads and bounds its
// message here and hands what it decoded to the floor above that owns the effect (ClientHooks.h).
// Demo playback feeds recorded frames through the same dispatch. It also carries the offline flag:
// while the match runs against the offline local server nothing goes to the network. Every message
// the client sends is one `send_` method (ClientSenders.cpp). A scene component on the Core root;
// main thread only.
//
// PlayerInfo and UpdateInfo each build a player's avatar: the dispatch paces them to one per frame,
// whatever their handlers do, so that a burst of joining players never stalls one frame. Heavy voxel
// messages (the cells of a destruction, the closing message of a map stream) count their work, and
// once a program frame has done kFrameWork cells of it the frames behind wait for the next one, so
// that the pings still go out while a server floods the client with them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "net/BaseClient.h"
#include "net/MessageIds.h"

namespace GameClass {
class HitData;
class InvItem;
class PacketPassword;
class PacketStartServer;
}  // namespace GameClass

class Client : public Component {
public:
    static constexpr uint8_t kMarker = 245;
    static constexpr int kDefaultPort = 50000;
    static constexpr uint8_t kPingId = static_cast<uint8_t>(GameToServer::PingThink);
    static constexpr float kPingInterval = 1.0f;
    static constexpr float kKeepAliveInterval = 5.0f;
    static constexpr int kMaxChatCodePoints = 128;

    static Client* cs;

    std::unique_ptr<BaseClient> cl;
    bool offline = false;
    bool noreconnect = false;
    float sendtimer = 0.0f;  // game time of the next keep-alive; 0 before the first

    Client();
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void Set(const std::string& address, int port);
    void SetNoReconnect() { noreconnect = true; }
    void SetOffline() { offline = true; }
    bool isOffline() const { return offline; }
    bool isConnected() const { return cl && cl->Active; }

    // Blocks for up to 2 s.
    void Connect();
    void AcceptConnect();
    void Disconnect();
    void DisconnectNoEvent();

    // Records and dispatches the transport's current frame.
    void OnRecvPacket();
    // Cells of voxel work after which the dispatch leaves the other frames for the next program
    // frame: one destruction box of the largest size.
    static constexpr size_t kFrameWork = size_t{255} * 255 * 255;
    // Whether this program frame has done its voxel work.
    bool FrameFull() const { return framework >= kFrameWork; }
    // Playback entry: a recorded frame (frames shorter than a header are ignored).
    void UpdateDemo(std::span<const uint8_t> buffer, int len);

    void OnPing();
    void OnConnect() {}
    void OnDisconnect();
    void OnError() {}

    // The keep-alive step of each frame.
    void UpdateKeepAlive();

    // --- connection-level messages
    void recv_auth();
    void recv_drop();
    void recv_gameend();
    void recv_dropmsg();
    void dropreconnect();
    void DisableControl();

    // --- match messages (ClientMatch.cpp)
    void recv_pos();
    void recv_playerinfo();
    void recv_disconnect();
    void recv_chatmsg();
    void recv_spawn();
    void recv_updateinfo();
    void recv_attack();
    void recv_health();
    void recv_kill();
    void recv_score();
    void recv_selectslot();
    void recv_reload();
    void recv_setammo();
    void recv_protect();
    void recv_protecthit();
    void recv_timeleft();
    void recv_playerstats();
    void recv_playerstatsfull();
    void recv_playerstatsmoney();
    void recv_bullethole();
    void recv_buyzone();
    void recv_addweapon();
    void recv_forceselectweapon();
    void recv_damagecount();
    void recv_entremove();
    void recv_entdynamic();
    void recv_botai();
    void recv_entdynamicdata();
    void recv_buytime();
    void recv_roundinfo();
    void recv_money();
    void recv_entbomb();
    void recv_entbreakable();
    void recv_gibbreakable();
    void recv_spectator();
    void recv_defuse();
    void recv_bombfound();
    void recv_clearweapon();
    void recv_silentkill();
    void recv_assist();
    void recv_killbadge();
    void recv_gglist();
    void recv_ggcount();
    void recv_theme();
    void recv_warmup();
    void recv_entpowerup();
    void recv_scorebig();
    void recv_clearweaponclient();
    void recv_advert();
    // The server's access to the preferences store; the cached login and sealed values excepted.
    // A server writes keys and texts of at most kMaxServerPrefText bytes, and creates a key only
    // while the store holds fewer than kMaxPrefKeys keys and at most kMaxPrefBytes (existing keys
    // stay writable). A read whose answer would not fit one frame answers "_" (-1), or nothing
    // when not even the key fits.
    static constexpr size_t kMaxServerPrefText = 2048;
    static constexpr size_t kMaxPrefKeys = 1024;
    static constexpr size_t kMaxPrefBytes = size_t{1} << 20;
    void recv_74();
    void recv_75();
    void recv_76();
    void recv_77();
    void recv_80();
    // --- voxel world messages (ClientVoxel.cpp)
    void recv_zchunk();
    void recv_zchunk_finish();
    void recv_mapinfo();
    void recv_attackblock();
    void recv_buildblock();
    void recv_attackblockmulti();
    void recv_destruction();
    void recv_uipowerup();
    void recv_hastephase();
    // One falling debris piece from the mesh the mesh builder holds; nothing for an empty mesh.
    void CreateDestr(Vector3 position, float lifetime, float tx, float ty, float tz, int blockcount);
    // Largest world a MapInfo message may create, in 16-block units.
    static constexpr int kMaxMapUnitsXZ = 256;
    static constexpr int kMaxMapUnitsY = 8;
    // A debris mesh is cut once it holds more vertices than this.
    static constexpr int kMaxDestrVertices = 64872;
    // One destruction makes at most this many debris pieces; past them its blocks just vanish.
    static constexpr int kMaxDestrPieces = 8;

    // --- senders
    void send_get();
    void send_startserver(const GameClass::PacketStartServer& p);
    void send_password(const GameClass::PacketPassword& p);
    void send_ping();
    void send_pos(Vector3 pos, float pitch, float yaw, int bits);
    void send_chatmsg(int teamflag, std::string_view text);
    void send_selectteam(int team);
    void send_spawn();
    void send_attack(std::span<const GameClass::HitData> hits);
    void send_command(std::string_view command);
    void send_selectslot(int slot);
    void send_reload();
    void send_bullethole(Vector3 pos, Vector3 normal);
    void send_buy(int primary, int secondary, int melee, int grenade, int armour);
    void send_dropitem(float rx, float ry, Vector3 pos, Vector3 velocity);
    void send_botpos(int bot, Vector3 pos, float yaw, int bits);
    void send_pickupitem(int uid);
    void send_explode(int uid, Vector3 pos, std::span<const int> players);
    void send_grenade(float rx, float ry, Vector3 pos);
    void send_weaponconfig(GameClass::InvItem* item);
    void send_botattack(int bot);
    void send_entbomb(int uid);
    void send_breakable(int index);
    void send_bombfound();
    void send_extradata();
    void send_itemdata(GameClass::InvItem* item);
    void send_weapondata(GameClass::InvItem* item);
    void send_attackv2(std::span<const GameClass::HitData> hits, Vector3 origin);
    void send_clientinfo();
    void send_75(std::string_view key, std::string_view text);
    void send_77(std::string_view key, int value);
    void send_78();
    void send_attackblock(int x, int y, int z);
    void send_buildblock(int x, int y, int z);
    void send_selectweapon(const std::array<int, 5>& ids);
    void send_falldmg(int damage);

    // The first `count` code points of a UTF-8 text, never cut inside a character.
    static std::string_view CutCodePoints(std::string_view text, int count);

private:
    void Send();
    // Counts voxel work; once the frame is full, the transport's frames behind wait.
    void SpendWork(size_t cells);
    // The id of the frame handed over right after the one being dispatched, in the same program
    // frame (the transport's queue, or the demo frames already due), or -1.
    int NextInBatch() const;
    // EntDynamic and EntDynamicData; the latter carries the dropped weapon's extra data.
    void ReadEntDynamic(bool withdata);
    void Subscribe(BaseClient& c);

    size_t framework = 0;  // voxel work of this program frame
    bool indemo = false;   // the frame being dispatched comes from demo playback
};
