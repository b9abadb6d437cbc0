/*
 * Runs the game connection from the main thread: opens it, sends the join, dispatches received
 * frames by message id and reacts when it ends. Each program frame, Update drives the transport,
 * whose events come back through the callbacks set in Subscribe, then the keep-alive and demo
 * playback. Live and recorded frames meet in OnRecvPacket, which places the shared NET reader at
 * the payload before calling a handler, so a handler must read its fields in wire order. The join
 * state behind ClientHooks::clientAuth ties the parts together: AcceptConnect sets it to 0, a good
 * join reply to 1, and the keep-alive and the lost-connection check act above 0.
 */
#include "net/Client.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Console.h"
#include "core/Game.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/ui/GraphicRaycaster.h"
#include "net/ClientHooks.h"
#include "net/DemoRec.h"
#include "net/MessageIds.h"
#include "net/NET.h"

// The latest client to run Awake. OnDestroy clears it, so code that uses it must allow for null.
Client* Client::cs = nullptr;

static engine::ComponentType<Client> kClientType("Client");

Client::Client() {
    useGUILayout = false;
}

// --- life

void Client::Awake() {
    cs = this;
    cl = std::make_unique<BaseClient>();
    cl->gameconnection = true;
    cl->SetAddr("127.0.0.1", kDefaultPort);
    Subscribe(*cl);
    // Separate from the keep-alive below: the transport gets its own 1 s interval and message id
    // for this ping, while UpdateKeepAlive sends every 5 s and only once joined.
    cl->SetPingThink(kPingInterval, kPingId);
}

// The callbacks capture this client by raw pointer. That holds because the client owns the
// transport they are added to. They carry no arguments: OnRecvPacket takes the frame from the
// transport's `buffer` and `len`.
void Client::Subscribe(BaseClient& c) {
    c.onRecvPacket.Add([this] { OnRecvPacket(); });
    c.onConnect.Add([this] { OnConnect(); });
    c.onDisconnect.Add([this] { OnDisconnect(); });
    c.onError.Add([this] { OnError(); });
    c.onPing.Add([this] { OnPing(); });
}

void Client::Update() {
    if (!cl) return;
    // Must come before the transport's update: handlers dispatched from there add to this count
    // through SpendWork, and a later reset would lose their work.
    framework = 0;
    cl->Update();
    // A server that closes the stream (or sent one that was refused) while the player is in its
    // match is a lost connection like a failed send; after the game end the close is expected.
    if (cl->TakeServerClose() && ClientHooks::clientAuth() > 0 && !DemoRec::isDemo()) {
        Debug::Logf("game: {}:{} closed the connection{}", cl->IP, cl->PORT,
                    cl->IsCloseExpected() ? " after the game end" : "");
        cl->ConnectionFailed();
    }
    UpdateKeepAlive();
    // Runs after the same reset, so the cells of replayed frames add to whatever the network
    // frames already spent in this program frame.
    DemoRec::UpdateDemo();
}

void Client::OnDestroy() {
    if (cl) cl->CloseClient();
    // Cleared only while it still points here, so destroying an old client does not unset a newer
    // one that has already run Awake.
    if (cs == this) cs = nullptr;
}

void Client::OnApplicationQuit() {
    if (cl) cl->CloseClient();
}

// Sends at most one keep-alive per interval. The zero start value lets the first call through at
// once; at t = 12.0 the timer becomes 17.0 and the next send waits for the first frame past 17.0.
// The timer also advances before the join is accepted, so the first keep-alive can follow the join
// by up to about 5 s.
void Client::UpdateKeepAlive() {
    const float t = Time::time();
    if (sendtimer != 0.0f && t <= sendtimer) return;
    sendtimer = t + kKeepAliveInterval;
    if (ClientHooks::clientAuth() > 0) send_ping();
}

void Client::OnPing() {
    if (!Console::statsOption() || !cl) return;
    ClientHooks::statsUpdated(Console::fps, cl->GetPingTime());
}

// --- connection

void Client::Set(const std::string& address, int port) {
    if (cl) cl->SetAddr(address, port);
}

