// The play screen on the start scene against a scripted master and game server on 127.0.0.1: the
// screen asks for the list when shown, shows the modes, counts and regions, sends the prime-only
// requests, and a tap on a tile joins a classic match or a voxel match; the user-hosted page joins
// with a password and starts a server; the offline page plays the training ground offline.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DataUtil.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/Settings.h"
#include "engine/net/Gzip.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/Controll.h"
#include "menus/GUIMain.h"
#include "menus/GUIPlay.h"
#include "menus/GUIPlayPages.h"
#include "net/Client.h"
#include "net/MasterClient.h"
#include "net/NET.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "tests/support/TempDir.h"
#include "world/Map.h"
#include "world/VoxelMap.h"

using gctest::Frame;
using testsupport::ScriptedTcpPeer;

namespace {

using Bytes = std::vector<uint8_t>;

// One row of a list reply in its long form.
struct Row {
    // Tests fill a row by position, so this order is the order of the braces: port, mode, players,
    // limit, server mode, password flag, then host and map. Server mode 1 marks a user-hosted row
    // and 0 an official one.
    int port, mode, players, maxplayers, servermode, password;
    const char* host;
    const char* map;
};

class PlayJoin : public testsupport::EngineFixture {
protected:
    // The resource root is set through a static call and outlives the test, while the temporary
    // copy belongs to the test body. The real path is therefore put back here, and an empty path
    // means that the test did not change the root.
    void TearDown() override {
        EngineFixture::TearDown();
        if (!realResources.empty()) engine::Resources::SetRoot(realResources);
    }

    // The start scene with the master at the scripted peer, logged in as account 812; `extra` scenes
    // join the build's own.
    void StartMenu(bool voxel, const std::vector<std::string>& extra = {}) {
        // The result decides whether Picture does anything later, so runs without pictures still
        // check the rest.
        pictures = StartPictureEngine(1280, 720);
        std::vector<std::string> builds = engine::SceneManager::BuildList();
        builds.insert(builds.end(), extra.begin(), extra.end());
        engine::SceneManager::SetBuildList(builds);
        Controll::voxelplayer = voxel;
        // The two kinds read their master address from different settings. It has to be written
        // before the start scene loads, since the port is known only at run time.
        engine::Settings::Set(voxel ? MasterClient::kVoxelHostSetting : MasterClient::kHostSetting,
                              "127.0.0.1:" + std::to_string(master.Port()));
        ASSERT_TRUE(LoadScene("start"));
        Step(1, 0.0f);
        StepSeconds(0.15f);
        ASSERT_TRUE(master.Accept());
        // The handshake runs in a fixed order: the client sends 100, gets 100 back, sends its
        // login as 0 and gets the account as 0. An ASSERT that fails here leaves StartMenu but not
        // the test that called it.
        ASSERT_TRUE(Expect(100));
        Send(100);
        ASSERT_TRUE(Expect(0));
        Send(0, [] {
            NET::WRITE_BYTE(0);
            // This account number comes back later in the setting name qv_primeonly_812 and in the
            // first four payload bytes of message 60.
            NET::WRITE_LONG(812);
            NET::WRITE_STRING("Ann");
            NET::WRITE_STRING("sig");
        });
        ASSERT_TRUE(Until([] { return GUIMain::auth > 0 && !Map::isMenuLoading; }, 8000));
        StepSeconds(4.0f, 0.05f);  // the splash goes
        // Reads until 300 ms pass without a frame. A request left over from the login could
        // otherwise be taken for the effect of a later click.
        while (NextFrame(300)) {
        }  // the login answer's own requests
        ASSERT_NE(GUIPlay::cs, nullptr);
    }

