/*
 * Holds the link to the master server: it connects, signs the player in, sends requests and routes
 * the answers to handlers. A successful AcceptConnect sends the build check, its answer triggers
 * send_auth, and recv_auth then asks for stats, money, items and, if versions differ, regions.
 * Update drives the socket client, the keep-alive and the check's timeout, which replaces the
 * client and asks MasterHooks for another attempt. Frames are built and read through NET's shared
 * state, so a sender must run from BEGIN_WRITE to Send before another begins, and handlers read on
 * from where OnRecvPacket set the cursor.
 */
#include "net/MasterClient.h"

#include <fmt/format.h>

#include <charconv>

#include "core/DataUtil.h"
#include "core/Lang.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/io/KeyStore.h"
#include "engine/io/Settings.h"
#include "net/MasterHooks.h"
#include "net/MessageIds.h"
#include "net/NET.h"

MasterClient* MasterClient::cs = nullptr;

static engine::ComponentType<MasterClient> kMasterClientType("MasterClient");

namespace {

constexpr const char* kLoopback = "127.0.0.1";

bool ParsePort(std::string_view text, int& port) {
    int n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text has to be a number: "80x" and an empty text fail, and so does 70000, which
    // parses but exceeds the range. `port` is written only on success, so the caller's default
    // survives a bad text.
    if (ec != std::errc() || p != text.data() + text.size() || n < 1 || n > 65535) return false;
    port = n;
    return true;
}

void Status(int kind, std::string_view key, std::string_view suffix = {}) {
    std::string text = Lang::GetString(key);
    if (!suffix.empty()) text += fmt::format(" {}", suffix);
    MasterHooks::status(kind, text);
}

}  // namespace

MasterClient::Endpoint MasterClient::ReadEndpoint(std::string_view hostSetting) {
    Endpoint ep;
    ep.port = engine::Settings::GetInt(kPortSetting, kPort, 1, 65535);
    std::string text = engine::Settings::Get(hostSetting, kLoopback);
    // "host:port" names its own port; a text with more than one ':' is taken as a host as it stands.
    auto colon = text.find(':');
    if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
        // For "game:7000" the colon is at 4: the port becomes 7000 and the resize leaves "game".
        // With "game:x" the host is still cut at the colon and the port from the port setting
        // stays.
        if (!ParsePort(std::string_view(text).substr(colon + 1), ep.port) &&
            engine::Settings::FirstWarning(hostSetting, text))
            Debug::LogWarningf("setting {}: '{}' has no port from 1 to 65535; using port {}", hostSetting,
                               text, ep.port);
        text.resize(colon);
    }
    // A text such as ":7000" ends up here: the host is replaced but the port it named is kept.
    if (text.empty()) {
        if (engine::Settings::FirstWarning(hostSetting, text))
            Debug::LogWarningf("setting {} names no host; using {}", hostSetting, kLoopback);
        text = kLoopback;
    }
    ep.host = std::move(text);
    return ep;
}

// --- life

void MasterClient::Awake() {
    cs = this;
    cl = std::make_unique<BaseClient>();
    SetServerData(*cl);
    Subscribe(*cl);
}

void MasterClient::Subscribe(BaseClient& c) {
    c.onRecvPacket.Add([this] { OnRecvPacket(); });
    // This token is kept because recv_30 later removes the handler; each call overwrites it, so it
    // belongs to the client subscribed last.
    m_onConnectToken = c.onConnect.Add([this] { OnConnect(); });
    c.onDisconnect.Add([this] { OnDisconnect(); });
    c.onError.Add([this] { OnError(); });
}

void MasterClient::Update() {
    // The socket client goes first: if this step delivers the build answer, `tcheck` is cleared
    // before the timeout is tested. UpdateConnectError comes last because it may replace `cl`.
    if (cl) cl->Update();
    UpdatePing();
    UpdateConnectError();
}

void MasterClient::OnDestroy() {
    if (cl) cl->CloseClient();
    // A newer instance may have put itself in `cs` in its Awake, so it is cleared only when it
    // still points here.
    if (cs == this) cs = nullptr;
}

void MasterClient::OnApplicationQuit() {
    if (cl) cl->CloseClient();
}

void MasterClient::SetServerData(BaseClient& c) {
    auto ep = ReadEndpoint(Main::voxelKind() ? kVoxelHostSetting : kHostSetting);
    c.SetAddr(ep.host, ep.port);
}

void MasterClient::Refresh() {
    // The new client is given handlers but no address here; the caller has to run SetServerData
    // before connecting, as UpdateConnectError does.
    cl = std::make_unique<BaseClient>();
    Subscribe(*cl);
}

