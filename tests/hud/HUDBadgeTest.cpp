// The killed-by card: what it shows with and without a weapon skin, its unfold and 5 s hide, Clear,
// the dropped Show while the match canvas is hidden, and the centre message moving up over it.
#include <memory>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/WeaponSkin.h"
#include "hud/HUDBadge.h"
#include "hud/HUDIndicator.h"
#include "tests/hud/HudFixture.h"
#include "weapons_data/WSkin.h"

namespace {

using hudtest::Near;

// Gives the tests two weapons, 40 and 41, and a skin 3 for the first. They call Show() on the card
// and move the clock with Run() to see it unfold and hide, so the times in a test add up from its
// first Show().
class KilledByCard : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Must follow the base SetUp, which leaves the match canvas hidden. A hidden canvas would
        // make the card drop each Show().
        Main::goCanvas->SetActive(true);
        badge = HUDBadge::cs;
        ASSERT_NE(badge, nullptr);
        ak = Weapon(40, "AK-47", engine::Texture2D::Create(256, 64));
        Weapon(41, "NOVA", engine::Texture2D::Create(128, 64));
        auto s = std::make_shared<GameClass::WeaponSkin>(3, ak, "skin_conf", "w_ak47_confrontation", 1, 2);
        // The Cyrillic word is there because the card shows names in capitals, and this part must
        // be raised as well.
        s->localname = "Confrontation ёлка";
        // Five slots with only number 3 filled, so skin 4 is a valid index with no entry behind
        // it. One test relies on exactly that.
        WSkin::skin.assign(5, nullptr);
        WSkin::skin[3] = s;
    }
    // Enters the weapon in the static item table under its own id, so id must lie within that
    // table. The same texture serves as both icons, and the table and the caller share the entry.
    std::shared_ptr<GameClass::BaseItemInfo> Weapon(int id, const std::string& name,
                                                    std::shared_ptr<engine::Texture2D> icon) {
        auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, name);
        it->localname = name;
        it->icon = it->icon_gs = std::move(icon);
        it->vIcon = Vector2(128, 32);
        it->vProp = 4;
        Items::iteminfo[static_cast<size_t>(id)] = it;
        return it;
    }
    // Fixes what most tests do not vary: player id 0, 4 for the enemy's kills, and 120 and 75
    // damage.
    void Show(const std::string& name, int wid, int skin, int frags = 3) {
        badge->Show(5, name, 0, wid, skin, frags, 4, 120, 75);
    }
    float ScaleX() const { return badge->goBadge->transform()->localScale().x; }

    HUDBadge* badge = nullptr;
    std::shared_ptr<GameClass::BaseItemInfo> ak;
};

TEST_F(KilledByCard, ShowsTheWeaponOrItsSkinAndKeepsTheLineForUnknownOnes) {
    // The sprite is compared by address, so loading the same path again must yield the same
    // texture object.
    const auto skinIcon = engine::Texture2D::Load("weapons/skins/w_ak47_confrontation_icon");
    ASSERT_TRUE(skinIcon);
    // The order matters, as all cases refill one card. The third and fourth expect the text, and
    // the fourth also the picture, that earlier cases left behind; the last proves that a known
    // weapon replaces them again.
    struct Case {
        const char* what;
        int wid, skin;
        const char* name;
        Color color;
        engine::Texture2D* sprite;
    } cases[] = {
        {"plain weapon", 40, 0, "AK-47", Color::white(), ak->icon.get()},
        {"skin", 40, 3, "AK-47 CONFRONTATION ЁЛКА", HUD::color_case[2], skinIcon.get()},
        {"skin id without a table entry: plain picture, the line as it was", 41, 4,
         "AK-47 CONFRONTATION ЁЛКА", HUD::color_case[2], Items::iteminfo[41]->icon.get()},
        {"weapon without a catalogue entry: picture and line as they were", 77, 0, "AK-47 CONFRONTATION ЁЛКА",
         HUD::color_case[2], Items::iteminfo[41]->icon.get()},
        {"plain again", 41, 0, "NOVA", Color::white(), Items::iteminfo[41]->icon.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show("Bea", c.wid, c.skin);
        EXPECT_EQ(badge->tWeaponname->text, c.name);
        EXPECT_TRUE(Near(badge->tWeaponname->color, c.color));
        EXPECT_EQ(badge->imgWeapon->sprite.get(), c.sprite);
    }

    // The skin keeps the size the weapon's icon was fitted to.
    Show("Bea", 40, 0);
    // Taken after a plain Show(), then compared after the skin's. The skin picture must not be
    // fitted anew, or the two sizes could differ.
    const Vector2 plain = badge->rtWeapon->sizeDelta;
    Show("Bea", 40, 3);
    EXPECT_EQ(badge->rtWeapon->sizeDelta, plain);
    EXPECT_GT(plain.x, 0);

    EXPECT_EQ(badge->tName->text, "Bea");
    EXPECT_EQ(badge->tHeader->text, Lang::GetString("YOU_KILLED_BY"));
    // Joined into one string, so a failure shows all four numbers and any swapped pair at a
    // glance.
    EXPECT_EQ(badge->tDeathScore0->text + "," + badge->tDeathScore1->text + "," + badge->tDamageScore0->text +
                  "," + badge->tDamageScore1->text,
              "3,4,120,75");
    EXPECT_EQ(badge->tDeathText0->text, Lang::GetString("BADGE_YOU"));
    EXPECT_EQ(badge->tDamageText1->text, Lang::GetString("BADGE_ENEMY"));
    EXPECT_NE(Lang::GetString("BADGE_ENEMY"), Lang::GetString("BADGE_YOU")) << "the text table has both";

    // Under the match canvas, at (0, -200); the id line empties for player id 0 and stays otherwise.
    EXPECT_EQ(badge->goBadge->transform()->parent(), Main::goCanvas->transform());
    EXPECT_EQ(badge->goBadge->name, "badge_" + std::to_string(badge->goBadge->GetInstanceID()));
    auto* rt = dynamic_cast<engine::RectTransform*>(badge->goBadge->transform());
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, -200));
    // Written by hand so that a change is visible. Player id 7 leaves it in place and id 0, which
    // the helper passes, empties it.
    badge->tID->text = "#12";
    badge->Show(5, "Bea", 7, 40, 0, 0, 0, 0, 0);
    EXPECT_EQ(badge->tID->text, "#12");
    Show("Bea", 40, 0);
    EXPECT_EQ(badge->tID->text, "");
}

