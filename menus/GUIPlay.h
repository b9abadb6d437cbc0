// The play menu. So far the regions versions that the master login compares, the pending
// user-hosted start and join password that the game client sends on its next connect, the
// connection log, the server list and quick join with its server-full retries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "core/ServerData.h"

class GUIPlay : public Component {
public:
    // The connection log keeps this many of its last lines.
    static constexpr int kLogLines = 32;

    static GUIPlay* cs;
    static bool debug;  // developer output
    int client_regions_version = -1;
    int server_regions_version = -1;

    static std::optional<GameClass::PacketStartServer> pStartServer;
    static std::optional<GameClass::PacketPassword> pPassword;
    static std::string sLog;
    static bool inConnect;
    static int iSelectMode;       // the mode of the last quick join (plus 100 in the voxel world)
    static int iSelectModeCount;  // server-full retries made for it
    static std::vector<GameClass::ServerData> srvlist;

    void Awake() override;
    void OnDestroy() override;

    // Appends a line break and the line to the connection log, keeping its last kLogLines lines.
    static void AddLog(std::string_view line);
    // Starts a quick join of a game mode chosen by the user: the retry count starts at 0.
    static void SelectMode(GameObject* button, int mode);
    // Joins a server of iSelectMode from the list; a retry after a full server calls it again, so
    // that it asks for the same mode and keeps the count. Nothing when no listed server has room.
    static void JoinSelectedMode();
    // Sets the player count of the list row of that server; no row changes nothing.
    static void UpdateServer(std::string_view address, int port, int players);
};
