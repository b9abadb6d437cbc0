// The end-of-match score table (ratio colours and format, five lines a team, the action marks) and
// the reward panel (base and premium amounts, the level bar filling and rolling over, the skip).
#include <locale>

#include "core/DataUtil.h"
#include "core/SceneLookup.h"
#include "engine/gui/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/HUDBadge.h"
#include "menus/GUIHome.h"
#include "tests/hud/GameEndFixture.h"

using namespace hudtest;

namespace {

// These tests add players and set Game::winteam first; Make() then ranks the players and builds
// the end screen, and CalcScore() fills the ScoreLine widgets from the result. The pointer end is
// null until Make() has run, and a later Make() replaces it, so nothing read through it may be
// kept across a rebuild.
class ScoreTable : public GameEndFixture {
protected:
    // Dereferences without a check, so it may be called only after Make() has succeeded.
    UIGameEnd& Ui() { return *end->uiEnd; }
    // Ranking comes first because the end screen is built from the ranked rows. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void Make() {
        Rank();
        end = MakeEnd();
        ASSERT_TRUE(end && end->uiEnd);
    }
    GameEnd* end = nullptr;
};

TEST_F(ScoreTable, RatioColoursAndFormat) {
    Game::winteam = 0;
    struct Case {
        int k, d;
        const char* text;
        bool red, green;
    };
    // With no deaths the kills themselves are the ratio, so 6 and 0 give 6.00. 3 / 4 = 0.75 is
    // below 1 and red, and 2 / 2 is neither red nor green. Kills fall from case to case, so case i
    // is ranked onto line i.
    const Case cases[] = {
        {6, 0, "6.00", false, true}, {3, 4, "0.75", true, false}, {2, 2, "1.00", false, false}};
    for (int i = 0; i < 3; ++i) {
        Add(i, 0, cases[i].k)->deaths = cases[i].d;
    }
    Make();
    const Color tmpl = Ui().ScoreLine[2].kd->color;
    end->CalcScore();
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        const auto& line = Ui().ScoreLine[static_cast<size_t>(i)];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(line.kd->text, c.text);
        const Color want = c.red ? Color(1, 0, 0, 1) : c.green ? Color(0, 1, 0, 1) : tmpl;
        EXPECT_EQ(line.kd->color, want) << "exactly 1 keeps its colour";
    }

    // Shown again with the first player at exactly 1: the green stays.
    PLH::player[0]->deaths = 6;
    (*GameEnd::ps)[0]->d = 6;
    // Deaths were changed both in the live player and in the ranked row, so the result does not
    // depend on which one is read. 6 / 6 gives 1.00, which sets no colour, and the green of the
    // first call remains.
    end->CalcScore();
    EXPECT_EQ(Ui().ScoreLine[0].kd->text, "1.00");
    EXPECT_EQ(Ui().ScoreLine[0].kd->color, Color(0, 1, 0, 1));
}

// What a text widget shows of its text: the markup taken out, the escapes' zero-width spaces too.
std::string Visible(const Ref<engine::Text>& t) {
    // A missing widget gives a text that equals none of the expected names, so the comparison
    // fails instead of crashing.
    std::string out = t ? engine::RichText::Strip(t->text) : "<no text>";
    // The three bytes are one zero-width space in UTF-8 and must go together. Each pass shortens
    // the string, so the loop ends.
    for (size_t at; (at = out.find("\xE2\x80\x8B")) != std::string::npos;) out.erase(at, 3);
    return out;
}

