// The game connection against a scripted game server on 127.0.0.1: the join sequence, the join reply
// and its map-name check, the keep-alive while joined, the pacing of avatar messages, the server-full
// retries, the connect failure, the ways the connection ends, the recorder seeing every frame, and a
// hostile server flooding the client.

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>

#include "engine/scene/SceneManager.h"
#include "net/MessageIds.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/support/RefusingPort.h"

using gctest::Bytes;
using gctest::Frame;
using testsupport::RefusingPort;
using testsupport::ScriptedTcpPeer;

namespace {

Bytes JoinReply(int result, int slot, int mode, std::string_view map) {
    return Frame(0).B(result).B(slot).B(mode).Z(map).b;
}

int Count(const std::vector<int>& ids, int id) {
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

class GameClient : public gctest::GameClientFixture {
protected:
    bool Logged(std::string_view text) const { return EngineFixture::Logged(std::string(text)); }

    // Connects, sends a join reply and waits until the client took it.
    void Join(ScriptedTcpPeer& peer, std::string_view map = "dust") {
        ConnectTo(peer);
        Step(1, 0.0f);  // the keep-alive timer starts before the join is accepted
        ASSERT_TRUE(peer.Send(JoinReply(0, 3, 2, map)));
        ASSERT_TRUE(StepUntil([] { return GUIMain::clientauth == 1; }));
    }
};

TEST_F(GameClient, JoinSendsStartPasswordAndJoinInOrderAndClearsThePendingRecords) {
    Main::gid = 4242;
    Main::playername = "Anna";
    Main::sign = "s1g";
    Main::avatar = 2;
    GameClass::PacketStartServer start;
    start.gamemode0 = 1;
    start.mapname0 = "a";
    start.gamemode1 = 2;
    start.mapname1 = "b";
    start.gamemode2 = 3;
    start.mapname2 = "c";
    start.gamemode3 = 4;
    start.mapname3 = "d";
    start.password = "pw";
    start.sign = "sg";
    GUIPlay::pStartServer = start;
    GUIPlay::pPassword = GameClass::PacketPassword{"0123abcd"};
    GUIMain::clientauth = 1;  // left over from the last match

    ScriptedTcpPeer peer;
    ConnectTo(peer);
    EXPECT_EQ(GUIMain::clientauth, 0);
    EXPECT_FALSE(GUIPlay::pStartServer);
    EXPECT_FALSE(GUIPlay::pPassword);

    EXPECT_EQ(peer.ReceiveFrame(),
              Frame(60).L(4242).B(1).Z("a").B(2).Z("b").B(3).Z("c").B(4).Z("d").Z("pw").Z("sg").b);
    EXPECT_EQ(peer.ReceiveFrame(), Frame(61).Z("0123abcd").b);
    EXPECT_EQ(peer.ReceiveFrame(), Frame(0).L(0).L(4242).Z("Anna").Z("s1g").B(2).b);
    EXPECT_FALSE(peer.ReceiveFrame(100));

    // Without pending records the join alone goes out, on a new connection.
    ScriptedTcpPeer second;
    ConnectTo(second);
    EXPECT_EQ(ReceiveIds(second), std::vector<int>{0});
    EXPECT_TRUE(peer.WaitClosed());
}

TEST_F(GameClient, JoinReplyTakesSlotModeAndOnlyAMapSceneOfTheBuild) {
    engine::SceneManager::SetBuildList({"scenes/start", "scenes/null", "scenes/map_dust"});
    struct Case {
        bool voxel;
        std::string map;
        std::string loaded;  // Map::mapname afterwards; empty: refused
    } cases[] = {
        {false, "dust", "dust"},
        {false, "DUST", ""},  // exact names only
        {false, "dus", ""},   // no part of a name
        {false, "dust2", ""},
        {false, "start", ""},     // the start scene is no map
        {false, "../start", ""},  // no paths
        {false, "scenes/map_dust", ""},
        {false, "", ""},
        {true, "dust", "null"},  // the voxel world is streamed: always the empty scene
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        Controll::voxelplayer = c.voxel;
        Map::mapname.clear();
        GUIMain::clientauth = 0;
        ScriptedTcpPeer peer;
        Join(peer, c.map);
        // A refused map goes back to the menu, and leaving clears the slot and the mode again.
        EXPECT_EQ(Controll::localid, c.loaded.empty() ? -1 : 3);
        EXPECT_EQ(Controll::gamemode, c.loaded.empty() ? -1 : 2);
        EXPECT_TRUE(Logged("game: joined in slot 3, mode 2"));
        EXPECT_EQ(Map::mapname, c.loaded);
        client->DisconnectNoEvent();
    }
}

TEST_F(GameClient, RefusedJoinChangesNothingAndSendsNoKeepAlive) {
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    EXPECT_EQ(ReceiveIds(peer), std::vector<int>{0});
    ASSERT_TRUE(peer.Send(JoinReply(1, 3, 2, "dust")));
    StepUntil([] { return false; }, 100);
    EXPECT_EQ(Controll::localid, -1);
    EXPECT_EQ(Controll::gamemode, -1);
    EXPECT_EQ(Map::mapname, "");
    EXPECT_EQ(GUIMain::clientauth, 0);
    StepSeconds(12.0f, 0.25f);
    EXPECT_EQ(ReceiveIds(peer), std::vector<int>{});
}

TEST_F(GameClient, KeepAliveEveryFiveSecondsOnlyWhileJoined) {
    ScriptedTcpPeer peer;
    Join(peer);
    EXPECT_EQ(ReceiveIds(peer), std::vector<int>{0});
    StepSeconds(11.0f, 0.25f);
    auto ids = ReceiveIds(peer);
    EXPECT_EQ(Count(ids, 40), 2) << "11 s of a joined connection";
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(Frame(40).b.size(), 4u);

    // After the connection closed the keep-alive costs nothing and fails nothing.
    client->DisconnectNoEvent();
    StepSeconds(11.0f, 0.25f);
    EXPECT_FALSE(GUIMain::show);
}

TEST_F(GameClient, AvatarMessagesArePacedToOnePerFrameAndEveryFrameIsRecorded) {
    DemoRec::active = true;
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    ASSERT_TRUE(DemoRec::record);
    const int ids[] = {1, 2, 1, 101, 1, 2, 7, 1};
    Bytes burst;
    for (int id : ids) {
        auto f = Frame(id).B(9).b;
        burst.insert(burst.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(peer.Send(burst));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the whole burst is queued

    std::vector<size_t> perFrame;
    for (int i = 0; i < 5; ++i) {
        const size_t before = DemoRec::plist.size();
        Step(1, 0.0f);
        perFrame.push_back(DemoRec::plist.size() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<size_t>{2, 4, 1, 1, 0}));
    ASSERT_EQ(DemoRec::plist.size(), std::size(ids));
    for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(DemoRec::plist[i].packetid, ids[i]);
}

TEST_F(GameClient, ServerFullRetriesTheSameModeAtMostSixTimes) {
    ScriptedTcpPeer peer;
    // Room left even after each full answer marks the row as holding 10 players.
    GUIPlay::srvlist.emplace_back("127.0.0.1", peer.Port(), 3, 0, 0, 16);
    GUIPlay::srvlist.emplace_back("127.0.0.1", 1, 4, 0, 0, 16);  // another mode: never picked
    GUIPlay::SelectMode(nullptr, 3);
    int joins = 0;
    while (peer.Accept(500)) {
        ASSERT_EQ(ReceiveIds(peer, 500), std::vector<int>{0});
        ++joins;
        ASSERT_LE(joins, 10);
        EXPECT_EQ(GUIPlay::iSelectModeCount, joins - 1);
        const int before = GUIPlay::iSelectModeCount;
        ASSERT_TRUE(peer.Send(Frame(16).B(0).b));
        ASSERT_TRUE(StepUntil([&] { return GUIPlay::iSelectModeCount != before || !client->isConnected(); }));
    }
    EXPECT_EQ(joins, 7) << "the first join and six retries";
    EXPECT_EQ(GUIPlay::iSelectMode, 3);
    EXPECT_FALSE(GUIPlay::inConnect);
    EXPECT_EQ(GUIPlay::srvlist[0].players, 10);
    EXPECT_NE(GUIPlay::sLog.find("\nERROR: SERVER IS FULL (please try again)"), std::string::npos);

    // A fresh choice starts counting again.
    GUIPlay::SelectMode(nullptr, 3);
    EXPECT_EQ(GUIPlay::iSelectModeCount, 0);
    EXPECT_TRUE(peer.Accept(500));
}

TEST_F(GameClient, ServerFullOnADirectJoinShowsANotice) {
    ScriptedTcpPeer peer;
    client->SetNoReconnect();
    ConnectTo(peer);
    ASSERT_TRUE(peer.Send(Frame(16).B(0).b));
    ASSERT_TRUE(StepUntil([this] { return !client->noreconnect; }));
    EXPECT_TRUE(Logged("notification 255 (0): SERVER IS FULL"));
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(GUIPlay::iSelectModeCount, 0);
}

TEST_F(GameClient, ConnectFailureTexts) {
    RefusingPort refusing;
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        log.clear();
        GUIPlay::sLog.clear();
        GUIPlay::inConnect = true;
        GUIPlay::srvlist.assign(1, GameClass::ServerData("127.0.0.1", refusing.Port(), 0, 0, 2, 10));
        if (direct) client->SetNoReconnect();
        client->Set("127.0.0.1", refusing.Port());
        client->Connect();
        EXPECT_FALSE(client->isConnected());
        EXPECT_TRUE(Logged("menu error: NOT CONNECTED"));
        EXPECT_EQ(GUIPlay::sLog, "\nОШИБКА: НЕУДАЛОСЬ ПОДКЛЮЧИТЬСЯ (попробуйте снова)");
        EXPECT_FALSE(GUIPlay::inConnect);
        EXPECT_EQ(GUIPlay::srvlist[0].players, 10);
        EXPECT_EQ(Logged("notification 255 (0): ERROR CONNECTING TO SERVER"), direct);
        EXPECT_FALSE(client->noreconnect);
    }
}

TEST_F(GameClient, ConnectionLogKeepsItsLastLines) {
    for (int i = 0; i < 1000; ++i) GUIPlay::AddLog("line " + std::to_string(i));
    EXPECT_EQ(std::count(GUIPlay::sLog.begin(), GUIPlay::sLog.end(), '\n'), GUIPlay::kLogLines);
    EXPECT_EQ(GUIPlay::sLog.rfind("\nline 999"), GUIPlay::sLog.size() - 9);
    EXPECT_EQ(GUIPlay::sLog.find("\nline " + std::to_string(1000 - GUIPlay::kLogLines) + "\n"), 0u);
}

TEST_F(GameClient, SendFailureReturnsToTheMenuUnlessTheGameEnded) {
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended);
        log.clear();
        GUIMain::show = false;
        ScriptedTcpPeer peer;
        Join(peer);
        if (ended) {
            GUIMain::showingame = true;
            ASSERT_TRUE(peer.Send(Frame(17).B(1).b));
            ASSERT_TRUE(StepUntil([] { return GameEnd::started > 0; }));
            EXPECT_EQ(Game::winteam, 1);
            EXPECT_FALSE(GUIMain::showingame);
            EXPECT_FALSE(HUDScore::show);
        }
        peer.Reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < 50 && client->isConnected(); ++i) {
            client->send_spawn();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(client->isConnected());
        EXPECT_EQ(Logged("notification 255 (0, cached): Connection error #250"), !ended);
        EXPECT_EQ(GUIMain::show, !ended) << "back to the main menu";
        GameEnd::started = 0;
    }
}

TEST_F(GameClient, AServerThatClosesMidMatchIsALostConnectionUnlessTheGameEnded) {
    struct Case {
        const char* name;
        bool ended;   // message 17 came first
        bool refuse;  // a stream the transport refuses instead of an orderly close
    };
    const Case cases[] = {{"close mid-match", false, false},
                          {"refused stream mid-match", false, true},
                          {"close after the game end", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        GUIMain::show = false;
        DemoRec::active = true;
        std::filesystem::remove_all(DemoRec::DemoFolder());
        ScriptedTcpPeer peer;
        Join(peer);
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(peer.Send(Frame(200 + i).B(i).b));
        // Frames still queued when the stream ends are never handed over: let these arrive first.
        ASSERT_TRUE(StepUntil([] { return DemoRec::plist.size() >= 11; }));
        if (c.ended) {
            ASSERT_TRUE(peer.Send(Frame(17).B(1).b));
            ASSERT_TRUE(StepUntil([] { return GameEnd::started > 0; }));
        }
        if (c.refuse)
            ASSERT_TRUE(peer.Send(Bytes{245, 9, 0, 0}));  // a frame length of 0
        else
            peer.EndStream();  // an orderly end: a close with unread bytes would be a reset
        ASSERT_TRUE(StepUntil([this] { return !client->isConnected() && !DemoRec::record; }));
        Step(5, 0.0f);
        EXPECT_EQ(Logged("notification 255 (0, cached): Connection error #250"), !c.ended);
        EXPECT_EQ(GUIMain::show, !c.ended) << "back to the main menu";
        std::error_code ec;
        const auto demos = std::distance(std::filesystem::directory_iterator(DemoRec::DemoFolder(), ec),
                                         std::filesystem::directory_iterator());
        EXPECT_EQ(demos, 1) << "the running recording is saved";
        EXPECT_FALSE(peer.Accept(300)) << "no new connection follows";
        GameEnd::started = 0;
    }
}

TEST_F(GameClient, DropWithAMessageReturnsToTheMenuWithItsText) {
    ScriptedTcpPeer peer;
    Join(peer);
    GUIMain::showingame = true;
    ASSERT_TRUE(peer.Send(Frame(56).Z("KICKED BY ADMIN").b));
    ASSERT_TRUE(StepUntil([] { return GUIMain::show; }));
    EXPECT_TRUE(Logged("notification 255 (0, cached): KICKED BY ADMIN"));
    EXPECT_FALSE(GUIMain::showingame);
    EXPECT_FALSE(client->isConnected()) << "the match clean-up closes the game connection";
    EXPECT_TRUE(peer.WaitClosed());
}

TEST_F(GameClient, ShortFramesReadZeros) {
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    // A join reply of the header alone: result 0, slot 0, mode 0, no map.
    ASSERT_TRUE(peer.Send(Frame(0).b));
    ASSERT_TRUE(StepUntil([] { return GUIMain::clientauth == 1; }));
    EXPECT_TRUE(Logged("game: joined in slot 0, mode 0, map ''"));
    // No map is no map of the build: back to the menu.
    EXPECT_TRUE(GUIMain::show);
    EXPECT_EQ(Map::mapname, "");
}

TEST_F(GameClient, PingRepliesAreRecordedAndIgnored) {
    float now = 10.0f;
    BaseClient::SetRealTimeSource([&now] { return now; });
    DemoRec::active = true;
    GUIOptions::d_stats = 1;
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    EXPECT_EQ(ReceiveIds(peer), std::vector<int>{0});
    Step(1, 0.0f);
    auto ping = peer.ReceiveFrame();
    ASSERT_TRUE(ping);
    ASSERT_EQ((*ping)[1], 101);
    ASSERT_TRUE(peer.Send(*ping));  // echoed back
    ASSERT_TRUE(StepUntil([] { return !DemoRec::plist.empty(); }));
    EXPECT_EQ(DemoRec::plist[0].packetid, 101);
    EXPECT_EQ(client->cl->GetPingTime(), 0);
    EXPECT_TRUE(client->isConnected());
}

TEST_F(GameClient, HostileServerFloodLeavesTheClientRunning) {
    engine::SceneManager::SetBuildList({"scenes/start", "scenes/map_dust"});
    DemoRec::active = true;
    ScriptedTcpPeer peer;
    ConnectTo(peer);
    std::mt19937 rng(1234);
    Bytes flood;
    for (int i = 0; i < 10000; ++i) {
        int id = static_cast<int>(rng() % 256);
        // These end the connection on purpose; the flood is to go on behind them.
        const auto kind = static_cast<GameToClient>(id);
        if (kind == GameToClient::Drop || kind == GameToClient::DropMsg) id = 255;
        Frame f(id);
        const int n = static_cast<int>(rng() % 300);
        for (int k = 0; k < n; ++k) f.B(static_cast<int>(rng()));
        if (rng() % 50 == 0) f.b[0] = static_cast<uint8_t>(rng());  // a foreign marker
        flood.insert(flood.end(), f.b.begin(), f.b.end());
    }
    auto last = JoinReply(0, 9, 42, "dust");
    flood.insert(flood.end(), last.begin(), last.end());
    peer.RunAsync([flood](ScriptedTcpPeer& p) { p.Send(flood); });
    // The deadline only guards against a hang: the sanitizer build alone takes some 15 s here, and a
    // loaded machine more.
    EXPECT_TRUE(StepUntil(
        [] { return Controll::gamemode == 42 && Controll::localid == 9 && Map::mapname == "dust"; }, 120000));
    peer.Join();
    EXPECT_TRUE(client->isConnected());
    EXPECT_GT(DemoRec::plist.size(), 9000u);
    client->send_spawn();
    bool spawnSeen = false;
    while (auto f = peer.ReceiveFrame(200))
        spawnSeen = spawnSeen || static_cast<GameToServer>((*f)[1]) == GameToServer::Spawn;
    EXPECT_TRUE(spawnSeen);
}

}  // namespace