// Goes through AcceptConnect whether the attempt worked or not; that method tells the two apart by
// the transport's `Active`. Starting a real connection also ends offline mode.
void Client::Connect() {
    offline = false;
    ClientHooks::clearSentLoadout();
    if (!cl) return;
    // A join is always a new connection: one still open (to this or another server) is closed first,
    // so that the join cannot go to the server of the last match.
    if (cl->Active) cl->drop(true);
    cl->Connect();
    AcceptConnect();
}

void Client::AcceptConnect() {
    if (cl && cl->Active) {
        Debug::Logf("game: connected to {}:{}", cl->IP, cl->PORT);
        // The join is not accepted yet. Until recv_auth sets this to 1, no keep-alive goes out and
        // a close by the server is not handled as a lost match.
        ClientHooks::setClientAuth(0);
        // A pending start and password go out ahead of send_get, in this order; an empty optional
        // means there is nothing to send.
        if (const auto start = ClientHooks::takeStartServer()) send_startserver(*start);
        if (const auto password = ClientHooks::takePassword()) send_password(*password);
        DemoRec::StartRecord();
        send_get();
        return;
    }
    Log::Add("CL not connected");
    if (cl) Debug::Logf("game: cannot connect to {}:{}", cl->IP, cl->PORT);
    ClientHooks::showError("NOT CONNECTED");
    ClientHooks::joinFailed(cl.get(), "ОШИБКА: НЕУДАЛОСЬ ПОДКЛЮЧИТЬСЯ (попробуйте снова)");
    // The flag serves one failure: it adds the pop-up here and is then cleared, as recv_drop does
    // for a full server.
    if (noreconnect) {
        ClientHooks::notice("ERROR CONNECTING TO SERVER", false);
        noreconnect = false;
    }
}

void Client::Disconnect() {
    if (cl) cl->drop(false);
}

void Client::DisconnectNoEvent() {
    if (cl) cl->drop(true);
}

// Only a positive error code counts as a loss here; with zero or below the player stays where they
// are. The menu is entered before the pop-up is raised, because the notice belongs to the home
// screen. Code 3 reads "Connection error #3".
void Client::OnDisconnect() {
    if (!cl) return;
    const int code = cl->GetErrorCode();
    if (code <= 0) return;
    Debug::Logf("game: connection to {}:{} lost, error {}", cl->IP, cl->PORT, code);
    ClientHooks::exitToMenu();
    ClientHooks::notice(fmt::format("Connection error #{}", code), true);
}

// --- dispatch

void Client::UpdateDemo(std::span<const uint8_t> buffer, int len) {
    // Four bytes is the header, the offset at which the payload is read. The upper check keeps the
    // copy below inside the recorded data.
    if (!cl || len < 4 || static_cast<size_t>(len) > buffer.size()) return;
    cl->buffer.assign(buffer.begin(), buffer.begin() + len);
    cl->len = len;
    // Set just for the length of this dispatch: it makes NextInBatch look at the due demo frames
    // and keeps SpendWork from holding back the transport.
    indemo = true;
    OnRecvPacket();
    indemo = false;
}

// The work is added before the test, so the message that crosses the limit is still finished and
// just the frames behind it wait. The limit is 255 * 255 * 255 = 16581375 cells: after 16000000, a
// further 600000 fills the frame.
void Client::SpendWork(size_t cells) {
    framework += cells;
    // Playback keeps its own pace (DemoRec asks FrameFull); the transport's flag would hold back
    // the next program frame's network frames instead.
    if (FrameFull() && cl && !indemo) cl->SkipFrame();
}

int Client::NextInBatch() const {
    if (indemo) return DemoRec::NextDueId();
    return cl ? cl->NextQueuedId() : -1;
}