// A name that looks like markup appears as typed wherever a screen shows a player's name: the
// scoreboard, the killed-by card, the podium panels and the score table.
TEST_F(ScoreTable, NamesThatLookLikeMarkupShowAsTyped) {
    // One name has a complete pair of tags, the other an opening tag that is never closed.
    const std::string evil = "<size=120>X</size>", other = "<color=red>Y";
    Game::winteam = 0;
    Add(0, 0, 5, 0, true)->playername = evil;
    Add(1, 0, 3)->playername = other;
    HUDScore::SetActive(true);
    ASSERT_TRUE(HUDScore::cs->ps[0] && HUDScore::cs->ps[1]);
    EXPECT_EQ(Visible(HUDScore::cs->ps[0]->nick), evil);
    EXPECT_EQ(Visible(HUDScore::cs->ps[1]->nick), other);

    // The card ignores Show() while the match canvas is hidden, so the canvas has to be active
    // first.
    Main::goCanvas->SetActive(true);
    ASSERT_NE(HUDBadge::cs, nullptr);
    HUDBadge::cs->Show(5, evil, 0, 40, 0, 3, 4, 120, 75);
    EXPECT_EQ(Visible(HUDBadge::cs->tName), evil);

    HUDScore::SetActive(false);
    Make();
    std::vector<std::string> panels;
    // Rows without a podium panel are skipped. Both players are on the winning team, so both have
    // one, and the names come out in ranking order.
    for (const auto& row : *GameEnd::ps)
        if (row && row->goInfo)
            panels.push_back(Visible(Ref<engine::Text>(
                SceneLookup::FindComponentBelow<engine::Text>(row->goInfo.get(), "Nick/Text"))));
    EXPECT_EQ(panels, (std::vector<std::string>{evil, other}));
    end->CalcScore();
    EXPECT_EQ(Visible(Ui().ScoreLine[0].name), evil);
    EXPECT_EQ(Visible(Ui().ScoreLine[1].name), other);
}

// A number format with a decimal comma, as several of the client's languages have.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(ScoreTable, RatioKeepsThePointUnderACommaLocale) {
    // The locale takes over the facet and deletes it with its last copy, so there is no delete
    // here. The call returns the former global locale, which is needed to put it back.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    Game::winteam = 0;
    Add(0, 0, 3)->deaths = 2;
    Make();
    end->CalcScore();
    const std::string shown = Ui().ScoreLine[0].kd->text;
    // The global locale belongs to the whole process, so it is restored before the checks. The
    // shown text was copied while the comma was still in force: 3 / 2 must read 1.50, not 1,50.
    std::locale::global(before);
    EXPECT_EQ(shown, "1.50");
    EXPECT_EQ(FormatRatio(0.5f), "0.50");
}

TEST_F(ScoreTable, FiveLinesATeamWithLocalAndPremiumMarks) {
    Game::winteam = 0;
    for (int i = 0; i < 6; ++i) Add(i, 0, 20 - i);  // six of team 0
    Add(6, 1, 3, 0, true);
    Add(7, 1, 1)->prime = 1;
    // With 50 kills this player would head the table if its team were not left out.
    Add(8, 2, 50);  // a third team has no line
    Make();
    const std::string line7 = Ui().ScoreLine[7].name->text;
    end->CalcScore();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Ui().ScoreLine[static_cast<size_t>(i)].name->text, "P" + std::to_string(i));
    EXPECT_EQ(Ui().ScoreLine[5].name->text, "P6");
    EXPECT_TRUE(Ui().ScoreLine[5].me);
    EXPECT_FLOAT_EQ(Ui().ScoreLine[5].bg->color.a, 0.7f);
    EXPECT_EQ(Ui().ScoreLine[6].name->text, "P7");
    // The premium player is marked by the colour of the kill count.
    EXPECT_TRUE(Near(Ui().ScoreLine[6].k->color, HUD::color_yellow));
    EXPECT_EQ(Ui().ScoreLine[7].name->text, line7) << "lines without a row keep the template's contents";
    EXPECT_EQ(Ui().score0ct->text, HUDScore::cs->score0_text->text);

    // The marks: like after add-friend replaces the icon; the local and empty lines never get one.
    Click(Ui().BAddFriendButton->gameObject());
    ASSERT_TRUE(Ui().ScoreLine[0].actionIcon);
    EXPECT_TRUE(Ui().ScoreLine[0].actionIcon->enabled());
    EXPECT_EQ(Ui().ScoreLine[0].actionIcon->sprite, Ui().BAddFriendImg->sprite);
    Click(Ui().BLikeButton->gameObject());
    EXPECT_EQ(Ui().ScoreLine[0].actionIcon->sprite, Ui().BLikeImg->sprite);
    // If both buttons had the same picture, the check above would pass even when the icon was
    // never replaced.
    EXPECT_NE(Ui().BLikeImg->sprite, Ui().BAddFriendImg->sprite);
    EXPECT_FALSE(Ui().ScoreLine[5].actionIcon->enabled()) << "the local line";
    EXPECT_FALSE(Ui().ScoreLine[7].actionIcon->enabled()) << "an empty line";
}