    // Steps the engine with a zero time step, so animations and timers stand still while the
    // sockets are served. The limit is in real time, and nullopt means that no frame came before
    // it.
    std::optional<Bytes> NextFrame(int ms = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            Step(1, 0.0f);
            if (auto f = master.ReceiveFrame(5)) return f;
        }
        return std::nullopt;
    }
    // The next master frame of that id, skipping others.
    std::optional<Bytes> Expect(int id, int ms = 2000) {
        // Skipped frames are consumed and lost, so calls must follow the order in which the client
        // sends. The id is the second byte of a frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline)
            if (auto f = NextFrame(100))
                if ((*f)[1] == id) return f;
        return std::nullopt;
    }
    // The message is built in NET's shared write buffer, so the payload may write fields but must
    // not begin a message of its own. The span ends at WRITE_LEN, which need not be the size of
    // the returned data.
    void Send(
        uint8_t id, const std::function<void()>& payload = [] {}) {
        NET::BEGIN_WRITE(MasterClient::kMarker, id);
        payload();
        NET::END_WRITE();
        auto data = NET::WRITE_DATA();
        ASSERT_TRUE(
            master.Send(std::span<const uint8_t>(data.data(), static_cast<size_t>(NET::WRITE_LEN()))));
    }
    // A list reply: one page with the rows, then the closing frame.
    void SendList(const std::vector<Row>& rows) {
        // The first byte tells the two frames of a reply apart: 1 opens the frame with the rows,
        // and 2 stands alone in the closing one.
        Send(41, [&rows] {
            NET::WRITE_BYTE(1);
            NET::WRITE_BYTE(1);
            for (const Row& r : rows) {
                for (int o : {127, 0, 0, 1}) NET::WRITE_BYTE(o);
                // The port goes high byte first: 30005 is sent as 117 and then 53, since 117 * 256
                // + 53 = 30005.
                NET::WRITE_BYTE(r.port >> 8);
                NET::WRITE_BYTE(r.port & 0xff);
                NET::WRITE_BYTE(r.mode);
                NET::WRITE_BYTE(1);
                NET::WRITE_BYTE(r.players);
                NET::WRITE_BYTE(r.maxplayers);
                NET::WRITE_BYTE(0);
                NET::WRITE_BYTE(r.servermode);
                NET::WRITE_BYTE(r.password);
                NET::WRITE_STRING(r.host);
                NET::WRITE_STRING(r.map);
                NET::WRITE_BYTE(1);
                NET::WRITE_BYTE(0);
                NET::WRITE_LONG(0);
            }
        });
        Send(41, [] { NET::WRITE_BYTE(2); });
    }
    // The condition is tested before each step and once more at the end, so a change made by the
    // last step still counts. The steps take zero engine time, so conditions that wait for a timer
    // need StepSeconds instead.
    bool Until(const std::function<bool()>& done, int ms = 3000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step(1, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Game frames the peer receives within ms, stepping the client meanwhile.
    std::vector<Bytes> GameFrames(ScriptedTcpPeer& game, int ms = 300) {
        // Runs for the full time even when frames have already come, so a frame sent a little
        // later is still collected. The inner loop empties what is waiting before the next step.
        std::vector<Bytes> out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            Step(1, 0.0f);
            while (auto f = game.ReceiveFrame(5)) out.push_back(*f);
        }
        return out;
    }
    // Drops the four header bytes, so the frame must have at least that many. A closing zero byte
    // of a text stays in the result.
    static std::string Payload(const Bytes& f) { return std::string(f.begin() + 4, f.end()); }
    static bool Has(const Bytes& f, std::string_view s) {
        return Payload(f).find(std::string(s)) != std::string::npos;
    }
    // The second argument matters for hidden objects, such as the tiles Mode1 to Mode3 in the
    // voxel kind, which must be found before activeSelf can be checked.
    static GameObject* Find(const std::string& path) { return GameObject::Find(path, true); }
    static std::string TextAt(const std::string& path) {
        GameObject* go = Find(path);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    void Picture(const std::string& file) {
        if (!pictures) return;
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, file);
    }

    ScriptedTcpPeer master;
    ScriptedTcpPeer game;
    bool pictures = false;
    // Stays empty unless the test swaps the resource folder, and TearDown relies on that.
    std::filesystem::path realResources;
};

// The list request of the shown screen: bundle id, two zero bytes, region, prime only.
void ExpectListRequest(const std::optional<Bytes>& f, int region, int prime) {
    // Twelve bytes in total: four of header, four of bundle id, which is not compared, and the
    // four checked below. The ASSERTs come first because the reads at 8 to 11 need a full frame.
    ASSERT_TRUE(f);
    ASSERT_EQ(f->size(), 4u + 4 + 4);
    EXPECT_EQ((*f)[8], 0);
    EXPECT_EQ((*f)[9], 0);
    EXPECT_EQ((*f)[10], region);
    EXPECT_EQ((*f)[11], prime);
}

}  // namespace

