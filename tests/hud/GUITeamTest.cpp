// The team choice: the player counts on the tiles, and what a click on a tile sends a scripted game
// server (bundles, extra data, the standard weapons' and the knife's data once, then the join).
#include "core/Lang.h"
#include "core/PlayerData.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "hud/GUITeam.h"
#include "match/PLH.h"
#include "tests/hud/BuyFixture.h"

using namespace buytest;

namespace {

// Drives the team choice against a scripted server and compares the exact frames it sends, in
// order. Each test stocks the inventory and the stored preferences, opens a connection, picks a
// team by click or by SelectTeam, and collects what arrives. The catalogue must be filled before
// anything is owned, because an owned item copies its info pointer from there. The last test needs
// no server and looks at the counts and the choice between tiles.
class TeamChoice : public BuyFixture {
protected:
    void SetUp() override {
        BuyFixture::SetUp();
        team = GameObject::Find("HUD", true)->GetComponent<GUITeam>();
        ASSERT_NE(team, nullptr);
        team->OnResize();
        // A click needs a local slot; with -1 the screen ignores it, as the first test shows at
        // its end.
        Controll::localid = 0;
        // This id ends the preference key under which the first test stores a player skin.
        Main::gid = 42;
        Main::prime = 1;
        for (int id : {51, 5, 33, 10, 1, kKnifeCT, kKnifeT, 3, 68, 69, 72, 73, 76})
            Item(id, "W" + std::to_string(id), 1, 0);
    }

    // A click at the middle of a rect of the GUI pass (y down).
    void Click(const engine::Rect& r) {
        // The rect counts y from the top and the input from the bottom, hence the flip. On a 720
        // high screen a rect at y 300 with height 100 has its middle at 350, which becomes 370.
        const Vector2 at(r.x + r.width / 2,
                         static_cast<float>(engine::Screen::height()) - (r.y + r.height / 2));
        // Press and release are both queued before the one step, so a single frame has to take
        // them as a full click.
        engine::Input::QueueMouseDown(at);
        engine::Input::QueueMouseUp(at);
        Step();
    }

    // The attachments frame of an owned weapon, which tells which weapon's data went out.
    static Bytes Config(int id) {
        // Has to mirror what Owned puts in the attachments: the ids 1 to 5 and the sign "a" with
        // the weapon's id.
        return Frame(41).B(id).B(1).B(2).B(3).B(4).B(5).Z("a" + std::to_string(id)).b;
    }

