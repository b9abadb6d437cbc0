// The client of the friends service (TCP): logs in with the signed-in identity, keeps the connection
// alive, sends each of the player's actions on the friends screen as one message, and hands the
// service's rows to the friends screen and its chat to the chat store. The service decides what
// the lists hold and when it sends them; the client only forwards. A component the friends screen
// adds to the Core root each time it opens and destroys when it closes; `cs` is the newest one.
// It connects on its first frame, blocking for up to 2 s, and never retries. Main thread only.
//
// The endpoint is the services host (ServiceHost) on port 30003, 1000 higher in the jx edition.
// While the master connection is on the second-region mirror, a new client also points the master's
// transport at that mirror.
// Log lines never carry the login signature.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "net/BaseClient.h"

class FriendClient : public Component {
public:
    static constexpr uint8_t kMarker = 245;
    static constexpr int kPort = 30003;
    static constexpr int kJxPortOffset = 1000;
    static constexpr float kPingInterval = 60.0f;
    static constexpr size_t kMaxChatUnits = 128;  // UTF-16 code units of one chat line
    static constexpr const char* kConnectError = "SERVER CONNECTION ERROR\n(PLEASE TRY LATER)";

    static FriendClient* cs;

    std::unique_ptr<BaseClient> cl;
    bool offline = false;
    bool authed = false;     // the service answered the login: the keep-alive runs
    float sendtimer = 0.0f;  // game time of the next keep-alive check; 0: not yet scheduled

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void Connect();
    void AcceptConnect();
    void Disconnect();
    void DisconnectNoEvent();
    void Set(const std::string& ip, int port);
    void SetOffline() { offline = true; }
    bool isOffline() const { return offline; }
    bool isConnected() const { return cl && cl->Active; }
    void UpdatePing();

    void OnRecvPacket();
    void OnConnect() {}
    void OnDisconnect() {}
    void OnError() {}

    void send_auth();
    void send_ping();
    void send_find(int uid);
    void send_chatmsg(int uid, std::string_view text);
    void send_friendrequest(int uid);
    void send_acceptfriend(int uid);
    void send_declinefriend(int uid);
    void send_deletefriend(int uid);
    void send_blockfriend(int uid);
    void send_unblockfriend(int uid);
    void send_chatbegin(int uid);
    void send_declinefriendout(int uid);
    void send_friendlist();
    void send_requestlist();
    void send_banlist();

    // The longest start of a UTF-8 text that is at most `units` UTF-16 code units long and ends on
    // a whole code point (a character outside the basic plane counts two and is never halved).
    static std::string_view CutUtf16(std::string_view text, size_t units);

private:
    void send_uid(uint8_t id, int uid);

    void recv_auth();
    void recv_friend();
    void recv_request();
    void recv_find();
    void recv_ban();
    void recv_chat();
    void recv_cleartab();
    void recv_notification();
};
