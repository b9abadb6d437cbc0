// The scoreboard: ranking and ties, the rows of each team and the hidden third team, the snapshot
// that numbers are only rewritten after a stats update and a new showing, the account ids, the
// next-map bar and the avatar cache.
#include <set>

#include "core/Main.h"
#include "core/PlayerData.h"
#include "hud/MatchScreens.h"
#include "match/PLH.h"
#include "tests/hud/HudFixture.h"

using namespace hudtest;
using GameClass::PlayerData;

namespace {

// Fills PLH::player by slot and opens the board to see how it ranks, places and writes the rows.
// HUDScore::SetActive(true) sorts the occupied slots, gives them rows in ps and places those by
// team; UpdateStats marks a slot, and its numbers are rewritten at the next showing. Ranking order
// and row index are separate: sorted holds slots by rank, while ps is indexed by slot. Players,
// viewer id and money type are static, so they are set to a known state before a test starts.
class Scoreboard : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        ASSERT_NE(HUDScore::cs, nullptr);
        ASSERT_TRUE(HUDScore::cs->goCanvas);
        PLH::player.fill(nullptr);
        Main::gid = 0;
        HUD::moneytype = 0;
    }
    void TearDown() override {
        // The player table is static and would otherwise carry these players into the next test.
        PLH::player.fill(nullptr);
        HudFixture::TearDown();
    }

    static PlayerData* Add(int slot, int team, int frags, const std::string& name = "") {
        auto p = std::make_shared<PlayerData>();
        p->playername = name.empty() ? "P" + std::to_string(slot) : name;
        p->team = team;
        p->frags = frags;
        PLH::player[static_cast<size_t>(slot)] = p;
        // The table owns the player, so the pointer is good until the slot is reset or refilled.
        return p.get();
    }
    static PlayerScore* Row(int slot) { return HUDScore::cs->ps[static_cast<size_t>(slot)].get(); }
    static Vector2 At(int slot) { return Row(slot)->rtPanel->anchoredPosition; }
};

TEST_F(Scoreboard, RanksByFragsWithTiesInSlotOrderAndHidesTheThirdTeam) {
    Add(7, 0, 5);
    Add(2, 1, 5);
    Add(9, 0, 6);
    Add(4, 2, 10);  // ranked first, never shown
    Add(5, 1, 0);
    HUDScore::SetActive(true);
    EXPECT_TRUE(HUDScore::show);
    EXPECT_TRUE(HUDScore::cs->goCanvas->activeSelf());
    EXPECT_EQ(HUDScore::c, 5);
    // Slots 2 and 7 tie on 5 frags and the lower slot comes first, although 7 was added earlier.
    // Unused places hold -1.
    EXPECT_EQ(HUDScore::sorted, (std::array<int, 10>{4, 9, 2, 7, 5, -1, -1, -1, -1, -1}));

    ASSERT_TRUE(Row(4));
    EXPECT_FALSE(Row(4)->goPanel->activeSelf());
    struct Case {
        int slot;
        Vector2 at;
    };
    // Each team counts its own places, 80 apart going down: team 0 at x = -8 gets slots 9 and 7,
    // team 1 at x = 514 gets 2 and 5. The hidden leader in slot 4 takes up no place in either
    // column.
    for (auto c : {Case{9, {-8, 0}}, Case{7, {-8, -80}}, Case{2, {514, 0}}, Case{5, {514, -80}}}) {
        ASSERT_TRUE(Row(c.slot)) << c.slot;
        EXPECT_TRUE(Row(c.slot)->goPanel->activeSelf()) << c.slot;
        EXPECT_EQ(At(c.slot), c.at) << c.slot;
        EXPECT_EQ(Row(c.slot)->goPanel->name,
                  "playerscore_" + std::to_string(Row(c.slot)->goPanel->GetInstanceID()));
    }
    EXPECT_EQ(Row(9)->f->text, "6");
    EXPECT_EQ(Row(9)->nick->text, "P9");

    // A player who left loses the row at the next showing; an empty board ranks nobody.
    PLH::player[9].reset();
    HUDScore::SetActive(false);
    EXPECT_FALSE(HUDScore::cs->goCanvas->activeSelf());
    HUDScore::SetActive(true);
    EXPECT_FALSE(Row(9));
    EXPECT_EQ(At(7), Vector2(-8, 0));
    PLH::player.fill(nullptr);
    // Sorting without players must also wipe the old ranking, not just set the count to zero.
    HUDScore::SortPlayers();
    EXPECT_EQ(HUDScore::c, 0);
    EXPECT_EQ(HUDScore::sorted[0], -1);
}

