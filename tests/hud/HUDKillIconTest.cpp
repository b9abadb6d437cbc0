// The kill icon and its multi-kill row, stepped through their timeline on the manual clock.
#include <vector>

#include "tests/hud/HudFixture.h"

namespace {

using hudtest::Near;

// Steps the kill icon through its timeline by calling HUD::SetFrag and then running a manual
// clock, so a check's moment is the sum of the runs since the last kill. One kill pops the large
// icon, drops it, grows a small icon into a row, fades the row and finally hides everything. The
// cases follow one kill, then a growing row, then the tints of that row, then a kill that
// interrupts the one before. The HUD keeps the kill count between calls, so a case that needs a
// fresh row resets it first.
const Color kYellow(1, 235 / 255.0f, 4 / 255.0f, 1);

class KillIcon : public hudtest::HudFixture {
protected:
    float X(int i) const { return hud->rtKISmallFrag[i]->anchoredPosition.x; }
    bool Shown(int i) const { return hud->goKISmallFrag[i]->activeSelf(); }
    Color Tint(int i) const { return hud->goKISmallFrag[i]->GetComponent<engine::Image>()->color; }
    float Scale(int i) const { return hud->rtKISmallFrag[i]->localScale().x; }
    // Kills one after another, each after the previous one's row has slid.
    void Kills(int n, int headAt = -1) {
        for (int i = 0; i < n; ++i) {
            // headAt is zero-based and kind 3 is the head shot: Kills(5, 1) sends 0, 3, 0, 0, 0.
            // The default -1 matches no index, so all kills are plain.
            HUD::SetFrag(i == headAt ? 3 : 0);
            // At 1.25 s the slide is finished but the fade, complete by 1.75 s, is not, so the
            // next kill joins a visible row.
            Run(1.25f);
        }
    }
};

TEST_F(KillIcon, FirstHeadShotOfALife) {
    HUD::SetFrag(3);
    EXPECT_TRUE(hud->goKI->activeSelf());
    EXPECT_TRUE(Near(hud->riKIFrag->color, kYellow));
    EXPECT_EQ(hud->riKIFrag->sprite, hud->tFragHeadshot);
    EXPECT_EQ(hud->rtKIFrag->localScale().x, 2.25f);
    EXPECT_EQ(hud->rtKIBack->localScale().x, 0.1f);
    Run(0.3f);
    EXPECT_NEAR(hud->rtKIFrag->localScale().x, 1.0f, 1e-4f) << "the pop is over";
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(X(0), 0.0f);
    EXPECT_NEAR(Scale(0), 0.01f, 1e-4f) << "the small icon waits";
    EXPECT_TRUE(Near(Tint(0), kYellow));
    Run(0.75f);  // 1.05 s: the large icon has dropped
    EXPECT_NEAR(hud->rtKIFrag->anchoredPosition.y, -60.0f, 1e-3f);
    Run(0.2f);  // 1.25 s: the small icon has grown
    EXPECT_NEAR(Scale(0), 1.0f, 1e-4f);
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(Shown(i));
    Run(0.5f);  // 1.75 s: the row has faded
    EXPECT_NEAR(Tint(0).a, 0.0f, 1e-4f);
    EXPECT_TRUE(hud->goKI->activeSelf());
    // The runs add up to 3.05 s, just past the hide time.
    Run(1.3f);
    EXPECT_FALSE(hud->goKI->activeSelf()) << "hidden 3 s after the kill";
    EXPECT_FALSE(hud->bsetfrag);
}

TEST_F(KillIcon, RowPositionsForKillsOneToSeven) {
    struct Case {
        int kills;
        std::vector<float> xs;  // small icons 0.. after the slide; absent icons are hidden
    } cases[] = {
        {1, {0}},
        {2, {16, -16}},
        {3, {32, 0, -32}},
        {4, {48, 16, -16, -48}},
        {5, {64, 32, 0, -32, -64}},
        {6, {96, 64, 32, 0, -32, -64}},
        {7, {96, 64, 32, 0, -32, -64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kills);
        HUD::ResetFrag();
        // The last kill is sent separately so that the row can also be checked at 0.3 s, before it
        // slides.
        Kills(c.kills - 1);
        HUD::SetFrag(0);
        Run(0.3f);
        if (c.kills >= 6) {
            EXPECT_EQ(X(0), 64.0f) << "the oldest starts at the right end";
        }
        Run(0.95f);  // 1.25 s
        for (size_t i = 0; i < 6; ++i) {
            if (i < c.xs.size()) {
                EXPECT_TRUE(Shown(static_cast<int>(i))) << i;
                EXPECT_NEAR(X(static_cast<int>(i)), c.xs[i], 1e-3f) << i;
            } else {
                EXPECT_FALSE(Shown(static_cast<int>(i))) << i;
            }
        }
        if (c.kills >= 6) {
            EXPECT_NEAR(Tint(0).a, 0.0f, 1e-4f) << "the oldest leaves";
        }
        // The count goes on past the six icons, so seven kills read 7.
        EXPECT_EQ(hud->fragcount, c.kills);
    }
}

TEST_F(KillIcon, ColoursTravelWithTheSlideFromTheSeventhKill) {
    // Head shots as kills 2 and 6.
    Kills(5, 1);
    HUD::SetFrag(3);
    Run(1.25f);
    // Yellow has a blue of 4/255, about 0.016. Reading blue alone keeps the check independent of a
    // faded alpha.
    auto yellow = [this](int i) { return Tint(i).b < 0.1f; };
    const std::vector<bool> sixth{false, true, false, false, false, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(yellow(i), sixth[i]) << "sixth kill, icon " << i << " keeps its own";
    HUD::SetFrag(0);  // the seventh
    // The head shots move from icons 1 and 5 to 0 and 4, and the new plain kill takes icon 5. No
    // time is run first, because the colours shift within SetFrag itself.
    const std::vector<bool> seventh{true, false, false, false, true, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(yellow(i), seventh[i]) << "seventh kill, icon " << i;
}

TEST_F(KillIcon, ANewKillCancelsThePendingStepsAndClearFragKeepsTheCount) {
    HUD::SetFrag(0);
    Run(0.5f);
    HUD::SetFrag(0);
    Run(0.6f);  // 1.1 s after the first kill, 0.6 s after the second
    EXPECT_NEAR(hud->rtKIFrag->anchoredPosition.y, 0.0f, 1e-4f) << "the first kill's drop never ran";
    EXPECT_NEAR(hud->rtKIFrag->localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(X(0), 0.0f) << "the first icon waits for the second kill's slide";
    Run(0.65f);
    EXPECT_NEAR(X(0), 16.0f, 1e-3f);
    Run(1.0f);
    EXPECT_TRUE(hud->goKI->activeSelf()) << "the second kill's hide time counts";

    HUD::ClearFrag();
    EXPECT_FALSE(hud->goKI->activeSelf());
    EXPECT_FALSE(hud->goKIFrag->activeSelf());
    EXPECT_FALSE(hud->goKIBack->activeSelf());
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Shown(i));
    EXPECT_EQ(hud->fragcount, 2);
    // With the count still 2 this is the third kill, so it fills icon 2 at -32 instead of starting
    // a new row.
    HUD::SetFrag(0);
    Run(1.25f);
    EXPECT_NEAR(X(2), -32.0f, 1e-3f) << "the row goes on with the third kill";
    HUD::ResetFrag();
    EXPECT_EQ(hud->fragcount, 0);
}

}  // namespace
