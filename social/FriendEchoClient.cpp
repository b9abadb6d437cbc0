/*
 * Each frame Update runs the socket client and then checks whether the periodic status is due;
 * requests are built in NET's writer and go out through cl. Answers come back through the callback
 * Awake registers, where OnRecvPacket picks a reader by message code and the reader passes the
 * count to the home screen's badge. Awake must run before anything is sent, since it reads the key
 * and creates cl.
 */
#include "social/FriendEchoClient.h"

#include <charconv>
#include <string>

#include "core/Main.h"
#include "engine/io/Settings.h"
#include "menus/UIHomeWidgets.h"
#include "net/MessageIds.h"
#include "net/NET.h"
#include "social/services/ServiceHost.h"

FriendEchoClient* FriendEchoClient::cs = nullptr;

static engine::ComponentType<FriendEchoClient> kFriendEchoClientType("FriendEchoClient");

namespace {

constexpr int kHeaderSize = 4;

}  // namespace

int FriendEchoClient::ReadKey() {
    if (!engine::Settings::Has(kKeySetting)) return kDefaultKey;
    const std::string text = engine::Settings::Get(kKeySetting);
    int v = 0;
    // from_chars stops at the first character that does not fit, so the end pointer is checked as
    // well: "12x" parses as 12 but stops early and gives the default. Empty text and a number too
    // large for int set ec and end the same way.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) {
        Debug::LogWarningf("setting {} is not a whole number; using {}", kKeySetting, kDefaultKey);
        return kDefaultKey;
    }
    return v;
}

void FriendEchoClient::Awake() {
    cs = this;
    key = ReadKey();
    cl = std::make_unique<BaseEchoClient>();
    cl->onRecvPacket.Add([this] { OnRecvPacket(); });
    const std::string host = ServiceHost::Get();
    cl->Set(host, kPort);
    if (!cl->IpAddr)
        Debug::LogWarningf("presence: setting {} '{}' is no IPv4 address; no status is sent",
                           ServiceHost::kSetting, host);
}

void FriendEchoClient::Update() {
    if (cl) cl->Update();
    SendGameStatusInterval();
}

void FriendEchoClient::OnDestroy() {
    // Cleared only when this instance is still the current one, so a late destroy cannot wipe a
    // newer instance's pointer.
    if (cs == this) cs = nullptr;
}

void FriendEchoClient::send_fullstatus(int uid, int avatar, int level) {
    NET::BEGIN_WRITE(BaseEchoClient::kMarker, EchoRequest::FullStatus);
    NET::WRITE_LONG(uid);
    NET::WRITE_BYTE(avatar);
    NET::WRITE_BYTE(level);
    NET::END_WRITE();
    if (cl) cl->cl_send();
}

void FriendEchoClient::send_gamestatus(int uid, int rawip, int rawport) {
    NET::BEGIN_WRITE(BaseEchoClient::kMarker, EchoRequest::GameStatus);
    NET::WRITE_LONG(uid);
    NET::WRITE_LONG(key);
    NET::WRITE_LONG(rawip);
    // The port is held in network order: written low byte first, it goes out big-endian.
    NET::WRITE_SHORT(rawport);
    NET::END_WRITE();
    if (cl) cl->cl_send();
}

void FriendEchoClient::SendGameStatusInterval() {
    if (Main::gid < 1) return;
    // The timer moves only after a send, so with no account it stays put and the first signed-in
    // frame sends at once. A status sent at 12.0 makes the next due at 72.0.
    if (Time::time() < tgamestatus) return;
    send_gamestatus(Main::gid, 0, 0);
    tgamestatus = Time::time() + kStatusInterval;
}

void FriendEchoClient::OnRecvPacket() {
    NET::BEGIN_READ(cl->buffer, cl->len, kHeaderSize);
    switch (static_cast<EchoAnswer>(cl->buffer[1])) {
        case EchoAnswer::FullStatus:
            recv_fullstatus();
            break;
        case EchoAnswer::GameStatus:
            recv_gamestatus();
            break;
        default:
            break;
    }
}

void FriendEchoClient::recv_fullstatus() {
    NET::READ_BYTE();
    const int count = NET::READ_BYTE();
    // Checked after the reads and before the badge changes, so a packet cut short leaves the old
    // count showing.
    if (NET::READ_ERROR()) return;
    UIHomeFriends::SetNotifyCount(count);
}

void FriendEchoClient::recv_gamestatus() {
    NET::READ_BYTE();
    const int count = NET::READ_BYTE();
    // The value is not used, but reading it makes a packet without it fail the check below.
    NET::READ_LONG();
    if (NET::READ_ERROR()) return;
    UIHomeFriends::SetNotifyCount(count);
}

Routine FriendEchoClient::cSetNotifyCount(int count) {
    co_await WaitFrames(1);
    UIHomeFriends::SetNotifyCount(count);
}
