// The power-up badge through its timelines, the haste and warm-up banners, the statistics line and
// what leaving a match clears.
#include <string>
#include <vector>

#include "combat/Misc.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/render/Texture2D.h"
#include "hud/HUDWeapon.h"
#include "hud/UIPowerup.h"
#include "hud/UIReset.h"
#include "match/Controll.h"
#include "tests/hud/HudFixture.h"

using hudtest::Near;

namespace {

// Checks the overlays that HUD places on the main canvas by looking for children with a given name
// prefix, which shows how many are up as well as whether the HUD still refers to one. The timed
// ones are run to just before and just after each deadline on the manual clock. Sounds are
// observed through the static request slots in Misc, which a test empties before the step it wants
// to watch. Removal may still be pending when a call returns, so tests step a frame or skip
// objects marked for destruction.
class HUDOverlays : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        Main::goCanvas->SetActive(true);  // as in a match
    }
    // The main canvas's children whose names start with `prefix`.
    static std::vector<GameObject*> Placed(const std::string& prefix) {
        std::vector<GameObject*> out;
        Transform* canvas = Main::goCanvas->transform();
        for (int i = 0; i < canvas->childCount(); ++i) {
            GameObject* go = canvas->GetChild(i)->gameObject();
            // rfind with position 0 matches at the start of the name alone. Objects already marked
            // for destruction are left out, so a replaced overlay is not counted beside its
            // successor.
            if (go->name.rfind(prefix, 0) == 0 && !go->IsDestroyPending()) out.push_back(go);
        }
        return out;
    }
    static engine::Image* Part(GameObject* badge, const char* name) {
        Transform* t = badge->transform()->Find(name);
        // Null when the badge has no such child or the child has no Image.
        return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
    }
    // Needs a living badge with a Bar part, since the result of Part is used unchecked.
    static float Fill(GameObject* badge) { return Part(badge, "Bar")->fillAmount; }
};

TEST_F(HUDOverlays, EightSecondReloadBadgeGrowsInAndGoesBeforeItsBarEmpties) {
    const float start = Time::time();
    // Emptied first, so a filled slot later must come from this badge.
    Misc::sPowerupPick.reset();
    Misc::sPowerupEnd.reset();
    HUD::SetPowerup(HUD::RELOAD, 8);
    EXPECT_EQ(HUD::iPowerupID, 3);
    EXPECT_FLOAT_EQ(HUD::tPowerupEnd, start + 8.0f);
    EXPECT_TRUE(Misc::sPowerupPick) << "the pick-up sound is asked for";
    ASSERT_EQ(Placed("uipowerup_").size(), 1u);
    GameObject* badge = hud->goPowerup.get();
    EXPECT_EQ(badge->transform()->localScale().x, 0.0f);
    Run(0.3f);
    EXPECT_NEAR(badge->transform()->localScale().x, 1.0f, 1e-3f);
    auto* text = badge->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "RELOAD");
    EXPECT_TRUE(
        Near(Part(badge, "Back")->color, Color(230 / 255.0f, 200 / 255.0f, 83 / 255.0f, 200 / 255.0f)));
    EXPECT_EQ(Part(badge, "Icon")->sprite, engine::Texture2D::Load("UI/qvc_reloadup_ongui"));
    ASSERT_TRUE(Part(badge, "Icon")->sprite);
    // Now 7.85 s in. The bar runs over ten seconds whatever the badge's duration, so about 1 -
    // 7.85 / 10 = 0.215 is left.
    Run(7.55f);
    ASSERT_TRUE(hud->goPowerup);
    EXPECT_NEAR(Fill(badge), 0.2f, 0.02f);
    Run(0.2f);
    // Asked through hud->goPowerup, because the raw badge pointer must not be used once the object
    // is gone.
    EXPECT_FALSE(hud->goPowerup) << "gone after 8 s";
    EXPECT_FALSE(Misc::sPowerupEnd) << "the bar never got near empty";
}

