#include "menus/GUIPlay.h"

#include <algorithm>

#include "match/Controll.h"
#include "net/Client.h"

GUIPlay* GUIPlay::cs = nullptr;
bool GUIPlay::debug = false;
std::optional<GameClass::PacketStartServer> GUIPlay::pStartServer;
std::optional<GameClass::PacketPassword> GUIPlay::pPassword;
std::string GUIPlay::sLog;
bool GUIPlay::inConnect = false;
int GUIPlay::iSelectMode = 0;
int GUIPlay::iSelectModeCount = 0;
std::vector<GameClass::ServerData> GUIPlay::srvlist;

static engine::ComponentType<GUIPlay> kGUIPlayType("GUIPlay");

void GUIPlay::Awake() {
    cs = this;
}

void GUIPlay::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void GUIPlay::AddLog(std::string_view line) {
    sLog += '\n';
    sLog += line;
    // Keep the last kLogLines lines: drop from the front up to the line break that starts them.
    int breaks = 0;
    for (size_t i = sLog.size(); i-- > 0;) {
        if (sLog[i] != '\n') continue;
        if (++breaks == kLogLines) {
            sLog.erase(0, i);
            return;
        }
    }
}

void GUIPlay::SelectMode(GameObject*, int mode) {
    iSelectModeCount = 0;
    iSelectMode = mode + (Controll::voxelplayer ? 100 : 0);
    JoinSelectedMode();
}

void GUIPlay::JoinSelectedMode() {
    if (Client::cs) Client::cs->DisconnectNoEvent();
    inConnect = true;
    // First a server with more than four players, then one with any player, then any; each with room.
    const GameClass::ServerData* pick = nullptr;
    for (int tier = 0; tier < 3 && !pick; ++tier) {
        for (const auto& s : srvlist) {
            if (s.gamemode != iSelectMode || s.players >= s.maxplayers) continue;
            if ((tier == 0 && s.players > 4) || (tier == 1 && s.players > 0) || tier == 2) {
                pick = &s;
                break;
            }
        }
    }
    if (!pick || !Client::cs) {
        inConnect = false;
        return;
    }
    const std::string ip = pick->ip;
    const int port = pick->port;
    Client::cs->Set(ip, port);
    Client::cs->Connect();
}

void GUIPlay::UpdateServer(std::string_view address, int port, int players) {
    auto it = std::find_if(srvlist.begin(), srvlist.end(),
                           [&](const auto& s) { return s.ip == address && s.port == port; });
    if (it == srvlist.end()) return;
    it->players = players;
    it->formatplayers = std::to_string(players) + " / " + std::to_string(it->maxplayers);
}
