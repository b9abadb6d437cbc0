/*
 * Turns method calls into messages to the service, and the service's messages into calls on the
 * friends screen, the chat store and the home screen. Awake builds the transport and its
 * callbacks, Start connects and logs in, and Update runs the transport and then the keep-alive
 * timer. An outgoing message is built through NET and sent by cl_send. An incoming one reaches
 * OnRecvPacket, which picks a recv_ method by id, and that method reads its fields in wire order.
 */
#include "social/services/FriendClient.h"

#include "core/Lang.h"
#include "core/Main.h"
#include "engine/gui/Utf8.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "net/MasterClient.h"
#include "net/MessageIds.h"
#include "net/NET.h"
#include "social/FriendsChat.h"
#include "social/UIFriends.h"
#include "social/services/ServiceHost.h"

FriendClient* FriendClient::cs = nullptr;

static engine::ComponentType<FriendClient> kFriendClientType("FriendClient");

namespace {

constexpr int kHeaderSize = 4;

}  // namespace

// --- life

void FriendClient::Awake() {
    cs = this;
    cl = std::make_unique<BaseClient>();
    cl->SetAddr(ServiceHost::Get(), kPort + (Main::jx ? kJxPortOffset : 0));
    // The callbacks hold a bare this, so cl must not outlive the component; owning it through the
    // unique_ptr ties the two together.
    cl->onRecvPacket.Add([this] { OnRecvPacket(); });
    cl->onConnect.Add([this] { OnConnect(); });
    cl->onDisconnect.Add([this] { OnDisconnect(); });
    cl->onError.Add([this] { OnError(); });
    // With the master moved to the second region, the master's transport is pointed there again;
    // this client stays on the services host.
    if (GUIMain::cs && GUIMain::cs->connect_eu > 0 && MasterClient::cs && MasterClient::cs->cl) {
        const auto ep = MasterClient::ReadEndpoint(MasterClient::kMirror2Setting);
        MasterClient::cs->cl->SetAddr(ep.host, ep.port);
    }
}

void FriendClient::Start() {
    Connect();
}

void FriendClient::Update() {
    if (cl) cl->Update();
    UpdatePing();
}

void FriendClient::OnDestroy() {
    Disconnect();
    // A newer client may have put itself in cs during its own Awake; the check keeps the older one
    // from clearing that pointer as it goes.
    if (cs == this) cs = nullptr;
}

void FriendClient::OnApplicationQuit() {
    if (cl) cl->CloseClient();
}

// --- connection

void FriendClient::Connect() {
    offline = false;
    if (!cl) return;
    cl->Connect();
    AcceptConnect();
}

// Judges the attempt by cl->Active right after cl->Connect returns, so it belongs directly behind
// that call. Success sends the login at once; failure shows the error on the home screen.
void FriendClient::AcceptConnect() {
    if (cl && cl->Active) {
        Debug::Logf("friends: connected to {}:{}", cl->IP, cl->PORT);
        send_auth();
        return;
    }
    if (cl) Debug::Logf("friends: no connection to {}:{}", cl->IP, cl->PORT);
    GUIHome::SetNotification(255, 0, kConnectError, false);
}

void FriendClient::Disconnect() {
    if (cl) cl->drop(false);
}

void FriendClient::DisconnectNoEvent() {
    if (cl) cl->drop(true);
}

void FriendClient::Set(const std::string& ip, int port) {
    if (cl) cl->SetAddr(ip, port);
}

void FriendClient::UpdatePing() {
    const float t = Time::time();
    // The zero value lets the first call through without waiting. With a first frame at 12.0,
    // sendtimer becomes 72.0; calls up to and including 72.0 return, and the next one after it
    // passes and sets a new mark 60 seconds on. The mark moves whether or not a ping goes out, so
    // a login answered at 13.0 gets its first ping just after 72.0.
    if (sendtimer != 0.0f && t <= sendtimer) return;
    sendtimer = t + kPingInterval;
    // A mark passed before the login answer sends nothing.
    if (authed) send_ping();
}

// --- senders