TEST_F(Scoreboard, NumbersAreASnapshotRewrittenOnlyForMarkedRows) {
    PlayerData* p = Add(3, 0, 1);
    p->money = 1500;
    p->prime = 1;
    p->localplayer = true;
    HUDScore::SetActive(true);
    EXPECT_EQ(Row(3)->m->text, "1500$");
    EXPECT_TRUE(Near(Row(3)->nick->color, HUD::color_yellow));
    EXPECT_TRUE(Near(Row(3)->goPanel->GetComponent<engine::Image>()->color, Color(1, 1, 1, 0.25f)));

    // A frag while the board is open shows only after it is closed and opened again.
    p->frags = 2;
    // Marks the row but writes nothing yet; the text changes when SetActive(true) is next called.
    HUDScore::UpdateStats(3);
    EXPECT_EQ(Row(3)->f->text, "1");
    HUDScore::SetActive(false);
    HUDScore::SetActive(true);
    EXPECT_EQ(Row(3)->f->text, "2");

    // Unmarked rows and ids outside the table are left alone; the name is written once.
    p->frags = 3;
    p->playername = "Renamed";
    for (int id : {-1, 10, 200}) HUDScore::UpdateStats(id);
    // The board is already open here. A repeated SetActive(true) still rewrites marked rows, as
    // the money type change below relies on, but this row was not marked.
    HUDScore::SetActive(true);
    EXPECT_EQ(Row(3)->f->text, "2");
    EXPECT_EQ(Row(3)->nick->text, "P3");

    HUD::moneytype = 1;
    HUDScore::UpdateStats(3);
    HUDScore::SetActive(true);
    EXPECT_EQ(Row(3)->m->text, "1500 PTS");
    EXPECT_EQ(HUDScore::cs->tGamePanMoney0->text, "GAME_PTS");
    EXPECT_EQ(HUDScore::cs->tGamePanMoney1->text, "GAME_PTS");
}

TEST_F(Scoreboard, AccountIdsOnlyForASignedInViewer) {
    Add(0, 0, 0)->gid = 123;
    Add(1, 1, 0)->gid = 0;
    HUDScore::SetActive(true);
    EXPECT_FALSE(Row(0)->goID->activeSelf()) << "signed out: no ids";

    Main::gid = 5;
    // Both rows were written while signed out, so they need marking before the new viewer id can
    // affect them.
    for (int id : {0, 1}) HUDScore::UpdateStats(id);
    HUDScore::SetActive(true);
    EXPECT_TRUE(Row(0)->goID->activeSelf());
    EXPECT_EQ(Row(0)->id->text, "ID:123");
    std::set<std::string> seen;
    // A player without an account id gets a made-up number after "ID:#". Six rewrites are compared
    // as a set, since two draws in a row could happen to match.
    for (int i = 0; i < 6; ++i) {
        HUDScore::UpdateStats(1);
        HUDScore::SetActive(true);
        const std::string& t = Row(1)->id->text;
        ASSERT_EQ(t.rfind("ID:#", 0), 0u) << t;
        seen.insert(t);
    }
    EXPECT_GT(seen.size(), 1u) << "a new number whenever the row is rewritten";
}

TEST_F(Scoreboard, NextMapBarOnlyWhileShownAndOnlyOne) {
    HUDScore::AddLoadingBar(10);
    EXPECT_FALSE(HUDScore::goBar) << "hidden board: no bar";

    HUDScore::SetActive(true);
    HUDScore::AddLoadingBar(10);
    // Replaces the ten-second bar. At 2 s this one is halfway, 1 - 0.99 * 0.5 = 0.505, where the
    // ten-second bar would still be near 0.8.
    HUDScore::AddLoadingBar(4);
    Step();
    int bars = 0;
    // Counts the children by name, because goBar refers to one bar and could not reveal a
    // leftover.
    for (Transform* t : HUDScore::cs->goCanvas->transform()->children())
        bars += t->gameObject()->name.rfind("bar_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(bars, 1);
    ASSERT_TRUE(HUDScore::goBar);
    EXPECT_EQ(HUDScore::goBar->GetComponent<engine::RectTransform>()->anchoredPosition, Vector2(0, -266));
    Run(2);
    EXPECT_NEAR(HUDScore::goBar->transform()->localScale().x, 1 - 0.99f * 0.5f, 0.02f);
    Run(2.5f);
    EXPECT_NEAR(HUDScore::goBar->transform()->localScale().x, 0.01f, 1e-3f);

    // A second reference to the same object, which reads as null once the bar is destroyed; goBar
    // being cleared would not show that by itself.
    Ref<GameObject> bar = HUDScore::goBar;
    HUDScore::SetActive(false);
    Step();
    EXPECT_FALSE(bar);
    EXPECT_FALSE(HUDScore::goBar);
}

TEST_F(Scoreboard, RowsGoWithDeleteAndClear) {
    Add(1, 0, 0);
    Add(2, 1, 0);
    HUDScore::SetActive(true);
    // Kept apart from the rows, which drop their own references at once, so that the panels can be
    // checked after the frame that destroys them.
    Ref<GameObject> one = Row(1)->goPanel, two = Row(2)->goPanel;
    HUDScore::DeletePlayerPanel(1);
    // No player was added in slot 11; the call must pass without touching the remaining row.
    HUDScore::DeletePlayerPanel(11);
    EXPECT_FALSE(Row(1));
    HUDScore::Clear();
    EXPECT_FALSE(Row(2));
    Step();
    EXPECT_FALSE(one);
    EXPECT_FALSE(two);
}

TEST_F(Scoreboard, AvatarOutsideTheCacheLeavesTheIconUnchanged) {
    GameObject* go = GameObject::Create("icon");
    auto* img = go->AddComponent<engine::Image>();
    // Red makes both outcomes visible: a refused id leaves it, while a cached avatar resets the
    // tint to white so the picture shows in its own colours.
    img->color = Color(1, 0, 0, 1);
    for (int id : {-1, 64}) HUDScore::SetAvatar(img, id);
    EXPECT_EQ(img->sprite, nullptr);
    EXPECT_EQ(img->color, Color(1, 0, 0, 1));
    HUDScore::SetAvatar(img, 1);
    EXPECT_NE(img->sprite, nullptr);
    EXPECT_EQ(img->sprite, HUDScore::avatars[1]);
    EXPECT_EQ(img->color, Color::white());
}

}  // namespace
