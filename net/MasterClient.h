// The one client of the master server (lobby and accounts): owns the TCP transport to it, checks the
// build right after connecting, logs in, asks for the profile once logged in, sends the keep-alive,
// honours the stop message and dispatches the master's messages by id. The connect driver (attempts,
// reconnects, mirrors) lives in the main menu (GUIMain). A scene component on the Core root; main
// thread only.
//
// The hosts are settings (host, or host:port; the port otherwise comes from "master.port"):
//   master.host          primary master host             master.host_voxel  the voxel kind's master
//   master.mirror1       mirror 1 (the services' host)   master.mirror2     mirror 2 (second region)
// All default to 127.0.0.1, the port to 30000.
//
// Log lines never carry the account key, a token or the login signature.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "net/BaseClient.h"

class MasterClient : public Component {
public:
    static constexpr uint8_t kMarker = 245;
    static constexpr int kPort = 30000;
    static constexpr float kCheckTimeout = 5.0f;
    static constexpr float kPingInterval = 30.0f;

    static constexpr const char* kHostSetting = "master.host";
    static constexpr const char* kVoxelHostSetting = "master.host_voxel";
    static constexpr const char* kMirror1Setting = "master.mirror1";
    static constexpr const char* kMirror2Setting = "master.mirror2";
    static constexpr const char* kPortSetting = "master.port";

    struct Endpoint {
        std::string host;
        int port = kPort;
    };
    // The endpoint a host setting names.
    static Endpoint ReadEndpoint(std::string_view hostSetting);

    static MasterClient* cs;

    std::unique_ptr<BaseClient> cl;  // replaced by a new one after a check time-out
    bool dc = false;                 // the master said stop: no further connects
    float tcheck = 0.0f;             // game time by which the check answer must come; 0: none awaited
    float sendtimer = 0.0f;          // game time of the next keep-alive
    float t = 0.0f;                  // game time of the last per-frame check

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The primary master host (the voxel kind's host in the voxel kind) and its port.
    void SetServerData(BaseClient& c);
    // A new transport with the same subscriptions, at the transport's default address.
    void Refresh();
    // Blocks for up to 2 s; nothing once the master said stop.
    void Connect();
    void AcceptConnect();
    void Disconnect();
    void UpdatePing();
    void UpdateConnectError();

    void OnRecvPacket();
    void OnConnect();
    void OnDisconnect();
    void OnError();

    void send_check(int build);
    void send_auth();
    void send_auth2();
    void send_authgoogle(std::string_view part1, std::string_view part2);
    void send_authapple(std::string_view part1, std::string_view part2, std::string_view userid);
    void send_ping();
    // A console command for the master server to authorise and run.
    void send_command(std::string_view text);
    // The requests a login answer leads to.
    void send_fullstats();
    void send_money();
    void send_items();
    void send_regions(int version);
    void send_devicecheck(int build, std::string_view model);

    void recv_auth();
    void recv_authgoogle();
    void recv_30();
    void recv_check();

private:
    void Subscribe(BaseClient& c);
    void Send();
    int m_onConnectToken = 0;
};
