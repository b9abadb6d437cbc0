#include "menus/GUIPlay.h"

#include <algorithm>

#include "core/Main.h"
#include "engine/ui/Image.h"
#include "match/Controll.h"
#include "menus/GUIMain.h"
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
std::map<int, int> GUIPlay::modeplayers;
int GUIPlay::allplayers = 0;
bool GUIPlay::show = false;

void GUIPlay::ResetStatic() {
    cs = nullptr;
    debug = false;
    pStartServer.reset();
    pPassword.reset();
    sLog.clear();
    inConnect = false;
    iSelectMode = 0;
    iSelectModeCount = 0;
    srvlist.clear();
    modeplayers.clear();
    allplayers = 0;
    show = false;
}

void GUIPlay::SetActive(bool val) {
    show = val;
    inConnect = false;
    sLog.clear();
    if (GameObject* image = GameObject::Find("CanvasMenu/Image", true))
        if (auto* img = image->GetComponent<engine::Image>()) img->fillAmount = 1.0f;
    if (GameObject* root = GameObject::Find("CanvasMenu/Play", true)) root->SetActive(val);
    if (Main::goEventSystem) Main::goEventSystem->SetActive(val);
    if (val && Main::OptimizedInventory) GUIMain::HideBackgroundScene();
}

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

void GUIPlay::SetRegions(int version, std::string_view names) {
    client_regions_version = version;
    server_regions_version = version;
    Prefs::SetInt("client_regions_version", version);
    regions.clear();
    for (size_t start = 0;;) {
        const size_t bar = names.find('|', start);
        regions.emplace_back(names.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (region < 0 || region >= static_cast<int>(regions.size())) region = 0;
}

void GUIPlay::AddGameMode(std::string_view codename, int id, int position) {
    for (const auto& m : gamemodes)
        if (m.id == id) return;
    gamemodes.push_back({std::string(codename), id, position});
}

void GUIPlay::UpdatePlayInfo() {
    modeplayers.clear();
    allplayers = 0;
    for (const auto& s : srvlist) {
        modeplayers[s.gamemode] += s.players;
        allplayers += s.players;
    }
    std::stable_sort(srvlist.begin(), srvlist.end(),
                     [](const auto& a, const auto& b) { return a.players > b.players; });
}

// The browser and its entries come with the user-hosted server screen; until then nothing is open.
void GUIPlay::UpdateServerPanel() {}