// Carries on from the score table: Open() puts the account values and a list of cached rewards in
// place, builds the end screen and presses continue, which brings up the reward panel. In the
// list, kind 0 is coins, kind 1 is experience and kind 2 is ignored here.
class RewardPanel : public ScoreTable {
protected:
    void TearDown() override {
        // The list is static and would otherwise carry its rewards into the next test.
        GUIHome::cnlist.clear();
        ScoreTable::TearDown();
    }
    // Everything is set before the click, because continue shows the rewards only for a positive
    // gid and a list that is not empty. One local winner is enough to fill the screen.
    void Open(int exp, std::vector<GameClass::CachedNotification> list, int prime = 0) {
        Main::gid = 7;
        Main::prime = prime;
        Main::exp = exp;
        GUIHome::cnlist = std::move(list);
        Game::winteam = 0;
        Add(0, 0, 1, 0, true);
        Make();
        Click(Ui().bContinue->gameObject());
    }
    std::string T(const Ref<engine::Text>& t) { return t->text; }
};

TEST_F(RewardPanel, CoinsInBaseAndPremiumColumns) {
    struct Case {
        int prime;
        const char* base;
        const char* premium;
    };
    // The same 7 coins are read in two ways. For a premium player they are the premium amount and
    // the base is 7 / 2 = 3, rounded down; for the others they are the base and premium would be
    // 14.
    for (auto c : {Case{1, "3", "7"}, Case{0, "7", "14"}}) {
        SCOPED_TRACE(c.prime);
        Open(0, {{0, 7}, {2, 99}}, c.prime);
        EXPECT_EQ(T(Ui().CoinBText), c.base);
        EXPECT_EQ(T(Ui().CoinPText), c.premium);
        const Color grey(0.5f, 0.5f, 0.5f, 1);
        EXPECT_EQ(Ui().CoinBText->color == grey, c.prime == 1) << "the column that does not apply is grey";
        EXPECT_EQ(Ui().CoinPText->color == grey, c.prime == 0);
        EXPECT_EQ(Ui().goPrime->activeSelf(), c.prime == 0);
        if (c.prime == 0) {
            EXPECT_NE(T(Ui().tPrime).find("<color=#FFE100>SHOP_PRIME_PURCHASE GAMEEND_REWARD_PRIME"),
                      std::string::npos);
        }
        EXPECT_EQ(T(Ui().ExpBText), "0") << "kind 2 changes nothing";
        // Both cases share one test and TearDown comes only after the last, so the scene and the
        // player slots are emptied by hand before the next Open().
        Object::DestroyImmediate(world.get());
        PLH::player.fill(nullptr);
    }
}

TEST_F(RewardPanel, ExperienceFillsTheBarWithinTheLevel) {
    // Ten points into level 5. The reward of 20 moves the bar from 10 to 30, while the total line
    // counts from zero and shows start + 20.
    const int start = DataUtil::CalcExp(5) + 10;
    Open(start, {{1, 20}});
    EXPECT_EQ(end->lvl, 5);
    EXPECT_EQ(T(Ui().CurLevelText), "GAMEEND_LVL5");
    EXPECT_EQ(T(Ui().CurLevelInfo),
              fmt::format("<color=#ffe100>30</color>/{}", DataUtil::CalcNeedExp(start)));
    EXPECT_EQ(T(Ui().AllLevelInfo), fmt::format("GAMEEND_ALLEXP{}/{}", start + 20, DataUtil::CalcExp(6)));
    EXPECT_EQ(Ui().sliderAnimExp->maxValue, static_cast<float>(DataUtil::CalcNeedExp(start)));
    Run(0.3f);
    EXPECT_GT(Ui().sliderAnimExp->value, 10);
    EXPECT_LT(Ui().sliderAnimExp->value, 30);
    EXPECT_EQ(Ui().sliderCurrent->value, 10) << "the current bar follows later";
    // 0.7 s after the click the animated bar has arrived; the current bar is checked at 0.9 s.
    Run(0.4f);
    EXPECT_EQ(Ui().sliderAnimExp->value, 30);
    Run(0.2f);
    EXPECT_EQ(Ui().sliderCurrent->value, 30);
}

