// One row of a server list, and the two pending requests of a user-hosted server (its start and
// its join password), which the game client sends on its next connect.
#pragma once

#include <string>

#include "core/EngineNames.h"

namespace GameClass {

class ServerData {
public:
    // Game servers listen from this port up; a row's index is its offset from it.
    static constexpr int kBasePort = 30000;

    // An official server: region 0, server mode 0, no password, host "OFFICIAL", map "MAP",
    // listed, open to all, no owner.
    ServerData(std::string ip, int port, int gamemode, int status, int players, int maxplayers);
    // `full` is accepted and not stored.
    ServerData(std::string ip, int port, int gamemode, int status, int players, int maxplayers, int region,
               int servermode, int password, std::string hostname, std::string mapname, int visible,
               int primeonly, int ownergid, int full);

    int idx = 0;
    std::string ip;
    int port = 0;
    int full = 0;
    int gamemode = 0, status = 0, players = 0, maxplayers = 0;
    std::string formatplayers;  // players + " / " + maxplayers
    int region = 0, servermode = 0, password = 0;
    std::string hostname, mapname;
    int visible = 0, primeonly = 0, ownergid = 0;
    Ref<GameObject> goUI;
};

class PacketStartServer {
public:
    int gamemode0 = 0;
    std::string mapname0;
    int gamemode1 = 0;
    std::string mapname1;
    int gamemode2 = 0;
    std::string mapname2;
    int gamemode3 = 0;
    std::string mapname3;
    std::string password;
    std::string sign;
};

class PacketPassword {
public:
    std::string md5;  // the password's MD5
};

}  // namespace GameClass
