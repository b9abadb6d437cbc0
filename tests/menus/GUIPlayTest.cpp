// The play menu without a scene: the quick-join server choice and its log, the per-tile counts and
// the port order, regions, extra modes, the names allowed into resource paths, and the browser
// pages' rows, password join and create request.
#include <gtest/gtest.h>

#include <set>

#include "core/DataUtil.h"
#include "core/Main.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/Controll.h"
#include "menus/GUIPlay.h"
#include "menus/GUIPlayPages.h"
#include "net/MasterClient.h"
#include "tests/support/EngineFixture.h"
#include "world/Map.h"

using GameClass::ServerData;

namespace {

// Gives an official, open server on the local address unless told otherwise. The password flag is
// 0 here, so a test that needs it sets it on the row afterwards.
ServerData Row(int port, int mode, int players, int maxplayers, int servermode = 0,
               std::string map = "vorncity") {
    return ServerData("127.0.0.1", port, mode, 0, players, maxplayers, 0, servermode, 0, "host",
                      std::move(map), 1, 0, 0, 0);
}

// The menu's state is static and lasts from one test to the next, so tests that turn on
// voxelplayer turn it off again at the end.
class Play : public testsupport::EngineFixture {
protected:
    // Puts the component on a bare object, so the screen's logic runs without the tiles and texts
    // of the start scene. Tests that need those load the scene and use GUIPlay::cs.
    GUIPlay* MakePlay() {
        GameObject* go = GameObject::Create("PlayRoot");
        return go->AddComponent<GUIPlay>();
    }
};

}  // namespace

TEST_F(Play, QuickJoinChoosesTheServerAndWritesTheLog) {
    struct Case {
        const char* name;
        std::vector<ServerData> rows;
        int mode;
        bool voxel;
        std::string log;
    };
    // The rows are searched in list order, without sorting. The first server of the mode with more
    // than four players and a free place wins, so 6 is taken before 9. Failing that, a server with
    // one player goes before an empty one. A full server is passed over, also when it is over its
    // limit, as with 13 of 12. The number in the log is the port less 30000.
    const std::vector<Case> cases = {
        {"empty list", {}, 0, false, "SERVERS: 0\nERROR: ALL SERVERS ARE BUSY"},
        {"6 and 9: the earlier one",
         {Row(30004, 1, 6, 12), Row(30002, 1, 9, 12)},
         1,
         false,
         "SERVERS: 2\nCONNECTING TO #4"},
        {"3 before 7: the one over four players",
         {Row(30001, 0, 3, 12), Row(30007, 0, 7, 12)},
         0,
         false,
         "SERVERS: 2\nCONNECTING TO #7"},
        {"one player before empty",
         {Row(30003, 0, 0, 12), Row(30005, 0, 1, 12)},
         0,
         false,
         "SERVERS: 2\nCONNECTING TO #5"},
        {"all full",
         {Row(30001, 2, 12, 12), Row(30002, 2, 13, 12)},
         2,
         false,
         "SERVERS: 2\nERROR: ALL SERVERS ARE BUSY"},
        {"other modes are not taken",
         {Row(30001, 3, 5, 12)},
         0,
         false,
         "SERVERS: 1\nERROR: ALL SERVERS ARE BUSY"},
        {"voxel: tile 0 searches mode 100",
         {Row(30001, 0, 5, 12), Row(30009, 100, 1, 12)},
         0,
         true,
         "SERVERS: 2\nCONNECTING TO #9"},
    };
    // inConnect is not reset between cases. The full-server case follows one that connected, so it
    // also shows that a failed search clears the flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Controll::voxelplayer = c.voxel;
        GUIPlay::srvlist = c.rows;
        // No tile is passed, so the search must work without a button to lock.
        GUIPlay::SelectMode(nullptr, c.mode);
        EXPECT_EQ(GUIPlay::sLog, c.log);
        EXPECT_EQ(GUIPlay::inConnect, c.log.find("CONNECTING") != std::string::npos);
        EXPECT_EQ(GUIPlay::iSelectMode, c.mode) << "kept before the voxel offset";
    }
    Controll::voxelplayer = false;
}

TEST_F(Play, RetriesKeepTheModeAndTheirCount) {
    Controll::voxelplayer = true;
    GUIPlay::srvlist = {Row(30001, 100, 2, 12)};
    GUIPlay::SelectMode(nullptr, 0);
    // A value that a fresh tap would not leave, so the next checks can tell a retry from a new
    // choice.
    GUIPlay::iSelectModeCount = 4;
    GUIPlay::JoinSelectedMode();
    EXPECT_EQ(GUIPlay::iSelectModeCount, 4) << "a retry keeps the count";
    EXPECT_EQ(GUIPlay::sLog, "SERVERS: 1\nCONNECTING TO #1") << "and searches mode 100 again";
    GUIPlay::SelectMode(nullptr, 0);
    EXPECT_EQ(GUIPlay::iSelectModeCount, 0) << "a new tap starts again";
    Controll::voxelplayer = false;
}