TEST_F(KilledByCard, UnfoldsAndHidesFiveSecondsAfterTheFirstShow) {
    Show("Ann", 40, 0);
    GameObject* card = badge->goBadge.get();
    // The card starts almost flat, is about half open after 0.1 s and has its full width by 0.25
    // s.
    EXPECT_NEAR(ScaleX(), 0.01f, 1e-4f);
    Run(0.1f);
    EXPECT_GT(ScaleX(), 0.3f);
    EXPECT_LT(ScaleX(), 0.7f);
    Run(0.15f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);

    // A second card 3 s later shows the second killer and goes with the first one's hide.
    Run(2.75f);
    // This is 3.0 s after the first Show(): 0.1 + 0.15 + 2.75.
    Show("Bea", 41, 0, 9);
    EXPECT_EQ(badge->goBadge.get(), card) << "the same card, refilled";
    EXPECT_EQ(badge->tName->text, "Bea");
    EXPECT_EQ(badge->tDeathScore0->text, "9");
    // At 4.95 s the card is still up and at 5.05 s it is gone, so the second Show() did not
    // restart the 5 s.
    Run(1.95f);
    EXPECT_TRUE(HUDBadge::IsShown());
    Run(0.1f);
    EXPECT_FALSE(HUDBadge::IsShown());
    EXPECT_TRUE(badge->goBadge) << "hidden, kept for the next kill";

    // The next Show opens it again.
    Show("Cid", 40, 0);
    EXPECT_TRUE(HUDBadge::IsShown());
    // Called in the same frame as Show(), while the card is still at its starting width. Were the
    // unfold to go on, 0.3 s would be enough to open it fully.
    badge->Hide();
    EXPECT_FALSE(HUDBadge::IsShown());
    Run(0.3f);
    EXPECT_NEAR(ScaleX(), 0.01f, 1e-4f) << "Hide stops the unfold";
}

TEST_F(KilledByCard, ClearDestroysTheCardAndItsPendingHide) {
    Show("Ann", 40, 0);
    // Turns empty when the card is destroyed, so no frame has to pass before the check.
    const Ref<GameObject> first = badge->goBadge;
    Run(1.0f);
    badge->Clear();
    EXPECT_FALSE(first) << "destroyed at once";
    EXPECT_FALSE(badge->goBadge);
    badge->Clear();  // nothing left to clear

    Run(1.0f);
    Show("Bea", 40, 0);
    ASSERT_TRUE(badge->goBadge);
    // The first card was shown at 0 s and this one at 2 s. The clock now reads 5.5 s, past the
    // hide of the first, so a hide left over from it would already have closed this card. Its own
    // is due at 7 s, and the next Run() reaches 7.1 s.
    Run(3.5f);  // past the first card's 5 s
    EXPECT_TRUE(HUDBadge::IsShown());
    Run(1.6f);
    EXPECT_FALSE(HUDBadge::IsShown());
}

TEST_F(KilledByCard, ShowWhileTheMatchCanvasIsHiddenIsDropped) {
    Main::goCanvas->SetActive(false);
    Show("Ann", 40, 0);
    // Not even the object is made, so the dropped card cannot appear by itself once the canvas
    // returns.
    EXPECT_FALSE(badge->goBadge);
    Main::goCanvas->SetActive(true);
    Show("Ann", 40, 0);
    EXPECT_TRUE(HUDBadge::IsShown());
}

TEST_F(KilledByCard, TheCentreMessageSitsHigherWhileTheCardShows) {
    ASSERT_TRUE(HUDIndicator::cs);
    // Sets the message again before each reading, so the position belongs to the card's state at
    // that moment.
    auto centre = [] {
        HUDIndicator::SetFragMsgInfo("x");
        return HUDIndicator::cs->rtFragMessage->anchoredPosition;
    };
    EXPECT_EQ(centre(), Vector2(0, -140));
    Show("Ann", 40, 0);
    EXPECT_EQ(centre(), Vector2(0, -80));
    // Past the card's 5 s, so the message returns from -80 to its usual -140.
    Run(5.1f);
    EXPECT_EQ(centre(), Vector2(0, -140));
}

}  // namespace