// --- connection

void MasterClient::Connect() {
    // Once recv_30 has set `dc`, calls end here and no attempt is made.
    if (dc || !cl) return;
    cl->Connect();
    // The outcome is taken from `Active` right after Connect returns rather than from the
    // onConnect event, whose handler is empty.
    AcceptConnect();
}

void MasterClient::AcceptConnect() {
    if (cl && cl->Active) {
        // The screen log's words, with the address, so one event reads the same in both logs.
        Log::Add("MCL connected OK");
        Debug::Logf("master: MCL connected OK ({}:{})", cl->IP, cl->PORT);
        Status(0, "NET_OK");
        // Arms the timeout: UpdateConnectError reconnects if no Check answer has reset this to 0
        // by then.
        tcheck = Time::time() + kCheckTimeout;
        send_check(DataUtil::GetBundleId());
        return;
    }
    Log::Add("MCL not connected");
    if (cl) Debug::Logf("master: MCL not connected ({}:{})", cl->IP, cl->PORT);
    MasterHooks::setAuthState(-1);
    Status(2, "NET_NOT_CONNECTED");
    Log::Add("> TRY RECONNECT");
    MasterHooks::connectAgain(0.1f);
}

void MasterClient::Disconnect() {
    if (cl) cl->drop(false);
}

void MasterClient::OnConnect() {}

void MasterClient::OnError() {
    Status(2, "NET_ERROR");
}

void MasterClient::OnDisconnect() {
    Status(2, "NET_DISCONNECTED");
    MasterHooks::connectionLost();
}

void MasterClient::UpdatePing() {
    t = Time::time();
    // A timer of 0 means no ping round has run yet, so the first call goes through at once.
    if (sendtimer != 0.0f && t <= sendtimer) return;
    sendtimer = t + kPingInterval;
    if (MasterHooks::authState() > 0) send_ping();
}

void MasterClient::UpdateConnectError() {
    t = Time::time();
    if (tcheck == 0.0f || t <= tcheck) return;
    Debug::Log("master: no answer to the build check; connecting again");
    // The order matters: the old client is dropped while `cl` still holds it, then replaced, and
    // the replacement needs its address before the next attempt.
    Disconnect();
    Refresh();
    SetServerData(*cl);
    // Without this the expired deadline would trigger another replacement on every update until
    // the next successful connect.
    tcheck = 0.0f;
    MasterHooks::connectAgain(1.0f);
}

// --- senders

void MasterClient::Send() {
    // END_WRITE closes the frame that the sender began, and cl_send is called without arguments
    // because the frame lies in NET's shared buffer. With no client the frame is simply dropped.
    NET::END_WRITE();
    if (cl) cl->cl_send();
}

void MasterClient::send_check(int build) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Check);
    NET::WRITE_LONG(build);
    Send();
}

void MasterClient::send_auth() {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Auth);
    NET::WRITE_STRING(Main::gameid);
    NET::WRITE_STRING(Main::gamekey);
    NET::WRITE_LONG(0);
    NET::WRITE_BYTE(0);
    Send();
}

void MasterClient::send_auth2() {
    // Carries the same fields as send_auth under a different id; recv_authgoogle sends it after
    // storing new credentials, so both Main values have to be set first.
    NET::BEGIN_WRITE(kMarker, MasterRequest::Auth2);
    NET::WRITE_STRING(Main::gameid);
    NET::WRITE_STRING(Main::gamekey);
    NET::WRITE_LONG(0);
    NET::WRITE_BYTE(0);
    Send();
}

void MasterClient::send_authgoogle(std::string_view part1, std::string_view part2) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::AuthGoogle);
    NET::WRITE_STRING(part1);
    NET::WRITE_STRING(part2);
    Send();
}

void MasterClient::send_authapple(std::string_view part1, std::string_view part2, std::string_view userid) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::AuthApple);
    NET::WRITE_STRING(part1);
    NET::WRITE_STRING(part2);
    NET::WRITE_STRING(userid);
    Send();
}

void MasterClient::send_ping() {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Ping);
    Send();
}

void MasterClient::send_command(std::string_view text) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Command);
    NET::WRITE_STRING(text);
    Send();
}

void MasterClient::send_fullstats() {
    NET::BEGIN_WRITE(kMarker, MasterRequest::FullStats);
    Send();
}

void MasterClient::send_money() {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Money);
    Send();
}

void MasterClient::send_items() {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Items);
    NET::WRITE_BYTE(255);
    Send();
}

void MasterClient::send_regions(int version) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Regions);
    NET::WRITE_LONG(version);
    Send();
}