TEST_F(PlayJoin, ClassicTileJoinsTheListedServerAndEntersTheMatch) {
    StartMenu(false);
    // The regions travel as one text split at each bar, after a version number.
    Send(35, [] {
        NET::WRITE_LONG(4);
        NET::WRITE_STRING("EU|US|BR");
    });
    // The size alone would not show that the message has arrived, because the built-in list has
    // three regions too. The second name changes from EU to US and settles it.
    ASSERT_TRUE(Until([] { return GUIPlay::cs->sRegion.size() == 3 && GUIPlay::cs->sRegion[1] == "US"; }));
    // These are set before the click because showing the screen reads them: region 1 is US in the
    // new list, and level 5 is past the limit of 3 that locks the Mode2 tile.
    GUIPlay::region = 1;
    Main::level = 5;
    Main::prime = 1;
    Click("CanvasMenu/Menu/Play");
    ExpectListRequest(Expect(41), 1, 0);
    const int port = game.Port();
    // Mode 0: the server with more than four players is taken over the one before it with two.
    SendList({{port, 0, 6, 12, 0, 0, "OFFICIAL", "vorncity"},
              {port - 1, 0, 2, 12, 0, 0, "OFFICIAL", "vorndust"},
              {port + 2, 1, 5, 12, 0, 0, "OFFICIAL", "vornawp1"},
              {port + 3, 0, 4, 8, 1, 0, "Bob's", "vornhouse"}});
    // The total takes in user-hosted rows: 6 + 2 + 5 + 4 = 17. The count on the first tile leaves
    // out Bob's four and gives 6 + 2 = 8.
    ASSERT_TRUE(Until([] { return GUIPlay::srvlist.size() == 4 && GUIPlay::allplayers == 17; }));
    EXPECT_EQ(TextAt("CanvasMenu/Play/Back/panel/Mode0/Count"), "8") << "user-hosted rows not counted";
    EXPECT_EQ(TextAt("CanvasMenu/Play/Back/panel/Mode1/Count"), "5");
    EXPECT_EQ(TextAt("CanvasMenu/Play/Header/Region/Text"), "US");

    // The prime-only switch: two list requests, the stored value 1 then 0.
    GameObject* prime = nullptr;
    // The object's name has a changing end, so it is searched by its beginning instead of by a
    // full path.
    for (Transform* t : Find("CanvasMenu/Play/Header")->GetComponentsInChildren<Transform>(true))
        if (t->gameObject()->name.rfind("prime_", 0) == 0) prime = t->gameObject();
    ASSERT_NE(prime, nullptr);
    Click(prime);
    // The new value must already be in the request that the click sends, and the setting is kept
    // per account.
    ExpectListRequest(Expect(41), 1, 1);
    EXPECT_EQ(Prefs::GetInt("qv_primeonly_812", -1), 1);
    Click(prime);
    ExpectListRequest(Expect(41), 1, 0);
    EXPECT_EQ(Prefs::GetInt("qv_primeonly_812", -1), 0);
    SendList(
        {{port, 0, 6, 12, 0, 0, "OFFICIAL", "vorncity"}, {port + 2, 1, 5, 12, 0, 0, "OFFICIAL", "vornawp1"}});
    ASSERT_TRUE(Until([] { return GUIPlay::srvlist.size() == 2 && GUIPlay::allplayers == 11; }));
    // Lets the tiles finish growing, so the picture shows them at full size.
    StepSeconds(0.6f);
    Picture("play_modes.png");

    // The tap: the tile locks, the log names the server, the game server gets the join.
    GameObject* tile0 = Find("CanvasMenu/Play/Back/panel/Mode0");
    Click(tile0);
    EXPECT_FALSE(tile0->GetComponent<engine::Button>()->interactable);
    // The log shows the port less 30000. With the peer on port 45001, for example, the line would
    // end in #15001.
    EXPECT_EQ(GUIPlay::sLog, "SERVERS: 2\nCONNECTING TO #" + std::to_string(port - 30000));
    EXPECT_TRUE(GUIPlay::inConnect);
    ASSERT_TRUE(game.Accept());
    Step(2, 0.0f);
    Picture("play_connect.png");
    // Other messages may come along with the join, so one frame with id 0 is enough.
    bool joined = false;
    for (const Bytes& f : GameFrames(game)) joined = joined || f[1] == 0;
    EXPECT_TRUE(joined);

    // Message 0 names the map to load, 2 describes the player Ann with account 812, and 6 gives
    // the place of the spawn.
    ASSERT_TRUE(game.Send(Frame(0).B(0).B(0).B(0).Z("yard").b));
    ASSERT_TRUE(game.Send(Frame(2).B(0).Z("Ann").B(0).L(812).B(1).B(2).B(0).b));
    ASSERT_TRUE(game.Send(Frame(6).B(0).V(0, 0.5f, -8).F(0).b));
    // The map loads and is handed over: the menus go, and with them the connect overlay.
    ASSERT_TRUE(Until(
        [] {
            return Controll::active && engine::SceneManager::GetActiveScene().name == "map_yard" &&
                   !GUIPlay::show;
        },
        8000));
    EXPECT_EQ(Map::mapname, "yard");
    EXPECT_FALSE(GUIPlay::inConnect);
    EXPECT_TRUE(Client::cs->isConnected());
    // The lock runs on engine time, which the waits above do not advance, so the time has to be
    // stepped here. The tile is still read through the old pointer, so the menu must have been
    // hidden and not destroyed.
    StepSeconds(2.1f);
    EXPECT_TRUE(tile0->GetComponent<engine::Button>()->interactable) << "unlocked after 2 s";
}