TEST_F(Play, CountsPlayersPerTileAndSortsByPort) {
    // Mode 0 has 4 + 2 = 6 players and mode 1 has 3, as the row with 7 is user-hosted. The total
    // takes in that row and mode 100: 4 + 3 + 2 + 7 + 5 = 21.
    GUIPlay::srvlist = {Row(30005, 0, 4, 12), Row(30001, 1, 3, 12), Row(30003, 0, 2, 12),
                        Row(30002, 1, 7, 12, 1), Row(30004, 100, 5, 12)};
    GUIPlay::UpdatePlayInfo();
    EXPECT_EQ(GUIPlay::modeplayers[0], 6) << "players, not servers";
    EXPECT_EQ(GUIPlay::modeplayers[1], 3) << "user-hosted rows count only in the total";
    EXPECT_EQ(GUIPlay::allplayers, 21);
    std::vector<int> ports;
    for (const auto& s : GUIPlay::srvlist) ports.push_back(s.port);
    EXPECT_EQ(ports, (std::vector<int>{30001, 30002, 30003, 30004, 30005}));

    Controll::voxelplayer = true;
    // The same list is counted again, and tile 0 now adds the five players of mode 100 to its six.
    GUIPlay::UpdatePlayInfo();
    EXPECT_EQ(GUIPlay::modeplayers[0], 11) << "mode 100 counts for tile 0 in the voxel kind";
    Controll::voxelplayer = false;

    // A hidden menu canvas and no panel: neither counted nor sorted.
    GameObject* canvas = GameObject::Create("CanvasMenu");
    canvas->SetActive(false);
    Main::goCanvasMenu = canvas;
    GUIPlay::srvlist = {Row(30009, 0, 1, 12), Row(30001, 0, 1, 12)};
    // No count can give -1, so finding it afterwards proves that the update returned early. The
    // rows are out of port order for the same reason.
    GUIPlay::allplayers = -1;
    GUIPlay::UpdatePlayInfo();
    EXPECT_EQ(GUIPlay::allplayers, -1);
    EXPECT_EQ(GUIPlay::srvlist.front().port, 30009);
    // The static reference would otherwise keep pointing at this test's hidden canvas.
    Main::goCanvasMenu.reset();
}

TEST_F(Play, RegionsSplitClampAndWrap) {
    GUIPlay* play = MakePlay();
    EXPECT_EQ(play->sRegion, (std::vector<std::string>{"RU", "EU", "BR"}));
    // 2 is the last index of three regions, so the next change wraps to 0. The default of -1 in
    // the reads tells a stored 0 from a value that was not written.
    GUIPlay::region = 2;
    play->ChangeRegion();
    EXPECT_EQ(GUIPlay::region, 0);
    EXPECT_EQ(Prefs::GetInt("qvx_region", -1), 0);
    play->ChangeRegion();
    EXPECT_EQ(Prefs::GetInt("qvx_region", -1), 1);

    GUIPlay::region = 2;
    // The new list has two entries, so the old index 2 is out of range and falls back to 0. The
    // version 7 is stored with it.
    play->SetRegions(7, "EU|US");
    EXPECT_EQ(play->sRegion, (std::vector<std::string>{"EU", "US"}));
    EXPECT_EQ(GUIPlay::region, 0);
    EXPECT_EQ(Prefs::GetInt("client_regions_version", -1), 7);

    Controll::voxelplayer = true;
    play->ChangeRegion();
    EXPECT_EQ(GUIPlay::region, 0) << "no region switch in the voxel kind";
    Controll::voxelplayer = false;
}

TEST_F(Play, ExtraModesOnceWithTheFirstCodeName) {
    GUIPlay* play = MakePlay();
    // The id decides what is a duplicate: the second mode with id 7 is dropped although its name
    // and position differ, which leaves two entries.
    play->AddGameMode("knife", 7, 4);
    play->AddGameMode("other", 7, 1);
    play->AddGameMode("zombie", 8, 5);
    ASSERT_EQ(play->gamemodelist.size(), 2u);
    EXPECT_EQ(play->gamemodelist[0].codename, "knife");
    EXPECT_EQ(play->gamemodelist[0].position, 4);
}