    GUITeam* team = nullptr;
};

TEST_F(TeamChoice, ClickSendsTheLoadoutOnceAndJoinsEveryTime) {
    Owned(51, 777, "_", true);
    Owned(33, 777, "_", true);  // 5, 10 and 1 are not held: nothing for them
    Owned(76, 777, "_", true);  // the only knife held, and none ever bought
    Owned(kKnifeCT, 777, "_", true);
    // The bundle's id 2, uid 555 and sign "b" come back in the first expected frame.
    GUIInv::invbundlelist = {std::make_shared<GameClass::InvItem>(10, 2, 555, 0, "b", 0)};
    Prefs::SetInt("qvx_inv_playerskin_team1_42", 7);  // team 0 keeps its default 0
    ScriptedTcpPeer peer;
    // Open also takes the client's join message off the connection, so Received starts with what
    // the click sends.
    Open(peer);
    GUITeam::SetActive(1);
    Step();

    Click(team->rTeam[0]);
    // The order matters: the bundle, the player skins (0 for team 0, 7 for team 1), the held
    // weapons, the knife, and the team join last. The standard knife is held too but not sent, as
    // 76 comes before it when no choice is stored.
    const std::vector<Bytes> first = {Frame(58).L(555).B(0).B(2).Z("b").b,
                                      Frame(57).B(1).B(0).B(7).b,
                                      Config(51),
                                      Config(33),
                                      Config(76),
                                      Frame(5).B(0).b};
    EXPECT_EQ(Received(peer), first);
    EXPECT_TRUE(GUITeam::show) << "the screen waits for the spawn";

    Click(team->rTeam[1]);
    // The second click on the same connection repeats only the skins and the join; the bundle,
    // weapon and knife data have already gone out.
    EXPECT_EQ(Received(peer), (std::vector<Bytes>{Frame(57).B(1).B(0).B(7).b, Frame(5).B(1).b}));

    // Without a local slot the screen takes no clicks.
    Controll::localid = -1;
    Click(team->rTeam[0]);
    EXPECT_TRUE(Received(peer, 80).empty());
}

TEST_F(TeamChoice, TheStoredKnifeChoiceDecidesWhichKnifeIsSent) {
    struct Case {
        const char* what;
        int stored;  // -2: never stored
        std::vector<int> held;
        std::vector<int> sent;
    };
    // The second row holds 76 before 68 yet expects 68, so the order of the menu's list decides
    // and not that of the inventory. In the last row the stored 73 is gone, and the held 69 does
    // not step in: the standard pair is sent.
    const Case cases[] = {
        {"standard knife bought", 0, {69}, {kKnifeCT, kKnifeT}},
        {"never bought: the first held of the list", -2, {76, 68}, {68}},
        {"never bought, none held", -2, {}, {kKnifeCT, kKnifeT}},
        {"a bought knife", 72, {69, 72}, {72}},
        {"a bought knife no longer held", 73, {69}, {kKnifeCT, kKnifeT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GUIInv::invitemlist.clear();
        for (int id : c.held) Owned(id, 777, "_", true);
        // Both standard knives are held in every case, so the fallback has data to send.
        Owned(kKnifeCT, 777, "_", true);
        Owned(kKnifeT, 777, "_", true);
        // A key that was never stored differs from a stored 0, which means the standard knife. The
        // key is deleted because the case before has left its value behind.
        if (c.stored == -2)
            Prefs::DeleteKey("qvx_buy_knife_wid");
        else
            Prefs::SetInt("qvx_buy_knife_wid", c.stored);
        ScriptedTcpPeer peer;
        Open(peer);
        GUITeam::SelectTeam(1);
        std::vector<Bytes> want;
        for (int id : c.sent) want.push_back(Config(id));
        want.push_back(Frame(5).B(1).b);
        EXPECT_EQ(Received(peer), want);
        // The client is shared by the cases while each has a new server. Cases one, three and five
        // expect the same two knife frames, so the record of what was sent must not outlast a
        // connection.
        client->Disconnect();
    }
}

TEST_F(TeamChoice, KnifeHeldOnlyAsASkinIsSentUnderItsWeapon) {
    auto skin = std::make_shared<GameClass::InvItem>(2, 600, 8080, 1, "k", 1);
    // The stored choice 69 matches the weapon the skin belongs to, not the skin's own id 600. What
    // goes out is the skin's frame, with uid 8080 and id 600, and no attachments frame.
    skin->info = Items::iteminfo[69];
    GUIInv::invitemlist = {skin};
    Prefs::SetInt("qvx_buy_knife_wid", 69);
    ScriptedTcpPeer peer;
    Open(peer);
    GUITeam::SelectTeam(0);
    EXPECT_EQ(Received(peer), (std::vector<Bytes>{Frame(58).L(8080).B(1).B(600).Z("k").b, Frame(5).B(0).b}));
}

TEST_F(TeamChoice, TilesCountTheirTeamsAndTheRightTileWinsAPass) {
    GUITeam::SetActive(1);
    Step();
    EXPECT_EQ(team->teamcount[0], "0");
    EXPECT_EQ(team->teamcount[1], "0");
    for (int id : {0, 1, 2}) {
        PLH::player[id] = std::make_shared<GameClass::PlayerData>();
        PLH::player[id]->team = id == 0 ? 0 : 1;
    }
    Step();
    EXPECT_EQ(team->teamcount[0], "1");
    EXPECT_EQ(team->teamcount[1], "2");
    // The player changes team while the screen is open, and one step has to be enough for the
    // counts to follow: 1, 2 becomes 1, 1 with one in the third count.
    PLH::player[2]->team = 2;
    Step();
    EXPECT_EQ(team->teamcount[0], "1");
    EXPECT_EQ(team->teamcount[1], "1");
    EXPECT_EQ(team->teamcount[2], "1");

    // When both tiles report a click in one pass the right one wins, and -1 stands for no choice.
    EXPECT_EQ(GUITeam::ChooseTeam(true, true), 1);
    EXPECT_EQ(GUITeam::ChooseTeam(true, false), 0);
    EXPECT_EQ(GUITeam::ChooseTeam(false, false), -1);
    EXPECT_TRUE(GUITeam::tTeam[0] && GUITeam::tTeam[1]);
    EXPECT_EQ(GUITeam::sTeamBlue, Lang::GetString("IRONHAWK"));
}

}  // namespace
