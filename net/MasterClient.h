// The one client of the master server (lobby and accounts): owns the TCP transport to it, checks the
// build right after connecting, logs in, asks for the profile once logged in, sends the keep-alive,
// honours the stop message and dispatches the master's messages by id. Each answer is read and
// checked here and its values handed to the floors above through MasterHooks; the connect driver
// (attempts, reconnects, mirrors) lives in the main menu and is reached the same way. A scene
// component on the Core root; main thread only.
//
// The hosts are settings (host, or host:port; the port otherwise comes from "master.port"):
//   master.host          primary master host             master.host_voxel  the voxel kind's master
//   master.mirror1       mirror 1 (the services' host)   master.mirror2     mirror 2 (second region)
// All default to 127.0.0.1, the port to 30000.
//
// Log lines never carry the account key, a token or the login signature.
#pragma once

#include <memory>
#include <span>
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
    // The requests of the menus, the inventory, the shop and the rewards.
    void send_name(std::string_view name);
    void send_wp();
    void send_buywp(int item, int level);
    void send_softbonus();
    void send_hardtosoft(int amount);
    void send_shopitem(int category, int item);
    void send_gamemodestats(int mode);
    void send_caseopen(int uid);
    void send_caseopenemu(int caseid);
    void send_createserver(int region);
    void send_itemsreward(int eventid, std::string_view key);
    // One inventory uid per item given; as many as fit in one frame.
    void send_craft(std::span<const int> uids);
    void send_buywpgear(int item, int level);
    void send_listv3(int build, int f, int s, int region, bool primeonly);
    // 0 account status, 1 delete the account, 2 undo the deletion.
    void send_42(int request);
    // 1 from the home screen, 0 from the shop's money tab.
    void send_openpurchase(int where);

    void recv_auth();
    void recv_authgoogle();
    void recv_30();
    void recv_check();
    // The other answers (MasterRecv.cpp); each reads the frame from byte 4.
    void recv_list();
    void recv_name();
    void recv_stats();
    void recv_money();
    void recv_notification();
    void recv_wp();
    void recv_buywp();
    void recv_items();
    void recv_shopitem();
    void recv_caseopen();
    void recv_listv2();
    void recv_createserver();
    void recv_dropmsg();
    void recv_online();
    void recv_statsgamemodes();
    void recv_craft();
    void recv_devicecheck();
    void recv_regions();
    void recv_event();
    void recv_gear();
    void recv_listv3();
    void recv_42();
    void recv_43();
    void recv_openpurchase();
    void recv_acmd();

private:
    void Subscribe(BaseClient& c);
    void Send();
    int m_onConnectToken = 0;
};