TEST_F(RewardPanel, ExactFillAndDoubleRollOver) {
    // An exact fill: the bar fills, 1.5 s later the next level with nothing left to add.
    const int start = DataUtil::CalcExp(5);
    const int span5 = DataUtil::CalcNeedExp(start);
    Open(start, {{1, span5}});
    EXPECT_EQ(end->lvl, 5);
    // 1.4 s and 1.6 s enclose the roll-over at 1.5 s from both sides.
    Run(1.4f);
    EXPECT_EQ(end->lvl, 5);
    Run(0.2f);
    EXPECT_EQ(end->lvl, 6);
    EXPECT_EQ(end->expActual, 0);
    EXPECT_EQ(Ui().sliderAnimExp->value, 0);
    // Long enough for two more roll-overs, so a leftover amount would show as level 7.
    Run(3);
    EXPECT_EQ(end->lvl, 6);
    Object::DestroyImmediate(world.get());
    PLH::player.fill(nullptr);

    // More than two spans: two roll-overs, 1.5 s apart.
    const int span6 = DataUtil::CalcExp(7) - DataUtil::CalcExp(6);
    Open(start, {{1, span5 + span6 + 5}});
    Run(1.6f);
    EXPECT_EQ(end->lvl, 6);
    // Now 3.1 s in, just past the second roll-over at 3.0 s. Both spans are used up and 5 points
    // remain in level 7.
    Run(1.5f);
    EXPECT_EQ(end->lvl, 7);
    EXPECT_EQ(end->expActual, 5);
    EXPECT_EQ(T(Ui().ExpBText), std::to_string(span5 + span6 + 5)) << "the columns keep the whole reward";
    EXPECT_EQ(end->expActualFull, DataUtil::CalcExp(7) + 5);
}

TEST_F(RewardPanel, TopLevelStopsAtTheEndOfItsSpan) {
    const int start = DataUtil::CalcExp(100) + 10;
    const int span = DataUtil::CalcNeedExp(start);
    // Three spans would mean several roll-overs at a lower level. At level 100 there is none, and
    // the 10 points already there plus the reward are cut to one span.
    Open(start, {{1, span * 3}});
    EXPECT_EQ(end->lvl, 100);
    Run(5);
    EXPECT_EQ(end->lvl, 100);
    EXPECT_EQ(end->expActual, span) << "the bar stops full";
    EXPECT_EQ(Ui().sliderAnimExp->value, static_cast<float>(span));
}

TEST_F(RewardPanel, SignedOutOrEmptyCacheGoesStraightToTheScoreTable) {
    struct Case {
        int gid;
        bool notes;
    };
    // Zero and a negative gid both count as signed out, even with a reward waiting. The last case
    // is signed in with nothing to show.
    for (auto c : {Case{0, true}, Case{-3, true}, Case{7, false}}) {
        SCOPED_TRACE(c.gid);
        Open(100, c.notes ? std::vector<GameClass::CachedNotification>{{0, 7}}
                          : std::vector<GameClass::CachedNotification>{});
        Main::gid = c.gid;
        // Open pressed continue while signed in; press it on a fresh screen signed out.
        Object::DestroyImmediate(world.get());
        // Destroying the scene leaves the players in their slots, so Make() can rank the same
        // player again without another Add().
        Make();
        Click(Ui().bContinue->gameObject());
        EXPECT_EQ(Ui().rtScore->anchoredPosition.y, 0);
        EXPECT_FALSE(Ui().goBack->activeSelf());
        EXPECT_FALSE(Ui().goContinue->activeSelf());
        // The coin text still reads 0, so the waiting 7 coins were not counted on the way past the
        // rewards.
        EXPECT_EQ(T(Ui().CoinBText), "0");
        Object::DestroyImmediate(world.get());
        PLH::player.fill(nullptr);
    }
}

}  // namespace
