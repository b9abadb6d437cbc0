// The kill feed and the chat lines: row choice, order and places, widths, colours, expiry, and the
// escaping of other players' names and messages.
#include <memory>
#include <vector>

#include "core/PlayerData.h"
#include "engine/gui/RichText.h"
#include "hud/HUDIndicator.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/HudNotices.h"

namespace {

using Rows = std::vector<std::string>;
using hudtest::Near;

// Sends kills and chat messages to HUDIndicator and checks which row each one takes, where it is
// placed, how wide it is and when it leaves. Both lists have five reusable widgets, dm for kills
// and cm for chat, whose index says nothing about their place on screen; order follows age. Ten
// players fill slots 0 to 9, with player 0 as the local one. Expected widths are measured with the
// feed's own font rather than written as constants, so the layout checks compare the spacing
// around the names.
class KillFeed : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        ind = HUDIndicator::cs;
        ASSERT_NE(ind, nullptr);
        Controll::localid = 0;
        const char* names[] = {"Me", "Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal", "Ivy"};
        // Teams alternate, so Ann (1) is on team 1 and Bob (2) on team 0; the name colour checks
        // rely on this.
        for (int i = 0; i < 10; ++i) Player(i, names[i], i % 2);
    }
    static void Player(int id, const std::string& name, int team) {
        auto p = std::make_shared<GameClass::PlayerData>();
        p->id = id;
        p->playername = name;
        p->team = team;
        PLH::player[static_cast<size_t>(id)] = p;
    }
    // The width the feed's name widget gives `s` drawn without markup.
    float Plain(const std::string& s) const {
        // A separate widget is used so that measuring does not disturb a row. It copies the font
        // and size of the killer's name but turns markup off, so tags count as ordinary letters.
        auto* t = GameObject::Create("measure")->AddComponent<engine::Text>();
        t->font = ind->dm[0]->textA->font;
        t->fontSize = ind->dm[0]->textA->fontSize;
        t->supportRichText = false;
        return HUDIndicator::GetSizeOfWord(t, s);
    }
    static float X(const Ref<GameObject>& go) {
        return go->GetComponent<engine::RectTransform>()->anchoredPosition.x;
    }

    HUDIndicator* ind = nullptr;
};

TEST_F(KillFeed, SixthKillReusesTheOldestRowAtTheBottom) {
    for (int i = 1; i <= 5; ++i) {
        HUDIndicator::SetDeathMsg(i, 0, 0, 5);
        // The gaps give the rows different ages, so it is clear which one is oldest and when each
        // expires.
        Run(0.1f);
    }
    EXPECT_EQ(testsupport::FeedRows(), (Rows{"Ann>Me", "Bob>Me", "Cy>Me", "Dee>Me", "Eve>Me"}));
    std::vector<float> ys;
    // Collected by row index, not by screen order: the first row starts at the top at 150 and each
    // later one sits 32 lower.
    for (const auto& d : ind->dm) ys.push_back(d->rt->anchoredPosition.y);
    EXPECT_EQ(ys, (std::vector<float>{150, 118, 86, 54, 22}));

    HUDIndicator::SetDeathMsg(6, 0, 0, 5);
    EXPECT_EQ(testsupport::FeedRows(), (Rows{"Bob>Me", "Cy>Me", "Dee>Me", "Eve>Me", "Fay>Me"}));
    EXPECT_EQ(ind->dm[0]->rt->anchoredPosition.y, 22) << "the oldest row, reused, is now the newest";
    EXPECT_EQ(ind->dm[1]->rt->anchoredPosition.y, 150);
    EXPECT_EQ(testsupport::FeedRows().size(), 5u);

    // Rows leave 7 s after their kill; the rest move up. A hidden row is taken before the oldest.
    Run(6.65f);  // the second kill (0.1 s) has gone, the third (0.2 s) not yet
    EXPECT_EQ(testsupport::FeedRows(), (Rows{"Cy>Me", "Dee>Me", "Eve>Me", "Fay>Me"}));
    EXPECT_EQ(ind->dm[2]->rt->anchoredPosition.y, 150);
    // Row 1 was freed when Bob's kill expired, while row 2 still shows Cy, the oldest visible
    // kill. Gus must land in row 1 and push nobody out.
    HUDIndicator::SetDeathMsg(7, 0, 0, 5);
    EXPECT_EQ(ind->dm[1]->textA->text, "Gus");
    Run(7.1f);
    EXPECT_TRUE(testsupport::FeedRows().empty());
}