TEST_F(HUDOverlays, TwelveSecondBadgeEmptiesItsBarAtTenAndStaysToTwelve) {
    Misc::sPowerupEnd.reset();
    HUD::SetPowerup(HUD::RELOAD, 12);
    GameObject* badge = hud->goPowerup.get();
    // The end sound is due near 9.5 s: silent at 9.4 s, requested by 9.6 s.
    Run(9.4f);
    EXPECT_FALSE(Misc::sPowerupEnd);
    Run(0.2f);
    EXPECT_TRUE(Misc::sPowerupEnd) << "the end sound near 9.5 s";
    // Emptied again so that a second request, while the bar runs out, would be noticed.
    Misc::sPowerupEnd.reset();
    Run(0.6f);
    EXPECT_EQ(Fill(badge), 0.0f);
    EXPECT_FALSE(Misc::sPowerupEnd) << "once";
    // 11.9 s in, with the bar long empty; the next run passes 12 s.
    Run(1.7f);
    EXPECT_TRUE(hud->goPowerup);
    Run(0.2f);
    EXPECT_FALSE(hud->goPowerup);
}

TEST_F(HUDOverlays, UnknownPowerupShowsNothingButRemovesTheBadge) {
    HUD::SetPowerup(HUD::ARMOR, 30);
    Step();
    // Clears whatever the armour badge requested, so the slot reflects the unknown id alone.
    Misc::sPowerupPick.reset();
    HUD::SetPowerup(7, 5);
    Step();
    EXPECT_TRUE(Placed("uipowerup_").empty());
    EXPECT_FALSE(hud->goPowerup);
    EXPECT_FALSE(Misc::sPowerupPick) << "no sound for the unknown id";
    EXPECT_EQ(HUD::iPowerupID, 0);
    HUD::SetPowerup(-1, 5);
    EXPECT_FALSE(hud->goPowerup);
}

TEST_F(HUDOverlays, EveryPowerupHasItsLabelAndBackAndOneBadgeAtATime) {
    struct Case {
        int id;
        const char* label;
        Color back;
    };
    const float a = 200 / 255.0f;
    const Case cases[] = {
        {0, "ARMOR", Color(69 / 255.0f, 179 / 255.0f, 1, a)},
        {1, "DAMAGE", Color(237 / 255.0f, 41 / 255.0f, 41 / 255.0f, a)},
        {2, "HEALTH", Color(63 / 255.0f, 244 / 255.0f, 81 / 255.0f, a)},
        {4, "SPEED", Color(238 / 255.0f, 240 / 255.0f, 50 / 255.0f, a)},
    };
    for (const Case& c : cases) {
        // Twenty seconds outlast the whole loop, so the previous badge is still up at the next
        // call and a count of one means it was replaced, not expired.
        HUD::SetPowerup(c.id, 20);
        Step();
        ASSERT_EQ(Placed("uipowerup_").size(), 1u) << c.label;
        GameObject* badge = hud->goPowerup.get();
        EXPECT_EQ(badge->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>()->text,
                  c.label);
        EXPECT_TRUE(Near(Part(badge, "Back")->color, c.back)) << c.label;
        EXPECT_EQ(HUD::iPowerupID, c.id);
    }
}

TEST_F(HUDOverlays, VoxelBadgesNeedTheIconsLoadedAtStartUp) {
    // With this flag set the badge takes its icon from HUD::sPowerup, which is empty until
    // IntiVoxel fills it.
    Controll::voxelplayer = true;
    HUD::SetPowerup(HUD::SPEED, 5);
    EXPECT_FALSE(hud->goPowerup) << "no icons yet";
    HUD::IntiVoxel();
    ASSERT_EQ(HUD::sPowerup.size(), 5u);
    for (const auto& s : HUD::sPowerup) EXPECT_TRUE(s);
    HUD::SetPowerup(HUD::SPEED, 5);
    EXPECT_TRUE(hud->goPowerup);
    // The list is indexed by power-up id, and 1 is DAMAGE. The failed request also takes down the
    // SPEED badge that was showing.
    HUD::sPowerup[1].reset();
    HUD::SetPowerup(HUD::DAMAGE, 5);
    EXPECT_FALSE(hud->goPowerup) << "a missing icon shows nothing";
    // Ids run from 0 to 4, so 5 lies just past the end of the list.
    HUD::SetPowerup(5, 5);
    EXPECT_FALSE(hud->goPowerup);
}