void MasterClient::send_devicecheck(int build, std::string_view model) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::DeviceCheck);
    NET::WRITE_LONG(build);
    NET::WRITE_STRING(model);
    Send();
}

void MasterClient::send_name(std::string_view name) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Name);
    NET::WRITE_STRING(name);
    Send();
}

void MasterClient::send_wp() {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Wp);
    Send();
}

void MasterClient::send_buywp(int item, int level) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::BuyWp);
    // Item and level each travel in one byte, so values outside 0 to 255 cannot arrive intact.
    NET::WRITE_BYTE(item);
    NET::WRITE_BYTE(level);
    Send();
}

void MasterClient::send_softbonus() {
    NET::BEGIN_WRITE(kMarker, MasterRequest::SoftBonus);
    Send();
}

void MasterClient::send_hardtosoft(int amount) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::HardToSoft);
    NET::WRITE_LONG(amount);
    Send();
}

void MasterClient::send_shopitem(int category, int item) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::ShopItem);
    NET::WRITE_BYTE(category);
    NET::WRITE_BYTE(item);
    Send();
}

void MasterClient::send_gamemodestats(int mode) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::GameModeStats);
    NET::WRITE_BYTE(mode);
    Send();
}

void MasterClient::send_caseopen(int uid) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::CaseOpen);
    NET::WRITE_LONG(uid);
    Send();
}

void MasterClient::send_caseopenemu(int caseid) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::CaseOpenEmu);
    NET::WRITE_BYTE(caseid);
    Send();
}

void MasterClient::send_createserver(int region) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::CreateServer);
    NET::WRITE_BYTE(region);
    Send();
}

void MasterClient::send_itemsreward(int eventid, std::string_view key) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::ItemsReward);
    NET::WRITE_LONG(eventid);
    NET::WRITE_STRING(key);
    Send();
}

void MasterClient::send_craft(std::span<const int> uids) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Craft);
    // More uids than the send buffer holds would abandon the whole frame; the rest are left out.
    constexpr size_t kMaxUids = (NET::SENDBUFFER_SIZE - 4) / 4;
    // Four bytes go to the header and four to each uid: a 1024-byte buffer would allow (1024 - 4)
    // / 4 = 255 uids.
    if (uids.size() > kMaxUids) {
        Debug::LogWarningf("master: {} items given to crafting; only the first {} are sent", uids.size(),
                           kMaxUids);
        uids = uids.first(kMaxUids);
    }
    // No count is written before the uids, so the frame's length is what tells how many there are;
    // an empty span sends the header alone.
    for (int uid : uids) NET::WRITE_LONG(uid);
    Send();
}

void MasterClient::send_buywpgear(int item, int level) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::BuyWpGear);
    NET::WRITE_BYTE(item);
    NET::WRITE_BYTE(level);
    Send();
}

void MasterClient::send_listv3(int build, int f, int s, int region, bool primeonly) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::ListV3);
    NET::WRITE_LONG(build);
    NET::WRITE_BYTE(f);
    NET::WRITE_BYTE(s);
    NET::WRITE_BYTE(region);
    NET::WRITE_BYTE(primeonly ? 1 : 0);
    Send();
}

void MasterClient::send_42(int request) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::Account);
    NET::WRITE_BYTE(request);
    Send();
}

void MasterClient::send_openpurchase(int where) {
    NET::BEGIN_WRITE(kMarker, MasterRequest::OpenPurchase);
    NET::WRITE_BYTE(where);
    Send();
}

// --- dispatch