TEST_F(KillFeed, RowLayoutByHeadShotAndWeapon) {
    // Hit box 3 alone brings the head shot icon. Weapons 51 and 54 get the wide box of 96, and
    // their neighbours 50 and 55 check both edges at 64.
    struct Case {
        int hitbox, weapon;
        float box;
        bool head;
    } cases[] = {
        {0, 5, 64, false},  {3, 5, 64, true},   {3, 51, 96, true},
        {1, 54, 96, false}, {2, 50, 64, false}, {3, 55, 64, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon * 10 + c.hitbox);
        HUDIndicator::SetDeathMsg(1, 2, c.hitbox, c.weapon);
        auto* d = ind->dm[0].get();
        ASSERT_TRUE(d->show);
        const float A = Plain("Ann"), V = Plain("Bob");
        // Guards the sums below: if measuring returned 0, the layout checks would say nothing
        // about the name's width.
        EXPECT_GT(A, 20);
        EXPECT_EQ(d->rtWeapon->sizeDelta, Vector2(c.box, 32));
        EXPECT_FLOAT_EQ(X(d->goWeapon), A + 16);
        EXPECT_EQ(d->goIconHS->activeSelf(), c.head);
        EXPECT_FALSE(d->goIconW->activeSelf());
        // With a name 30 wide and a box of 64, the weapon is at 46 and the victim at 118. A head
        // shot puts its icon at 113 and moves the victim to 142, which is the same 24 by which the
        // row grows.
        if (c.head) {
            EXPECT_FLOAT_EQ(X(d->goIconHS), A + 16 + c.box + 3);
            EXPECT_FLOAT_EQ(X(d->goV), A + c.box + 48);
            EXPECT_FLOAT_EQ(d->rt->sizeDelta.x, A + V + c.box + 56) << "24 wider";
        } else {
            EXPECT_FLOAT_EQ(X(d->goV), A + c.box + 24);
            EXPECT_FLOAT_EQ(d->rt->sizeDelta.x, A + V + c.box + 32);
        }
        // Frees row 0, so the next case is laid out there again, where d looks for it.
        HUDIndicator::Clear();
    }
}