void FriendClient::send_auth() {
    // cl_send takes no argument, so the message reaches it through state that NET keeps. Each
    // sender therefore has to run from BEGIN_WRITE to cl_send without another message being
    // started in between.
    NET::BEGIN_WRITE(kMarker, FriendServiceRequest::Auth);
    NET::WRITE_LONG(Main::gid);
    NET::WRITE_STRING(Main::playername);
    NET::WRITE_STRING(Main::sign);
    NET::END_WRITE();
    if (cl) cl->cl_send();
}

void FriendClient::send_ping() {
    NET::BEGIN_WRITE(kMarker, FriendServiceRequest::Ping);
    NET::WRITE_BYTE(0);
    NET::END_WRITE();
    if (cl) cl->cl_send();
}

// Common body of the requests whose only field is a player's uid. The id is a plain byte, which is
// why the callers cast their FriendServiceRequest value.
void FriendClient::send_uid(uint8_t id, int uid) {
    NET::BEGIN_WRITE(kMarker, id);
    NET::WRITE_LONG(uid);
    NET::END_WRITE();
    if (cl) cl->cl_send();
}

void FriendClient::send_find(int uid) {
    send_uid(static_cast<uint8_t>(FriendServiceRequest::Find), uid);
}

void FriendClient::send_chatmsg(int uid, std::string_view text) {
    NET::BEGIN_WRITE(kMarker, FriendServiceRequest::ChatMsg);
    NET::WRITE_LONG(uid);
    NET::WRITE_STRING(CutUtf16(text, kMaxChatUnits));
    NET::END_WRITE();
    if (cl) cl->cl_send();
}

void FriendClient::send_friendrequest(int uid) {
    send_uid(static_cast<uint8_t>(FriendServiceRequest::FriendRequest), uid);
}

void FriendClient::send_acceptfriend(int uid) {
    send_uid(static_cast<uint8_t>(FriendServiceRequest::AcceptFriend), uid);
}

void FriendClient::send_declinefriend(int uid) {
    send_uid(static_cast<uint8_t>(FriendServiceRequest::DeclineFriend), uid);
}

void FriendClient::send_deletefriend(int uid) {
    send_uid(static_cast<uint8_t>(FriendServiceRequest::DeleteFriend), uid);
}

void FriendClient::send_blockfriend(int uid) {
    send_uid(static_cast<uint8_t>(FriendServiceRequest::BlockFriend), uid);
}

void FriendClient::send_unblockfriend(int uid) {
    send_uid(static_cast<uint8_t>(FriendServiceRequest::UnblockFriend), uid);
}

void FriendClient::send_chatbegin(int uid) {
    send_uid(static_cast<uint8_t>(FriendServiceRequest::ChatBegin), uid);
}

void FriendClient::send_declinefriendout(int uid) {
    send_uid(static_cast<uint8_t>(FriendServiceRequest::DeclineFriendOut), uid);
}

// The three list requests carry no fields: the marker and the id are the whole message, and the
// rows come back later through the recv_ methods.
void FriendClient::send_friendlist() {
    NET::BEGIN_WRITE(kMarker, FriendServiceRequest::FriendList);
    NET::END_WRITE();
    if (cl) cl->cl_send();
}

void FriendClient::send_requestlist() {
    NET::BEGIN_WRITE(kMarker, FriendServiceRequest::RequestList);
    NET::END_WRITE();
    if (cl) cl->cl_send();
}

void FriendClient::send_banlist() {
    NET::BEGIN_WRITE(kMarker, FriendServiceRequest::BanList);
    NET::END_WRITE();
    if (cl) cl->cl_send();
}

// Walks whole code points and moves i only past those that fit, so the cut falls between
// characters. With units = 2 and the text "a", U+1F600, "b": "a" brings used to 1, the next
// character would make it 3, the loop breaks and "a" is returned. The result is a view into the
// caller's text and is valid only as long as that text.
std::string_view FriendClient::CutUtf16(std::string_view text, size_t units) {
    size_t used = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t next = i;
        const char32_t cp = engine::utf8::Next(text, next);
        // UTF-16 writes code points from U+10000 up as a surrogate pair, hence two units.
        const size_t n = cp >= 0x10000 ? 2 : 1;
        if (used + n > units) break;
        used += n;
        i = next;
    }
    return text.substr(0, i);
}