TEST_F(PlayJoin, VoxelTileJoinsAModeOneHundredServerAndEntersTheStreamedWorld) {
    StartMenu(true);
    Click("CanvasMenu/Menu/Play");
    ExpectListRequest(Expect(41), 0, 0);
    const int port = game.Port();
    // The classic server has more than four players and would win by the usual rule, but the voxel
    // tile must pass it over for the mode 100 server. Both rows still count on the tile: 7 + 3 =
    // 10.
    SendList(
        {{port + 1, 0, 7, 12, 0, 0, "OFFICIAL", "vorncity"}, {port, 100, 3, 12, 0, 0, "OFFICIAL", "walk"}});
    ASSERT_TRUE(Until([] { return GUIPlay::allplayers == 10; }));
    EXPECT_EQ(TextAt("CanvasMenu/Play/Back/panel/Mode0/Count"), "10") << "mode 100 counts for the first tile";
    EXPECT_EQ(TextAt("CanvasMenu/Play/Back/panel/Mode0/Text"), "IRONHAWK OPERATIONS");
    for (int n = 1; n < 4; ++n)
        EXPECT_FALSE(Find("CanvasMenu/Play/Back/panel/Mode" + std::to_string(n))->activeSelf()) << n;
    EXPECT_FALSE(Find("CanvasMenu/Play/Userhost")->activeSelf());
    EXPECT_FALSE(Find("CanvasMenu/Play/Header/Region")->activeSelf());
    EXPECT_TRUE(Find("CanvasMenu/Play/Poligon")->activeSelf());
    StepSeconds(0.6f);
    Picture("play_voxel.png");

    Click(Find("CanvasMenu/Play/Back/panel/Mode0"));
    EXPECT_EQ(GUIPlay::sLog, "SERVERS: 2\nCONNECTING TO #" + std::to_string(port - 30000));
    ASSERT_TRUE(game.Accept());
    GameFrames(game, 100);

    // The join, then the server streams a 16-cube world with a floor and spawns the player on it.
    ASSERT_TRUE(game.Send(Frame(0).B(0).B(0).B(0).Z("walk").b));
    // The first 4096 bytes hold the block ids and the next 4096 a second value for the same cells.
    // Cell (3, 0, 3) is at 3 * 256 + 3 = 771, with its second value at 4867. The index has no part
    // for height, so the loops fill the bottom layer.
    Bytes cells(2 * 4096, 0);
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z) {
            cells[x * 256 + z] = 1;
            cells[x * 256 + z + 4096] = 3;
        }
    Frame chunk(150);
    chunk.B(0).B(0).B(0);
    const Bytes body = engine::Gzip::Compress(cells);
    // The packed bytes go straight into the buffer, past the Frame's own writers, so Fix() must
    // follow before the frame is sent.
    chunk.b.insert(chunk.b.end(), body.begin(), body.end());
    chunk.Fix();
    // The order matters: 152 announces the world, 150 carries its one chunk, and 151 comes after
    // the last chunk. The player is sent after that, at height 1, on top of the floor layer at
    // height 0.
    ASSERT_TRUE(game.Send(Frame(152).B(1).B(1).B(1).Z("walk").Z("").b));
    ASSERT_TRUE(game.Send(chunk.b));
    ASSERT_TRUE(game.Send(Frame(151).b));
    ASSERT_TRUE(game.Send(Frame(2).B(0).Z("Ann").B(0).L(812).B(1).B(2).B(0).b));
    ASSERT_TRUE(game.Send(Frame(6).B(0).V(8.5f, 1, 8.5f).F(0).b));
    ASSERT_TRUE(Until(
        [] {
            return Controll::active && VoxelMap::GetBlock(3, 0, 3) == 1 &&
                   engine::SceneManager::GetActiveScene().name == "null" && !GUIPlay::show;
        },
        8000));
    EXPECT_FALSE(GUIPlay::inConnect);
}

