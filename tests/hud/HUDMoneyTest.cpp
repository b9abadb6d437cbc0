// The money display and the floating money labels: stacking, reuse, the delayed and the forced
// application with its clamps, and the kinds that are shown but never applied.
#include "core/Main.h"
#include "hud/HUDWeapon.h"
#include "match/Controll.h"
#include "tests/hud/HudFixture.h"

namespace {

using hudtest::Near;

// Follows a money change from HUD::SetMoney to the balance. The call puts up a floating label and
// leaves Controll::Money alone; about 2.15 s later, or at once when forced, the label's amount is
// applied, the balance text is rewritten and the label goes inactive. Kind 1 adds, kind 2
// subtracts, and kind 3 looks like a gain but changes nothing. Inactive labels stay in hud->money
// for reuse, so an index there says nothing about a label's height on screen.
const Color kGrey(0.58f, 0.58f, 0.58f, 1);

class MoneyLabels : public hudtest::HudFixture {
protected:
    static engine::RectTransform* Rect(const GameClass::MoneyUI& m) {
        // anchoredPosition belongs to RectTransform, hence the cast; it yields null for another
        // kind of transform.
        return dynamic_cast<engine::RectTransform*>(m.rt.get());
    }
    float Y(size_t i) const { return Rect(hud->money[i])->anchoredPosition.y; }
};

TEST_F(MoneyLabels, AppliedAfterTwoPointOneFiveSecondsWithinZeroAndSixteenThousand) {
    struct Case {
        int money, kind, value;
        const char* before;
        const char* after;
        // The first two rows hit the clamps: 15900 + 300 = 16200 becomes 16000, and 100 - 300 =
        // -200 becomes 0.
        int applied;
    } cases[] = {
        {15900, 1, 300, "+300$", "16000$", 16000},
        {100, 2, 300, "-300$", "0$", 0},
        {500, 1, 250, "+250$", "750$", 750},
        {500, 3, 250, "+250$", "500$", 500},  // shown as a gain, never applied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // A new HUD starts the case with an empty label list; hud must be reassigned because the
        // fixture's pointer still refers to the previous one.
        hud = testsupport::RemakeHud();
        // Emptied so that the text checked at the end must have been written when the label was
        // applied.
        hud->tMoney->text.clear();
        Controll::Money = c.money;
        HUD::SetMoney(c.kind, c.value);
        ASSERT_EQ(hud->money.size(), 1u);
        const auto& label = hud->money[0];
        EXPECT_EQ(label.text->text, c.before);
        EXPECT_TRUE(label.go->activeSelf());
        EXPECT_EQ(label.go->name, "addmoney_" + std::to_string(label.go->GetInstanceID()));
        EXPECT_EQ(label.go->transform()->parent(), Main::goCanvasDamage->transform());
        EXPECT_TRUE(
            Near(label.text->color, c.kind == 2 ? Color(1, 0, 0, 1) : Color(1, 235 / 255.0f, 4 / 255.0f, 1)));
        EXPECT_EQ(Rect(label)->anchoredPosition, Vector2(-112, -332));
        // The checks at 2.1 s and 2.2 s bracket the 2.15 s delay.
        Run(2.1f);
        EXPECT_EQ(Controll::Money, c.money) << "not yet";
        EXPECT_LT(Rect(label)->anchoredPosition.y, -350.0f) << "on its way down to the money";
        Run(0.1f);
        EXPECT_EQ(Controll::Money, c.applied);
        EXPECT_FALSE(label.active);
        EXPECT_FALSE(label.go->activeSelf());
        EXPECT_EQ(hud->tMoney->text, c.after);
        EXPECT_FALSE(hud->updatemoney);
    }
}

TEST_F(MoneyLabels, LabelsStackAndAReusedOneGoesAboveTheActiveOnes) {
    HUD::SetMoney(1, 10);
    Run(0.5f);
    HUD::SetMoney(1, 20);
    HUD::SetMoney(2, 30);
    ASSERT_EQ(hud->money.size(), 3u);
    // Places are 38 apart, counted from the bottom: y = -332 + 38 * pos.
    EXPECT_EQ(Y(0), -332.0f);
    EXPECT_EQ(Y(1), -294.0f);
    EXPECT_EQ(Y(2), -256.0f);
    // The first label is now 2.2 s old, the other two 1.7 s.
    Run(1.7f);  // the first is applied, the other two are pending
    EXPECT_FALSE(hud->money[0].active);
    EXPECT_TRUE(hud->money[1].active && hud->money[2].active);
    GameObject* first = hud->money[0].go.get();
    HUD::SetMoney(1, 40);
    ASSERT_EQ(hud->money.size(), 3u) << "the applied label is reused";
    EXPECT_EQ(hud->money[0].go.get(), first);
    // Places 1 and 2 are still taken, so the reused label goes to 3, at -332 + 114 = -218,
    // although it keeps index 0.
    EXPECT_EQ(hud->money[0].pos, 3);
    EXPECT_EQ(Y(0), -218.0f);
    EXPECT_EQ(hud->money[0].text->text, "+40$");
    Run(3.0f);
    EXPECT_EQ(Controll::Money, 10 + 20 - 30 + 40);
    HUD::SetMoney(1, 5);
    EXPECT_EQ(hud->money[0].pos, 0) << "none active: the bottom place";
}

TEST_F(MoneyLabels, TheBuyMenuForcesPendingLabelsAndTheBalanceFlashesGreen) {
    Controll::Money = 1000;
    HUD::SetMoney(1, 200);
    HUD::SetMoney(2, 50);
    HUDWeapon::Show(true);  // opening the buy menu
    // Both labels land without any time passing: 1000 + 200 - 50.
    EXPECT_EQ(Controll::Money, 1150);
    EXPECT_EQ(hud->tMoney->text, "1150$");
    EXPECT_TRUE(Near(hud->tMoney->color, Color::white())) << "refreshed in white";
    for (const auto& m : hud->money) EXPECT_FALSE(m.active);
    Run(0.6f);
    EXPECT_TRUE(Near(hud->tMoney->color, kGrey));

    // The balance message sets the money and flashes it green, then fades over 2 s.
    HUD::SetMoney(1, 100);
    Controll::Money = 3000;
    // Shows the balance just set and leaves the +100 label pending; that one lands on its own
    // clock, before the 2.3 s mark.
    HUD::FinallyUpdateMoney(1);
    EXPECT_EQ(hud->tMoney->text, "3000$");
    EXPECT_TRUE(Near(hud->tMoney->color, Color(0, 1, 0, 1)));
    Run(1.0f);
    EXPECT_FALSE(Near(hud->tMoney->color, kGrey));
    Run(1.3f);
    EXPECT_EQ(Controll::Money, 3100) << "the pending label still lands on top";
}

TEST_F(MoneyLabels, PointsInsteadOfDollars) {
    HUD::moneytype = 1;
    Controll::Money = 7;
    HUD::SetMoney(2, 3);
    EXPECT_EQ(hud->money[0].text->text, "-3 PTS");
    HUD::ForceUpdateMoney();
    EXPECT_EQ(hud->tMoney->text, "4 PTS");
}

}  // namespace
