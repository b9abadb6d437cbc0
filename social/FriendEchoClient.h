// The presence client (UDP): tells the friends service's presence side who the player is and which
// game server the player is on, so that friends see the player online or in a game and can join.
// Every status is answered with a count the service keeps for the player, shown as a badge on the
// home screen's friends button. A component added to the Core root at the first login with an
// account and kept for the rest of the run; `cs` is it. Main thread only.
//
// The endpoint is the services host (ServiceHost, an IPv4 address) on port 30003. Every game status
// carries the key the presence service shares with its clients, the setting
// "services.presence_key" (a whole number, default 0); it is never written to a log.
#pragma once

#include <cstdint>
#include <memory>

#include "core/EngineNames.h"
#include "net/BaseEchoClient.h"

class FriendEchoClient : public Component {
public:
    static constexpr int kPort = 30003;
    static constexpr float kStatusInterval = 60.0f;
    static constexpr const char* kKeySetting = "services.presence_key";
    static constexpr int kDefaultKey = 0;

    static FriendEchoClient* cs;

    std::unique_ptr<BaseEchoClient> cl;
    int key = kDefaultKey;
    float tgamestatus = 0.0f;  // game time of the next periodic status: the first goes at once

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Who the player is: account, avatar and level.
    void send_fullstatus(int uid, int avatar, int level);
    // The game server the player is on, as the game client's transport holds it (address and port
    // 0: in no game).
    void send_gamestatus(int uid, int rawip, int rawport);
    // The periodic status, in no game, once a minute while an account is signed in.
    void SendGameStatusInterval();
    void OnRecvPacket();
    // The badge set one frame later.
    Routine cSetNotifyCount(int count);

    // The key setting read as a whole number; a value of another form gives the default, and the
    // log line says so without the value.
    static int ReadKey();

private:
    void recv_fullstatus();
    void recv_gamestatus();
};