TEST_F(HUDOverlays, OneWarmupBannerAtATime) {
    HUD::SetWarmup(1);
    Step();
    HUD::SetWarmup(1);
    Step();
    auto shown = Placed("warmup_");
    ASSERT_EQ(shown.size(), 1u);
    auto* text = shown[0]->GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(text->text, Lang::GetString("WARMUP"));
    HUD::SetWarmup(0);
    Step();
    EXPECT_TRUE(Placed("warmup_").empty());
    HUD::SetWarmup(1);
    Run(59.9f);
    EXPECT_EQ(Placed("warmup_").size(), 1u);
    Run(0.2f);
    EXPECT_TRUE(Placed("warmup_").empty()) << "at most 60 s";
}

TEST_F(HUDOverlays, HasteBannersStandAloneAndRenewTheBuyPresets) {
    // The banner must work while HUDWeapon::cs is still unset; the preset renewal is then left
    // out.
    HUD::SetHastePhase(0);  // no buy menu yet
    HUDWeapon* buy = GameObject::Create("CanvasWeapon")->AddComponent<HUDWeapon>();
    ASSERT_EQ(HUDWeapon::cs, buy);
    // Set by hand so that the next phase call has something to clear.
    buy->bGenerated = true;
    // Spaces the two banners a second apart, which lets their lifetimes be told apart below.
    Run(1.0f);
    HUD::SetHastePhase(9);
    EXPECT_FALSE(buy->bGenerated);
    EXPECT_TRUE(buy->bHaste);
    auto shown = Placed("uihaste_");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NEAR(shown[0]->transform()->localScale().y, 1.0f, 1e-3f);
    EXPECT_NEAR(shown[0]->transform()->localPosition().y, 0.0f, 1e-3f) << "on the centre line";
    EXPECT_EQ(shown[0]->GetComponent<UIReset>(), nullptr) << "the reset removes itself";
    // The first banner is now 3.1 s old and gone, the second 2.1 s old.
    Run(2.1f);
    EXPECT_EQ(Placed("uihaste_").size(), 1u) << "each lives 3 s";
    Run(1.0f);
    EXPECT_TRUE(Placed("uihaste_").empty());
}

TEST_F(HUDOverlays, StatisticsLineWritesFpsAndPingUntilRemoved) {
    HUD::AddStats(true);
    // Asking again while the line is up must not add a second one.
    HUD::AddStats(true);
    ASSERT_EQ(Placed("stats_").size(), 1u);
    HUD::UpdateStats(59, 87);
    EXPECT_EQ(hud->tStats->text, "FPS 59\nPING 87");
    HUD::AddStats(false);
    // Numbers may still arrive after the line is removed, when tStats is null; the call has to
    // tolerate that.
    HUD::UpdateStats(60, 1);
    Step();
    EXPECT_TRUE(Placed("stats_").empty());
    EXPECT_FALSE(hud->tStats);
    HUD::AddStats(true);
    EXPECT_EQ(Placed("stats_").size(), 1u);
}

TEST_F(HUDOverlays, ClearRemovesTheWarmupAndLeavesTimedOverlays) {
    HUD::SetWarmup(1);
    // Twenty seconds keep the badge from expiring by itself, so its survival below depends on
    // Clear alone.
    HUD::SetPowerup(HUD::HEALTH, 20);
    HUD::AddStats(true);
    Step();
    hud->Clear();
    Step();
    EXPECT_TRUE(Placed("warmup_").empty());
    EXPECT_EQ(Placed("uipowerup_").size(), 1u);
    EXPECT_EQ(Placed("stats_").size(), 1u);
}

}  // namespace