TEST_F(Play, OnlyPlainNamesBecomePaths) {
    // Letters, digits and underscores pass. An empty name, dots, spaces and both kinds of slash do
    // not, so a map name sent by a server cannot lead out of the resource folder.
    for (const char* ok : {"vorncity", "tdm_2", "A9"}) EXPECT_TRUE(GUIPlay::PlainName(ok)) << ok;
    for (const char* bad : {"", "../x", "a/b", "a b", "a.png", "x\\y"})
        EXPECT_FALSE(GUIPlay::PlainName(bad)) << bad;
}

TEST_F(Play, GetServersWaitsForTheUserHostedPage) {
    GameObject* page = GameObject::Create("Page");
    page->AddComponent<GUIPlayUserHost>();
    GUIPlay::srvlist = {Row(30001, 0, 1, 12)};
    GUIPlay::GetServers();
    EXPECT_EQ(GUIPlay::srvlist.size(), 1u);
    // The page has to be gone at once, since the next line asks for the servers again. GetServers
    // keeps the list while such a page exists and empties it otherwise.
    Object::DestroyImmediate(page);
    GUIPlay::GetServers();
    EXPECT_TRUE(GUIPlay::srvlist.empty());
}

TEST_F(Play, UserHostedPageListsJoinsAndCreates) {
    GUIPlay* play = MakePlay();
    play->SelectUserhost();
    ASSERT_TRUE(GUIPlay::goUH);
    Transform* found = GUIPlay::goUH->transform()->Find("Find/Back/panel");
    ASSERT_NE(found, nullptr) << "the page comes from the browser template";
    GameObject* panel = found->gameObject();

    // Three cases in one list: an official row that the page leaves out, a user-hosted row whose
    // map name is not plain, and one that gets the password flag below.
    GUIPlay::srvlist = {Row(30001, 0, 1, 12, 0), Row(30002, 1, 1, 12, 1, "../../x"), Row(30003, 1, 1, 12, 1)};
    GUIPlay::srvlist[2].password = 1;
    GUIPlay::UpdateServerPanel();
    // Called twice to show that rows already built are not added a second time.
    GUIPlay::UpdateServerPanel();
    ASSERT_EQ(panel->transform()->childCount(), 2) << "user-hosted rows once each, the odd map name too";
    EXPECT_FALSE(GUIPlay::srvlist[0].goUI);

    // Choosing a row copies its port and password flag into the connect fields, which
    // ConnectServer then works from.
    GUIPlay::SelectServer(GUIPlay::srvlist[2].goUI.get());
    EXPECT_EQ(GUIPlay::connect_port, 30003);
    EXPECT_EQ(GUIPlay::connect_password, 1);
    auto* page = GUIPlay::goUH->GetComponent<GUIPlayUserHost>();
    ASSERT_NE(page, nullptr);
    page->ConnectServer();
    ASSERT_TRUE(GUIPlay::pPassword);
    EXPECT_EQ(GUIPlay::pPassword->md5, DataUtil::Md5Sum("")) << "an empty field is hashed too";
    EXPECT_EQ(GUIPlay::pPassword->md5, "d47674ac2c7e54972b55dccb0338e717");
    EXPECT_TRUE(GUIPlay::inConnect);

    // Both are cleared by hand. An old pPassword would hide whether the second join made one.
    GUIPlay::inConnect = false;
    GUIPlay::pPassword.reset();
    GUIPlay::SelectServer(GUIPlay::srvlist[1].goUI.get());
    page->ConnectServer();
    EXPECT_FALSE(GUIPlay::pPassword) << "no password for a server without the flag";

    // The create form: choose, remove, choose again, start once.
    GameObject* tile = GameObject::Create("tile");
    // The tile carries the map name and mode in its UIMap, and SelectMap takes them from there.
    auto* m = tile->AddComponent<UIMap>();
    m->mapname = "vornhouse";
    m->gamemode = 2;
    page->SelectMap(tile);
    // Removing frees slot 0, so the next choice lands there again and becomes mapname0 in the
    // request.
    page->RemoveMap(page->goSelectMap[0].get());
    EXPECT_FALSE(page->goSelectMap[0]);
    page->SelectMap(tile);
    page->createPasswordText = "secret";
    page->RequestCreateServer();
    ASSERT_TRUE(GUIPlay::pStartServer);
    EXPECT_EQ(GUIPlay::pStartServer->mapname0, "vornhouse");
    EXPECT_EQ(GUIPlay::pStartServer->gamemode0, 2);
    EXPECT_EQ(GUIPlay::pStartServer->mapname1, "");
    EXPECT_EQ(GUIPlay::pStartServer->password, DataUtil::Md5Sum("secret"));
    EXPECT_FALSE(Logged("secret"));
    // Emptied first, so that a second request would show up as a new object.
    GUIPlay::pStartServer.reset();
    page->RequestCreateServer();
    EXPECT_FALSE(GUIPlay::pStartServer) << "one request per form";
}