TEST_F(PlayJoin, UserHostedPageJoinsWithThePasswordAndStartsAServer) {
    StartMenu(false);
    Click("CanvasMenu/Menu/Play");
    ASSERT_TRUE(Expect(41));
    Click(Find("CanvasMenu/Play/Userhost"));
    ASSERT_TRUE(GUIPlay::goUH);
    auto page = Expect(41);
    ASSERT_TRUE(page);
    // These two bytes are 1 for the user-hosted page and 0 for the main screen, so the master can
    // tell the requests apart.
    EXPECT_EQ((*page)[8], 1);
    EXPECT_EQ((*page)[9], 1);
    const int port = game.Port();
    SendList({{port + 5, 0, 9, 12, 0, 0, "OFFICIAL", "vorncity"},
              {port, 2, 1, 10, 1, 1, "Bob's", "vorndust"},
              {port + 1, 0, 0, 10, 1, 0, "Eve's", "../../etc"}});
    // The list is sorted by port, which puts Bob's server at index 0 although it was sent second.
    // Waiting for its goUI makes sure that the panel has built the row.
    ASSERT_TRUE(Until([] { return GUIPlay::srvlist.size() == 3 && GUIPlay::srvlist[0].goUI; }));
    const std::string base = GUIPlay::goUH->name;
    GameObject* panel = Find("CanvasMenu/Play/" + base + "/Find/Back/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform()->childCount(), 2) << "the user-hosted rows, the odd map name's too";
    StepSeconds(0.5f);
    Picture("play_userhost.png");

    // Join Bob's server with an empty password field: message 61 carries MD5 of the empty text.
    Click(GUIPlay::srvlist[0].goUI.get());
    EXPECT_TRUE(Find("CanvasMenu/Play/" + base + "/Find/Password")->activeSelf());
    EXPECT_EQ(TextAt("CanvasMenu/Play/" + base + "/Find/Password/InputField/Placeholder"),
              Lang::GetString("PASSWORD"));
    Click(Find("CanvasMenu/Play/" + base + "/Find/Connect"));
    ASSERT_TRUE(game.Accept());
    auto frames = GameFrames(game);
    // The order is part of the check: the password has to reach the server before the join does.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0][1], 61);
    EXPECT_EQ(Payload(frames[0]), std::string("d41d8cd98f00b204e9800998ecf8427e") + '\0');
    EXPECT_EQ(frames[1][1], 0) << "then the join";
    EXPECT_FALSE(Logged("d41d8cd98f00b204e9800998ecf8427e")) << "never logged";

    // A fresh page, the create form: choose, remove, choose another, start twice.
    Client::cs->DisconnectNoEvent();
    GUIPlay::inConnect = false;
    Click(GUIPlay::goUH->transform()->Find("Find/Create")->gameObject());
    auto* host = GUIPlay::goUH->GetComponent<GUIPlayUserHost>();
    ASSERT_NE(host, nullptr);
    GameObject* tiles = Find("CanvasMenu/Play/" + base + "/New/List/Scroll View/Viewport/Content/panel");
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->transform()->childCount(), 21);
    const std::string form = "CanvasMenu/Play/" + base + "/New";
    GameObject* start = Find(form + "/Create");
    Click(tiles->transform()->GetChild(0)->gameObject());
    GameObject* chosen = host->goSelectMap[0].get();
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(start->GetComponent<engine::Button>()->interactable);
    // The chosen copy shows in the pool, where its placeholder is, and a tap on it takes it back.
    const engine::Rect at = chosen->GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Rect place = Find(form + "/Pool/Map0")->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_EQ(at.position(), place.position());
    EXPECT_EQ(at.size(), place.size());
    Click(chosen);
    EXPECT_FALSE(host->goSelectMap[0]);
    EXPECT_FALSE(start->GetComponent<engine::Button>()->interactable) << "disabled again at once";
    Click(tiles->transform()->GetChild(14)->gameObject());  // vorndust, mode 2
    // The password field says what it is for while empty, and shows what is typed as stars.
    const std::string field = form + "/Header/InputField";
    EXPECT_EQ(TextAt(field + "/Placeholder"), Lang::GetString("PASSWORD"));
    Click(field);
    // Typed text goes to the field that has the focus, so the click comes first, and the next step
    // delivers the queue.
    engine::Input::QueueText("abc");
    Step();
    EXPECT_EQ(TextAt(field + "/Text"), "***");
    EXPECT_FALSE(Find(field + "/Placeholder")->GetComponent<engine::Text>()->enabled());
    StepSeconds(0.3f);
    Picture("play_create.png");
    // The second tap must have no effect, which the short wait for another message 25 confirms.
    Click(start);
    Click(start);
    auto create = Expect(25);
    ASSERT_TRUE(create);
    EXPECT_EQ(create->size(), 5u);
    EXPECT_EQ((*create)[4], GUIPlay::region);
    EXPECT_FALSE(Expect(25, 300)) << "one request per form";
    // The answer is the address and port of the started server, high byte first. It points at the
    // game peer, so the client connects there by itself.
    Send(25, [port] {
        for (int o : {127, 0, 0, 1}) NET::WRITE_BYTE(o);
        NET::WRITE_BYTE(port >> 8);
        NET::WRITE_BYTE(port & 0xff);
    });
    ASSERT_TRUE(Until([] { return GUIPlay::inConnect; }));
    ASSERT_TRUE(game.Accept());
    frames = GameFrames(game);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0][1], 60);
    // The account goes low byte first: 0x2c + 0x03 * 256 = 44 + 768 = 812. Four map slots follow,
    // each a mode byte and a text closed by zero.
    Bytes expected{0x2c, 0x03, 0, 0, 2};  // account 812, slot 0 mode 2
    for (char c : std::string("vorndust")) expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    for (int k = 0; k < 3; ++k) {
        expected.push_back(0);  // mode 0
        expected.push_back(0);  // empty map name
    }
    for (char c : DataUtil::Md5Sum("abc")) expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    expected.push_back(0);  // no sign
    // Compares the whole payload, so an extra, missing or moved field fails as well as a wrong
    // value.
    EXPECT_EQ(Bytes(frames[0].begin() + 4, frames[0].end()), expected);
    EXPECT_EQ(frames[1][1], 0) << "then the join";
}