TEST_F(KillFeed, BackgroundsAndNameColours) {
    const Color blue(35 / 255.0f, 45 / 255.0f, 65 / 255.0f, 200 / 255.0f), red(1, 0, 0, 100 / 255.0f),
        black(0, 0, 0, 100 / 255.0f);
    // In the suicide case both conditions hold at once; blue shows that being the killer is
    // decided before being the victim.
    struct Case {
        const char* what;
        int killer, victim;
        Color back;
    } cases[] = {
        {"by the local player", 0, 3, blue},
        {"of the local player", 3, 0, red},
        {"neither", 2, 3, black},
        {"suicide of the local player", 0, 0, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HUDIndicator::SetDeathMsg(c.killer, c.victim, 0, 5);
        EXPECT_TRUE(Near(ind->dm[0]->imgBack->color, c.back));
        HUDIndicator::Clear();
    }
    // Colours exist for teams 0 and 1; any other team falls back to white, and must not be used as
    // an index.
    PLH::Get(4)->team = 2;
    HUDIndicator::SetDeathMsg(1, 4, 0, 5);
    EXPECT_TRUE(Near(ind->dm[0]->textA->color, HUD::color_team[1]));
    EXPECT_TRUE(Near(ind->dm[0]->textV->color, Color(1, 1, 1, 1))) << "outside both teams";

    // Empty or outside slots add nothing.
    HUDIndicator::Clear();
    PLH::player[7].reset();
    // Slot 7 has just been emptied, and -1 and 10 lie on either side of the table; each is tried
    // as killer or victim.
    for (auto [a, v] : {std::pair{7, 1}, {1, 7}, {-1, 1}, {1, 10}}) HUDIndicator::SetDeathMsg(a, v, 0, 5);
    EXPECT_TRUE(testsupport::FeedRows().empty());
}

TEST_F(KillFeed, ChatLinesStackUpFromTheNewest) {
    HUDIndicator::SetChatMsg(1, 0, "one");
    Run(0.1f);
    HUDIndicator::SetChatMsg(2, 1, "two");
    Run(0.1f);
    EXPECT_EQ(testsupport::ChatLines(), (Rows{"Ann: one", "Bob: two"}));
    EXPECT_EQ(ind->cm[1]->rt->anchoredPosition, Vector2(0, 0)) << "the newest at the bottom";
    EXPECT_EQ(ind->cm[0]->rt->anchoredPosition, Vector2(0, 32));
    EXPECT_TRUE(Near(ind->cm[0]->back->color, ind->c0));
    EXPECT_TRUE(Near(ind->cm[1]->back->color, ind->c1)) << "a team line";
    EXPECT_TRUE(Near(ind->cm[1]->textname->color, HUD::color_team[0]));

    // Name and message are separate widgets. The message starts 8 after the name, and the
    // background ends 8 after the message.
    const float N = HUDIndicator::GetSizeOfWord(ind->cm[0]->textname.get(), "Ann");
    const float M = HUDIndicator::GetSizeOfWord(ind->cm[0]->textmsg.get(), ": one");
    EXPECT_FLOAT_EQ(ind->cm[0]->rt->sizeDelta.x, N + 8 + M + 8);
    EXPECT_FLOAT_EQ(X(ind->cm[0]->goMsg), N + 8);

    for (int i = 3; i <= 6; ++i) HUDIndicator::SetChatMsg(i, 0, std::to_string(i));
    EXPECT_EQ(testsupport::ChatLines(), (Rows{"Bob: two", "Cy: 3", "Dee: 4", "Eve: 5", "Fay: 6"}));
    EXPECT_EQ(ind->cm[0]->rt->anchoredPosition.y, 0) << "the sixth took the oldest line";
    EXPECT_EQ(ind->cm[1]->rt->anchoredPosition.y, 128);

    // Senders outside the table or missing change nothing; lines leave after 15 s.
    PLH::player[8].reset();
    for (int id : {-1, 10, 255, 8}) HUDIndicator::SetChatMsg(id, 0, "x");
    EXPECT_EQ(testsupport::ChatLines().size(), 5u);
    // The clock is now at 15.15 s: "two", sent at 0.1 s, has passed its 15 s, while the four lines
    // sent at 0.2 s have 0.05 s left.
    Run(14.95f);
    EXPECT_EQ(testsupport::ChatLines(), (Rows{"Cy: 3", "Dee: 4", "Eve: 5", "Fay: 6"}));
    Run(0.2f);
    EXPECT_TRUE(testsupport::ChatLines().empty());
}

TEST_F(KillFeed, ChatZoneFollowsTheHudChatRectangle) {
    hud->rtChatZone->anchoredPosition = Vector2(300, -200);
    hud->rtChatZone->sizeDelta = Vector2(360, 160);
    HUDIndicator::SetChatMsg(1, 0, "hi");
    // The zone is moved half the rectangle's width left and half its height down, then up by 16
    // scaled to 12, which gives (120, -268).
    EXPECT_EQ(ind->rtChatZone->anchoredPosition, Vector2(300 - 180, -200 - 80 + 16 * 0.75f));
    EXPECT_EQ(ind->rtChatZone->localScale(), Vector3(0.75f, 0.75f, 0.75f));
}

TEST_F(KillFeed, OtherPlayersCannotInjectMarkup) {
    // Holds a closed colour tag and a size tag left open, so both complete and unfinished markup
    // are tried.
    const std::string evil = "<color=red>Mal</color><size=200>";
    PLH::Get(1)->playername = evil;
    HUDIndicator::SetDeathMsg(1, 2, 0, 5);
    HUDIndicator::SetChatMsg(1, 0, "<b>loud</b>");
    auto* d = ind->dm[0].get();
    // Stripping real markup must leave the name's own tags in place, which shows that they are
    // text to the parser.
    EXPECT_EQ(engine::RichText::Strip(d->textA->text), PLH::EscapeRich(evil));
    for (const auto& span : engine::RichText::Parse(d->textA->text)) {
        EXPECT_FALSE(span.color) << "no colour markup took effect";
        EXPECT_EQ(span.size, 0);
    }
    EXPECT_FLOAT_EQ(X(d->goWeapon), Plain(PLH::EscapeRich(evil)) + 16) << "measured as drawn, tags and all";
    EXPECT_FLOAT_EQ(Plain(PLH::EscapeRich(evil)), Plain(evil)) << "the escape takes no room";
    EXPECT_EQ(testsupport::ChatLines().back(), PLH::EscapeRich(evil) + ": " + PLH::EscapeRich("<b>loud</b>"));
    for (const auto& span : engine::RichText::Parse(ind->cm[0]->textmsg->text)) EXPECT_FALSE(span.bold);

    // The client's own markup around the victim's name in the centre message still works.
    HUDIndicator::SetFragMsg(0, 1, 0);
    auto spans = engine::RichText::Parse(ind->txtFragMessage->text);
    // Two spans are needed because the first and last are compared: the fixed words have no
    // colour, while the victim's name takes the client's colour and not the one in its own text.
    ASSERT_GE(spans.size(), 2u);
    EXPECT_FALSE(spans.front().color);
    ASSERT_TRUE(spans.back().color);
    EXPECT_EQ(engine::RichText::Strip(ind->txtFragMessage->text), "GAME_KILL " + PLH::EscapeRich(evil));
}

}  // namespace