TEST_F(Play, OfflinePageListsTheTwoMaps) {
    GUIPlay* play = MakePlay();
    play->SelectOfflineMaps();
    ASSERT_TRUE(GUIPlay::goUH);
    // The page fills its list when it is stepped and not when it is opened.
    Step();
    ASSERT_EQ(GUIPlay::srvlist.size(), 2u);
    EXPECT_EQ(GUIPlay::srvlist[0].hostname, "POLIGON");
    EXPECT_EQ(GUIPlay::srvlist[0].mapname, "vornpoligon");
    EXPECT_EQ(GUIPlay::srvlist[1].hostname, "JUMP TRANING");
    EXPECT_EQ(GUIPlay::srvlist[1].mapname, "vorndefrag1");
    // Server mode 1 gets these rows past the panel's filter, which shows user-hosted rows. Game
    // mode -1 belongs to no tile.
    EXPECT_EQ(GUIPlay::srvlist[0].servermode, 1);
    EXPECT_EQ(GUIPlay::srvlist[0].gamemode, -1);
}

TEST_F(Play, LevelLockAndPrimeToggleOnTheStartScene) {
    ASSERT_TRUE(LoadScene("start"));
    Step();
    ASSERT_NE(GUIPlay::cs, nullptr);
    GameObject* hint = GameObject::Find("CanvasMenu/Play/Back/panel/Mode2/wip", true);
    GameObject* tile2 = GameObject::Find("CanvasMenu/Play/Back/panel/Mode2", true);
    ASSERT_TRUE(hint && tile2);
    // The two levels lie on either side of the limit: at 2 the tile is locked with its hint
    // showing, at 3 it opens. The level is applied when the screen is shown, hence the SetActive
    // call in the loop.
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        Main::level = level;
        GUIPlay::SetActive(true);
        EXPECT_EQ(hint->activeSelf(), level < 3);
        EXPECT_EQ(tile2->GetComponent<engine::Button>()->interactable, level >= 3);
    }

    // Both are set before the screen is shown, and the account number becomes the end of the
    // setting's name.
    Main::prime = 1;
    Main::gid = 812;
    GUIPlay::SetActive(true);
    GUIPlay::cs->TogglePrime();
    EXPECT_EQ(GUIPlay::primeonly, 1);
    EXPECT_EQ(Prefs::GetInt("qv_primeonly_812", -1), 1);
    GUIPlay::cs->TogglePrime();
    EXPECT_EQ(Prefs::GetInt("qv_primeonly_812", -1), 0);
}

// Showing the screen: the tiles grow in one after another, the icons fade from white to their
// colours, and the extra modes get their tiles in the row, at their places, without counts.
TEST_F(Play, ShowingPopsTheTilesInAndPlacesTheExtraModes) {
    ASSERT_TRUE(LoadScene("start"));
    Step();
    ASSERT_NE(GUIPlay::cs, nullptr);
    // Added before the screen is shown, because showing it builds the extra tiles. The last
    // argument is the place in the row, so zombie comes first although it is added second.
    GUIPlay::cs->AddGameMode("knife", 7, 1);
    GUIPlay::cs->AddGameMode("zombie", 8, 0);
    GUIPlay::SetActive(true);
    auto tile = [](int n) {
        return GameObject::Find("CanvasMenu/Play/Back/panel/Mode" + std::to_string(n), true)->transform();
    };
    for (int n = 0; n < 4; ++n) EXPECT_FLOAT_EQ(tile(n)->localScale().y, 0.01f) << n;
    // Caught in the middle of the animation, where the staggered starts show as different heights.
    // At 0.625 s in total the four tiles have reached full size.
    StepSeconds(0.125f);
    EXPECT_GT(tile(3)->localScale().y, tile(0)->localScale().y) << "tile 3 first";
    EXPECT_GT(tile(1)->localScale().y, tile(2)->localScale().y) << "tile 2 last";
    StepSeconds(0.5f);
    for (int n = 0; n < 4; ++n) EXPECT_FLOAT_EQ(tile(n)->localScale().y, 1.0f) << n;
    auto* icon1 = tile(1)->Find("Icon")->gameObject()->GetComponent<engine::Image>();
    EXPECT_NEAR(icon1->color.r, 50 / 255.0f, 1e-3f);
    EXPECT_NEAR(icon1->color.b, 1.0f, 1e-3f);

    auto* panel = dynamic_cast<engine::RectTransform*>(tile(0)->parent());
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->sizeDelta.x, 1868.0f);
    // The label is built from the id and not from the code name, so knife shows GAME_MODE7.
    for (const auto& m : GUIPlay::cs->gamemodelist) {
        SCOPED_TRACE(m.codename);
        ASSERT_TRUE(m.go);
        EXPECT_TRUE(m.go->activeSelf());
        EXPECT_EQ(m.go->transform()->parent(), panel);
        EXPECT_FALSE(m.go->transform()->Find("Count")->gameObject()->activeSelf());
        EXPECT_EQ(m.tMode->text, "GAME_MODE" + std::to_string(m.id));
    }
    EXPECT_EQ(GUIPlay::cs->gamemodelist[1].go->transform()->GetSiblingIndex(), 0) << "placed first";
    // Counted after the first showing, so hiding and showing again must leave the number
    // unchanged.
    const size_t tiles = panel->childCount();
    GUIPlay::SetActive(false);
    GUIPlay::SetActive(true);
    EXPECT_EQ(panel->childCount(), tiles) << "extra tiles are made once";
}

