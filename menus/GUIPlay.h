// The play menu. So far the regions versions that the master login compares, the pending
// user-hosted start and join password that the game client sends on its next connect, the
// connection log, the server list and quick join with its server-full retries, the region list, the
// game modes the master adds and the player counts per mode.
#pragma once

#include <map>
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
    // The server list holds at most this many rows; a master sending more is not followed further.
    static constexpr size_t kMaxServers = 2048;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIPlay* cs;
    static bool debug;  // developer output
    int client_regions_version = -1;
    int server_regions_version = -1;

    struct GameMode {
        std::string codename;
        int id = 0;
        int position = 0;
    };
    std::vector<std::string> regions;
    int region = 0;  // the chosen region: an index into `regions`
    std::vector<GameMode> gamemodes;

    static std::optional<GameClass::PacketStartServer> pStartServer;
    static std::optional<GameClass::PacketPassword> pPassword;
    static std::string sLog;
    static bool inConnect;
    static bool show;             // the play screen is shown
    static int iSelectMode;       // the mode of the last quick join (plus 100 in the voxel world)
    static int iSelectModeCount;  // server-full retries made for it
    static std::vector<GameClass::ServerData> srvlist;
    static std::map<int, int> modeplayers;  // players per game mode over the list
    static int allplayers;

    void Awake() override;
    void OnDestroy() override;

    // Appends a line break and the line to the connection log, keeping its last kLogLines lines.
    static void AddLog(std::string_view line);
    // Shows or hides the play screen; either way a running connection attempt is forgotten.
    static void SetActive(bool val);
    // Starts a quick join of a game mode chosen by the user: the retry count starts at 0.
    static void SelectMode(GameObject* button, int mode);
    // Joins a server of iSelectMode from the list; a retry after a full server calls it again, so
    // that it asks for the same mode and keeps the count. Nothing when no listed server has room.
    static void JoinSelectedMode();
    // Sets the player count of the list row of that server; no row changes nothing.
    static void UpdateServer(std::string_view address, int port, int players);

    // Stores the regions version (also in the preferences) and the region names, split at '|'.
    void SetRegions(int version, std::string_view names);
    // Appends a game mode unless one with that id is listed.
    void AddGameMode(std::string_view codename, int id, int position);
    // Recounts the players per mode and in total, and sorts the list, most players first.
    static void UpdatePlayInfo();
    // Adds an entry to the user-hosted server browser for each listed server without one.
    static void UpdateServerPanel();
};