// The offline page plays its first row, the training ground, on the local server.
TEST_F(PlayJoin, OfflinePageStartsTheTrainingGround) {
    namespace fs = std::filesystem;
    // Remembered before the engine starts on the copy, so that TearDown can go back to it. The
    // copy must be in options before StartMenu, which starts the engine.
    realResources = engine::Resources::Root();
    testsupport::TempDir res;
    fs::copy(realResources, res.path(), fs::copy_options::recursive);
    options.resources = res.path();

    // The training ground's scene is added to the build list so that it can be loaded by name.
    StartMenu(false, {"scenes/map_vornpoligon"});
    Click("CanvasMenu/Menu/Play");
    GameObject* offline = nullptr;
    for (Transform* t : Find("CanvasMenu/Play")->GetComponentsInChildren<Transform>(true))
        if (t->gameObject()->name.rfind("offline_", 0) == 0) offline = t->gameObject();
    ASSERT_NE(offline, nullptr);
    Click(offline);
    Step(2, 0.0f);
    ASSERT_EQ(GUIPlay::srvlist.size(), 2u);
    const std::string base = "CanvasMenu/Play/" + GUIPlay::goUH->name;
    EXPECT_EQ(Find(base + "/Find/Back/panel")->transform()->childCount(), 2);
    EXPECT_EQ(TextAt(base + "/Find/Back/panel/" + GUIPlay::srvlist[0].goUI->name + "/Players"), "0 / 1");
    StepSeconds(0.5f);
    Picture("play_offline.png");

    GameObject* connect = Find(base + "/Find/Connect");
    EXPECT_FALSE(connect->GetComponent<engine::Button>()->interactable) << "nothing chosen yet";
    Click(GUIPlay::srvlist[0].goUI.get());
    // The flag is set by hand to show that the same button does nothing during a connection and
    // works once the flag is cleared.
    GUIPlay::inConnect = true;
    Click(connect);
    EXPECT_NE(Map::mapname, "vornpoligon") << "nothing while connecting";
    GUIPlay::inConnect = false;
    Click(connect);
    ASSERT_TRUE(Until([] { return Controll::active && Map::mapname == "vornpoligon"; }, 8000));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "map_vornpoligon");
    EXPECT_TRUE(Client::cs->offline);
    EXPECT_FALSE(GUIPlay::show);
}