void Client::OnRecvPacket() {
    if (!cl) return;
    const int len = std::min(cl->len, static_cast<int>(cl->buffer.size()));
    // Recorded before the length test and the dispatch, so short frames and ids without a handler
    // reach the recorder too, and a handler that drops the connection cannot get in first.
    if (DemoRec::active) DemoRec::AddPacket(cl->buffer, len);
    if (len < 2) return;
    // Byte 1 holds the message id and the payload starts at byte 4. The reader is shared, so it
    // has to be placed anew for each frame.
    NET::BEGIN_READ(cl->buffer, len, 4);
    switch (static_cast<GameToClient>(cl->buffer[1])) {
        case GameToClient::Auth:
            recv_auth();
            break;
        case GameToClient::Pos:
            recv_pos();
            break;
        case GameToClient::PlayerInfo:
            recv_playerinfo();
            // Each builds a player's avatar: one per frame, the frames behind it wait for the next.
            cl->SkipFrame();
            break;
        case GameToClient::Disconnect:
            recv_disconnect();
            break;
        case GameToClient::ChatMsg:
            recv_chatmsg();
            break;
        case GameToClient::Spawn:
            recv_spawn();
            break;
        case GameToClient::UpdateInfo:
            recv_updateinfo();
            cl->SkipFrame();
            break;
        case GameToClient::Attack:
            recv_attack();
            break;
        case GameToClient::Health:
            recv_health();
            break;
        case GameToClient::Kill:
            recv_kill();
            break;
        case GameToClient::Score:
            recv_score();
            break;
        case GameToClient::SelectSlot:
            recv_selectslot();
            break;
        case GameToClient::Reload:
            recv_reload();
            break;
        case GameToClient::SetAmmo:
            recv_setammo();
            break;
        case GameToClient::Protect:
            recv_protect();
            break;
        case GameToClient::ProtectHit:
            recv_protecthit();
            break;
        case GameToClient::TimeLeft:
            recv_timeleft();
            break;
        case GameToClient::PlayerStats:
            recv_playerstats();
            break;
        case GameToClient::PlayerStatsFull:
            recv_playerstatsfull();
            break;
        case GameToClient::PlayerStatsMoney:
            recv_playerstatsmoney();
            break;
        case GameToClient::BulletHole:
            recv_bullethole();
            break;
        case GameToClient::BuyZone:
            recv_buyzone();
            break;
        case GameToClient::AddWeapon:
            recv_addweapon();
            break;
        case GameToClient::ForceSelectWeapon:
            recv_forceselectweapon();
            break;
        case GameToClient::DamageCount:
            recv_damagecount();
            break;
        case GameToClient::EntRemove:
            recv_entremove();
            break;
        case GameToClient::EntDynamic:
            recv_entdynamic();
            break;
        case GameToClient::BotAi:
            recv_botai();
            break;
        case GameToClient::EntDynamicData:
            recv_entdynamicdata();
            break;
        case GameToClient::BuyTime:
            recv_buytime();
            break;
        case GameToClient::RoundInfo:
            recv_roundinfo();
            break;
        case GameToClient::Money:
            recv_money();
            break;
        case GameToClient::EntBomb:
            recv_entbomb();
            break;
        case GameToClient::EntBreakable:
            recv_entbreakable();
            break;
        case GameToClient::GibBreakable:
            recv_gibbreakable();
            break;
        case GameToClient::Spectator:
            recv_spectator();
            break;
        case GameToClient::Defuse:
            recv_defuse();
            break;
        case GameToClient::BombFound:
            recv_bombfound();
            break;
        case GameToClient::ClearWeapon:
            recv_clearweapon();
            break;
        case GameToClient::SilentKill:
            recv_silentkill();
            break;
        case GameToClient::Assist:
            recv_assist();
            break;
        case GameToClient::KillBadge:
            recv_killbadge();
            break;
        case GameToClient::GgList:
            recv_gglist();
            break;
        case GameToClient::GgCount:
            recv_ggcount();
            break;
        case GameToClient::Theme:
            recv_theme();
            break;
        case GameToClient::Warmup:
            recv_warmup();
            break;
        case GameToClient::EntPowerup:
            recv_entpowerup();
            break;
        case GameToClient::ScoreBig:
            recv_scorebig();
            break;
        case GameToClient::ClearWeaponClient:
            recv_clearweaponclient();
            break;
        case GameToClient::Advert:
            recv_advert();
            break;
        case GameToClient::PrefSetString:
            recv_74();
            break;
        case GameToClient::PrefGetString:
            recv_75();
            break;
        case GameToClient::PrefSetInt:
            recv_76();
            break;
        case GameToClient::PrefGetInt:
            recv_77();
            break;
        case GameToClient::SetZombie:
            recv_80();
            break;
        case GameToClient::Drop:
            recv_drop();
            break;
        case GameToClient::GameEnd:
            recv_gameend();
            break;
        case GameToClient::DropMsg:
            recv_dropmsg();
            break;
        case GameToClient::ZChunk:
            recv_zchunk();
            break;
        case GameToClient::ZChunkFinish:
            recv_zchunk_finish();
            break;
        case GameToClient::MapInfo:
            recv_mapinfo();
            break;
        case GameToClient::AttackBlock:
            recv_attackblock();
            break;
        case GameToClient::BuildBlock:
            recv_buildblock();
            break;
        case GameToClient::AttackBlockMulti:
            recv_attackblockmulti();
            break;
        case GameToClient::Destruction:
            recv_destruction();
            break;
        case GameToClient::UiPowerup:
            recv_uipowerup();
            break;
        case GameToClient::HastePhase:
            recv_hastephase();
            break;
        default:
            // The voxel world messages are answered by their own handlers; the ping reply and ids
            // without a handler are ignored.
            break;
    }
}

