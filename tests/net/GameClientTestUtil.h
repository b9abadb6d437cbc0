// Shared by the game client tests: a fixture with the game client on a persistent Core object, a
// scripted game server on 127.0.0.1, a frame builder for expected and scripted bytes, and a short
// round a scripted server plays.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "combat/GOC.h"
#include "core/Game.h"
#include "core/Main.h"
#include "engine/scene/SceneManager.h"
#include "hud/MatchScreens.h"
#include "inventory/GUIInv.h"
#include "match/Controll.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/GUIPlay.h"
#include "net/Client.h"
#include "net/DemoRec.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/HudNotices.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "world/Map.h"

namespace gctest {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// A frame with marker 245: header with its length, then the fields in order.
struct Frame {
    Bytes b;
    explicit Frame(int id) : b{245, static_cast<uint8_t>(id), 4, 0} {}
    Frame& B(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return Fix();
    }
    Frame& S(int v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
        return Fix();
    }
    Frame& L(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return Fix();
    }
    Frame& F(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return L(v);
    }
    Frame& V(float x, float y, float z) { return F(x).F(y).F(z); }
    Frame& Z(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return Fix();
    }
    Frame& Fix() {
        b[2] = static_cast<uint8_t>(b.size());
        b[3] = static_cast<uint8_t>(b.size() >> 8);
        return *this;
    }
};

// The menu, identity and recording state the client touches, back to start-up values in the middle
// of a case (between cases every static is reset anyway).
inline void ResetClientState() {
    GUIMain::clientauth = 0;
    GUIMain::show = false;
    GUIMain::showingame = false;
    GUIPlay::pStartServer.reset();
    GUIPlay::pPassword.reset();
    GUIPlay::sLog.clear();
    GUIPlay::inConnect = false;
    GUIPlay::iSelectMode = 0;
    GUIPlay::iSelectModeCount = 0;
    GUIPlay::srvlist.clear();
    GUIInv::invitemlist.clear();
    GUIInv::invbundlelist.clear();
    GUIInv::wp.fill(0);
    GUIInv::wpkey.clear();
    GUIOptions::d_stats = 0;
    GUITeam::show = false;
    HUDScore::show = false;
    GameEnd::started = 0;
    Controll::voxelplayer = false;
    Controll::localid = -1;
    Controll::gamemode = 0;
    DemoRec::active = false;
    DemoRec::record = false;
    DemoRec::play = false;
    DemoRec::plist.clear();
    Game::winteam = 0;
    Map::mapname.clear();
    Main::gid = 0;
    Main::playername.clear();
    Main::sign.clear();
    Main::avatar = 0;
    Main::prime = 0;
}

// The match state the handlers write (player table, HUD, inventory, camera, entities, catalogue), for
// a fresh start between the rows of one case.
void ResetMatchState();
// A catalogue item of the weapon class `subid`, with a bare (inactive) model.
void Item(int id, int subid);

// A short round in the map "vorndust": the join in slot 0, the local player "Me" (team 0) and "Foe"
// (team 1, sent with skin 4), both spawn, the foe is given the rifle and the local player the knife
// (skin 5), the foe selects it, walks, shoots and hits the local player (health 70), the local player
// kills the foe with a head hit, the stats, the balance of 1200, the score 1:0, the round end banner
// and the game end won by team 0.
constexpr int kRoundRifle = 40;
constexpr int kRoundKnife = 41;
void AddRoundItems();
std::vector<Frame> ShortRound();

class GameClientFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The join replies name the map "dust"; an unknown map would send the client back to the menu.
        engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_dust"});
        // No transport ping unless a test asks for it: its clock stands still.
        BaseClient::SetRealTimeSource([] { return 0.0f; });
        GameObject* core = GameObject::Create("Core");
        Object::DontDestroyOnLoad(core);
        client = core->AddComponent<Client>();
        core->AddComponent<GOC>();  // debris and banners go through the timed list
        ASSERT_EQ(Client::cs, client);
        ASSERT_TRUE(testsupport::MakeHud());
    }

    // Connects the client to the peer and takes the connection on the peer's side.
    void ConnectTo(testsupport::ScriptedTcpPeer& peer) {
        client->Set("127.0.0.1", peer.Port());
        client->Connect();
        ASSERT_TRUE(client->isConnected());
        ASSERT_TRUE(peer.Accept());
    }

    // Frames of no game time until pred holds or ms pass.
    bool StepUntil(const std::function<bool()>& pred, int ms = 2000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            if (Clock::now() >= deadline) return false;
            Step(1, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Ids of the frames the peer receives within ms.
    std::vector<int> ReceiveIds(testsupport::ScriptedTcpPeer& peer, int ms = 100) {
        std::vector<int> ids;
        while (auto f = peer.ReceiveFrame(ms)) ids.push_back((*f)[1]);
        return ids;
    }

    Client* client = nullptr;
};

}  // namespace gctest