// --- receiving

void FriendClient::OnRecvPacket() {
    // Reading starts behind the 4 header bytes, so the recv_ methods see only the fields; the id
    // is taken straight from byte 1 of the header. An id with no case here is ignored.
    NET::BEGIN_READ(cl->buffer, cl->len, kHeaderSize);
    switch (static_cast<FriendServiceAnswer>(cl->buffer[1])) {
        case FriendServiceAnswer::Auth:
            recv_auth();
            break;
        case FriendServiceAnswer::Friend:
            recv_friend();
            break;
        case FriendServiceAnswer::Request:
            recv_request();
            break;
        case FriendServiceAnswer::Find:
            recv_find();
            break;
        case FriendServiceAnswer::Ban:
            recv_ban();
            break;
        case FriendServiceAnswer::Chat:
            recv_chat();
            break;
        case FriendServiceAnswer::ClearTab:
            recv_cleartab();
            break;
        case FriendServiceAnswer::Notification:
            recv_notification();
            break;
        default:
            break;
    }
}

// Fields a frame lacks read as 0 or an empty text and are passed on as read.

void FriendClient::recv_auth() {
    NET::READ_BYTE();  // the result: any answer is a login
    authed = true;
}

// Each field is read in a statement of its own because every read moves NET's position on. Put
// directly into the call's argument list, the reads could run in another order, as C++ does not
// fix the order in which arguments are evaluated.
void FriendClient::recv_friend() {
    const int state = NET::READ_BYTE();
    const int id = NET::READ_LONG();
    const std::string name = NET::READ_STRING();
    const int status = NET::READ_BYTE();
    const int avatar = NET::READ_BYTE();
    const int level = NET::READ_BYTE();
    const int ip = NET::READ_LONG();
    const int port = NET::READ_SHORT();  // big-endian on the wire: kept as read, swapped for a join
    const int unread = NET::READ_BYTE();
    UIFriends::RecvAddFriend(state, id, name, status, avatar, level, ip, port, unread);
}

// Close to a friend row but not the same layout: the date stands between name and status, and the
// direction flag takes the place of address, port and unread count.
void FriendClient::recv_request() {
    const int state = NET::READ_BYTE();
    const int id = NET::READ_LONG();
    const std::string name = NET::READ_STRING();
    const int date = NET::READ_LONG();
    const int status = NET::READ_BYTE();
    const int avatar = NET::READ_BYTE();
    const int level = NET::READ_BYTE();
    const int outgoing = NET::READ_BYTE();
    UIFriends::RecvAddRequest(state, id, name, date, status, avatar, level, outgoing);
}

// A find row has no leading state byte; it starts with the id.
void FriendClient::recv_find() {
    const int id = NET::READ_LONG();
    const std::string name = NET::READ_STRING();
    const int status = NET::READ_BYTE();
    const int avatar = NET::READ_BYTE();
    const int level = NET::READ_BYTE();
    UIFriends::RecvAddFind(id, name, status, avatar, level);
}

void FriendClient::recv_ban() {
    const int state = NET::READ_BYTE();
    const int id = NET::READ_LONG();
    const std::string name = NET::READ_STRING();
    const int status = NET::READ_BYTE();
    UIFriends::RecvAddBan(state, id, name, status);
}

void FriendClient::recv_chat() {
    const int id = NET::READ_LONG();
    std::string text = NET::READ_STRING();
    const int type = NET::READ_BYTE();
    // The id is passed twice: once to AddMessage itself and once inside the message.
    FriendsChat::AddMessage(id, FriendsChatMessage(id, static_cast<ChatMessageTypes>(type), std::move(text)));
}

void FriendClient::recv_cleartab() {
    UIFriends::ClearTab(NET::READ_BYTE());
}

void FriendClient::recv_notification() {
    // Read only to step over it; without this the key would be read from one byte too early.
    NET::READ_BYTE();
    const std::string key = NET::READ_STRING();
    // The service sends a language key, not finished text, so it is looked up before being shown.
    GUIHome::SetNotification(255, 0, Lang::GetString(key), false);
}