// Reads the whole reply before looking at the result. Any result but 0 leaves the join state at 0,
// so the match is not entered and the keep-alive stays off.
void Client::recv_auth() {
    const int result = NET::READ_BYTE();
    const int slot = NET::READ_BYTE();
    const int mode = NET::READ_BYTE();
    const std::string mapname = NET::READ_STRING();
    if (result != 0) return;
    Debug::Logf("game: joined in slot {}, mode {}, map '{}'", slot, mode, mapname);
    ClientHooks::joined(slot, mode, mapname);
    // From here on UpdateKeepAlive sends, and Update treats a close by the server as a lost
    // connection.
    ClientHooks::setClientAuth(1);
    ClientHooks::playersCleared();
    // A recorded join puts the player in no game: friends hear nothing of a replay.
    if (!DemoRec::isDemo() && Main::gid > 0 && cl) ClientHooks::playingOn(Main::gid, cl->rawIP, cl->rawPort);
}

// A full server either leads to another try or, when `noreconnect` is set, to a single notice that
// also uses up the flag.
void Client::recv_drop() {
    NET::READ_BYTE();
    // A recorded refusal: the replay neither leaves nor joins another server.
    if (DemoRec::isDemo()) return;
    if (!noreconnect) {
        dropreconnect();
        return;
    }
    ClientHooks::notice("SERVER IS FULL", false);
    noreconnect = false;
}

// The failure is reported first, then the old connection is closed without its event, and only
// then does the next try begin, so the retry starts from a closed transport.
void Client::dropreconnect() {
    ClientHooks::joinFailed(cl.get(), "ERROR: SERVER IS FULL (please try again)");
    DisconnectNoEvent();
    ClientHooks::retryJoin();
}

void Client::recv_gameend() {
    // Stored first, so the winner is already known when the end screen is shown below.
    Game::winteam = NET::READ_BYTE();
    ClientHooks::teamMenuHidden();
    if (cl) cl->SetCloseConnection();
    if (ClientHooks::inGameMenuOpen()) {
        // The layout editor is closed before the menus it was opened over, and only when the pause
        // menu is open at all.
        DisableControl();
        ClientHooks::inGameMenusClosed();
    }
    ClientHooks::gameEndShown();
}

// Does nothing without a canvas, or when its raycaster is absent or disabled.
void Client::DisableControl() {
    // The control-layout editor is open while the canvas takes pointer input.
    if (!Main::goCanvas) return;
    if (auto* ray = Main::goCanvas->GetComponent<engine::GraphicRaycaster>(); ray && ray->enabled())
        ClientHooks::customizeControlsOff();
}

// The text is held in its own string before the match is left, so the notice does not depend on
// the receive buffer. As in OnDisconnect, the menu comes before the pop-up.
void Client::recv_dropmsg() {
    const std::string text = NET::READ_STRING();
    ClientHooks::exitToMenu();
    ClientHooks::notice(text, true);
}