void MasterClient::OnRecvPacket() {
    // A frame shorter than its 4-byte header has no complete id and length, so it is skipped; this
    // also makes reading buffer[1] below valid.
    if (!cl || cl->len < 4) return;
    NET::BEGIN_READ(cl->buffer, cl->len, 4);
    switch (static_cast<MasterAnswer>(cl->buffer[1])) {
        case MasterAnswer::Auth:
            recv_auth();
            break;
        case MasterAnswer::List:
            recv_list();
            break;
        case MasterAnswer::Name:
            recv_name();
            break;
        case MasterAnswer::Stats:
            recv_stats();
            break;
        case MasterAnswer::Money:
            recv_money();
            break;
        case MasterAnswer::Notification:
            recv_notification();
            break;
        case MasterAnswer::Wp:
            recv_wp();
            break;
        case MasterAnswer::BuyWp:
            recv_buywp();
            break;
        case MasterAnswer::Items:
            recv_items();
            break;
        case MasterAnswer::ShopItem:
            recv_shopitem();
            break;
        case MasterAnswer::CaseOpen:
            recv_caseopen();
            break;
        case MasterAnswer::ListV2:
            recv_listv2();
            break;
        case MasterAnswer::CreateServer:
            recv_createserver();
            break;
        case MasterAnswer::DropMsg:
            recv_dropmsg();
            break;
        case MasterAnswer::Online:
            recv_online();
            break;
        case MasterAnswer::Stop:
            recv_30();
            break;
        case MasterAnswer::StatsGameModes:
            recv_statsgamemodes();
            break;
        case MasterAnswer::Craft:
            recv_craft();
            break;
        case MasterAnswer::DeviceCheck:
            recv_devicecheck();
            break;
        case MasterAnswer::Regions:
            recv_regions();
            break;
        case MasterAnswer::Event:
            recv_event();
            break;
        case MasterAnswer::Gear:
            recv_gear();
            break;
        case MasterAnswer::ListV3:
            recv_listv3();
            break;
        case MasterAnswer::Account:
            recv_42();
            break;
        case MasterAnswer::GameMode:
            recv_43();
            break;
        case MasterAnswer::OpenPurchase:
            recv_openpurchase();
            break;
        case MasterAnswer::Check:
            // Clearing the deadline before signing in stops UpdateConnectError from dropping a
            // connection that has answered.
            tcheck = 0.0f;
            send_auth();
            break;
        case MasterAnswer::Acmd:
            recv_acmd();
            break;
        case MasterAnswer::AuthGoogle:
            recv_authgoogle();
            break;
        default:
            // The keep-alive's answer (MasterAnswer::Ping) and unknown ids are ignored.
            break;
    }
}

void MasterClient::recv_check() {
    tcheck = 0.0f;
    send_auth();
}

void MasterClient::recv_auth() {
    const int result = NET::READ_BYTE();
    const int id = NET::READ_LONG();
    std::string name = NET::READ_STRING();
    std::string signature = NET::READ_STRING();
    // The error flag is tested once after all four reads, before anything is stored, so a short
    // answer changes no state.
    if (NET::READ_ERROR()) {
        Debug::LogWarningf("master: login answer of {} bytes is cut short; ignored", cl->len);
        return;
    }
    Debug::Logf("master: login answer {}: account {}, name '{}', signature of {} characters", result, id,
                name, signature.size());
    Main::gid = id;
    Main::playername = name;
    Main::sign = std::move(signature);
    MasterHooks::signedIn(name, id);

    // Only result 0 sets the auth state to 1, which lets UpdatePing start sending; a result of 5
    // shows the error text followed by 5.
    if (result != 0) {
        Status(2, "NET_ERROR", std::to_string(result));
    } else {
        MasterHooks::setAuthState(1);
        Status(1, "NET_OK");
        MasterHooks::loginAccepted(id);
    }

    // These requests depend on the id alone, not on the result.
    if (id > 0) {
        send_fullstats();
        send_money();
        send_items();
        MasterHooks::stopSignIn();
    }

    // The regions are asked for whether or not the play menu exists yet: without it the stored
    // version is the client's and the server's is not known.
    int* client = MasterHooks::clientRegionsVersion();
    int clientVersion = client ? *client : -1;
    // Without a play menu and with a stored version of 3, the client's version becomes 3 and the
    // server's is -1, so they differ and send_regions(3) goes out.
    if (clientVersion < 0) clientVersion = Prefs::GetInt("client_regions_version", 0);
    if (client) *client = clientVersion;
    const int* server = MasterHooks::serverRegionsVersion();
    const int serverVersion = server ? *server : -1;
    if (clientVersion != serverVersion) send_regions(clientVersion);
}

void MasterClient::recv_authgoogle() {
    std::string id = NET::READ_STRING();
    std::string key = NET::READ_STRING();
    // Both strings are needed for a sign-in; returning here leaves earlier credentials in place.
    if (id.empty() || key.empty()) {
        Debug::LogWarning("master: credentials answer without an account id or key; ignored");
        return;
    }
    // Main has to hold the new pair before send_auth2, which takes its fields from there.
    Main::gameid = id;
    Main::gamekey = key;
    Prefs::SetString("qvx_auth_id", id);
    engine::KeyStore::SetProtectedString("qvx_auth_key", key);
    Debug::Log("master: account credentials received and cached");
    send_auth2();
    MasterHooks::closeSignIn(0.1f);
}

void MasterClient::recv_30() {
    Debug::Log("master: stop; no further connects");
    // The open connection is not closed here; the flag affects later Connect calls.
    dc = true;
    if (cl) cl->onConnect.Remove(m_onConnectToken);
}