TEST_F(Play, VoxelPageListsNoneOfItsMapsAndCreatesTheEmptyMap) {
    // On the start scene, so that the page sits on the menu canvas and its button takes a press.
    ASSERT_TRUE(LoadScene("start"));
    StepSeconds(4.5f, 0.1f);  // the start-up splash over the menu goes
    ASSERT_NE(GUIPlay::cs, nullptr);
    // Set before the screen is shown, so that it opens in the voxel kind.
    Controll::voxelplayer = true;
    GUIPlay::SetActive(true);
    GUIPlay::cs->VoxelMapList();
    ASSERT_TRUE(GUIPlay::goUH);
    StepSeconds(0.5f);  // the page has grown in
    ASSERT_EQ(GUIPlay::srvlist.size(), 68u);
    std::set<std::string> names;
    for (const auto& s : GUIPlay::srvlist) {
        EXPECT_TRUE(GUIPlay::PlainName(s.mapname)) << s.mapname;
        // Server mode 0 keeps these rows out of the panel, so the list holds 68 maps while the
        // panel below has no children.
        EXPECT_EQ(s.servermode, 0);
        EXPECT_EQ(s.hostname, "PREVIEW");
        names.insert(s.mapname);
    }
    EXPECT_EQ(names.size(), 68u) << "each map once";
    EXPECT_EQ(GUIPlay::goUH->transform()->Find("Find/Back/panel")->childCount(), 0);
    GameObject* create = GUIPlay::goUH->transform()->Find("Find/Create")->gameObject();
    EXPECT_TRUE(create->activeSelf());
    EXPECT_FALSE(GUIPlay::goUH->transform()->Find("Find/Connect")->gameObject()->activeSelf());
    Click(create);
    EXPECT_EQ(Map::mapname, "null");
    Controll::voxelplayer = false;
}

// The web port is the game port plus 10000. An address of four numbers becomes the web host when
// it equals the first mirror, and localhost otherwise. Other texts come back unchanged: a host
// name, three numbers, an address with an empty part and the empty text.
TEST_F(Play, WebTransportAddresses) {
    EXPECT_EQ(GUIPlay::WebsocketPort(30005), 40005);
    engine::Settings::Set(MasterClient::kMirror1Setting, "10.1.2.3");
    engine::Settings::Set(GUIPlay::kWebHostSetting, "web.example");
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"10.1.2.3", "web.example"}, Case{"10.1.2.4", "localhost"},
                          Case{"host.example", "host.example"}, Case{"10.1.2", "10.1.2"},
                          Case{"1..2.3", "1..2.3"}, Case{"", ""}})
        EXPECT_EQ(GUIPlay::ResolveIpAdress(c.in), c.out) << c.in;
}

TEST_F(Play, TrainingGroundLoadsNothingInTheWebEditionOrWhileConnecting) {
    GUIPlay* play = MakePlay();
    // A marker that a map load would overwrite. Each flag is tried without the other, so each must
    // stop the load by itself.
    Map::mapname = "before";
    GUIPlay::inConnect = true;
    play->SelectPoligon();
    EXPECT_EQ(Map::mapname, "before");
    GUIPlay::inConnect = false;
    Main::lumo = true;
    play->SelectPoligon();
    EXPECT_EQ(Map::mapname, "before");
    EXPECT_FALSE(Logged("vornpoligon"));
}
