// The HUD core on the start scene's widgets: health and scores, the clock, fades and flashes, the
// top bar, the scope overlays, the joystick knob and a HUD without widgets.
#include <memory>

#include "core/ButtonData.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/PlayerData.h"
#include "hud/HUDIndicator.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/hud/HudFixture.h"

namespace {

using hudtest::Near;

// Every crosshair image is enabled.
bool CrosshairShown() {
    // Without a crosshair object the answer is false, so a check for a hidden crosshair would also
    // pass when there is none. The zoom test therefore checks for true as well, after zooming out.
    if (!HUDCrosshair::cs) return false;
    // False means at least one image is missing or disabled, not that all of them are. An empty
    // list counts as shown.
    for (const auto& img : HUDCrosshair::cs->crosshair_img)
        if (!img || !img->enabled()) return false;
    return true;
}

// Adds nothing to the base; it only gives these tests a suite name of their own.
class HudCore : public hudtest::HudFixture {};

TEST_F(HudCore, HealthBarsAndColour) {
    // Each point of health or armour is 1.4 units of width: 30 gives 42, 19 gives 26.6, and 100 or
    // more stops at 140. The low colour starts below 20, which is why 20 and 19 are both listed.
    struct Case {
        int health, armor;
        float healthw, armorw;
        bool low;
    } cases[] = {
        {150, 30, 140, 42, false},  // capped at the full width
        {100, 100, 140, 140, false}, {20, 0, 28, 0, false},
        {19, 0, 26.6f, 0, true},     {-5, -5, 0, 0, true},  // an empty bar rather than a flipped one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        HUD::SetHealth(c.health, c.armor);
        // The text is not capped as the bar is: 150 reads "150" beside a bar of 140, and -5 reads
        // "-5" beside an empty one.
        EXPECT_EQ(hud->health_text->text, std::to_string(c.health));
        EXPECT_EQ(hud->armor_text->text, std::to_string(c.armor));
        EXPECT_NEAR(hud->health_line_rect->sizeDelta.x, c.healthw, 1e-3f);
        EXPECT_NEAR(hud->armor_line_rect->sizeDelta.x, c.armorw, 1e-3f);
        EXPECT_EQ(hud->health_line_rect->sizeDelta.y, 20.0f);
        const Color& want = c.low ? hud->trr : hud->trw;
        for (const Color& got : {hud->health_icon->color, hud->health_text->color, hud->health_line->color})
            EXPECT_TRUE(Near(got, want));
        // Checked in every case, including the last one, where armour is -5 and the health widgets
        // have turned to the low colour.
        EXPECT_FALSE(Near(hud->armor_text->color, hud->trr)) << "armour keeps its colour";
    }
}

// 999 is the last score that leaves best fit off.
TEST_F(HudCore, ScoresTurnBestFitOnFromAThousandForGood) {
    HUD::SetScore(999, 5);
    EXPECT_FALSE(hud->score0_text->resizeTextForBestFit);
    EXPECT_FALSE(hud->score1_text->resizeTextForBestFit);
    EXPECT_EQ(testsupport::HudScores(), "999:5");
    // Only the second score ever reaches 1000, yet the loop below expects best fit on both texts,
    // so one side's score switches both.
    HUD::SetScore(5, 1000);
    // Going back to small scores shows that the setting is not undone.
    HUD::SetScore(0, 0);
    for (const auto& t : {hud->score0_text, hud->score1_text}) {
        EXPECT_TRUE(t->resizeTextForBestFit);
        EXPECT_EQ(t->resizeTextMaxSize, 24);
        EXPECT_EQ(t->resizeTextMinSize, 8);
    }
    EXPECT_EQ(testsupport::HudScores(), "0:0");
}

TEST_F(HudCore, ClockCountsDownOncePerSecondAndStopsAtZero) {
    // 125 is 2 * 60 + 5, with both parts padded to two digits.
    HUD::SetTimer(125);
    EXPECT_EQ(testsupport::HudClock(), "02:05");
    HUD::SetTimer(61);
    EXPECT_EQ(testsupport::HudClock(), "01:01") << "written at once";
    // About 60.5 s are left here. Cutting off the fraction would already show 01:00, so the old
    // reading has to stay until a whole second has passed.
    Run(0.5f);
    EXPECT_EQ(testsupport::HudClock(), "01:01");
    // After 1.1 s about 59.9 s are left and the clock reads 01:00, not 00:59.
    Run(0.6f);
    EXPECT_EQ(testsupport::HudClock(), "01:00");
    // 61.1 s have now run in total, just past the 61 that were set.
    Run(60.0f);
    EXPECT_EQ(testsupport::HudClock(), "00:00");
    Run(5.0f);
    EXPECT_EQ(testsupport::HudClock(), "00:00") << "negative time left reads as zero";
}

TEST_F(HudCore, DamageFadeFallsLinearlyAndEnds) {
    HUD::SetFade(Color(1, 0, 0, 1), 0.25f, 0.25f);
    EXPECT_TRUE(hud->inFade);
    // Half of the 0.25 s has passed, so the alpha has fallen from 0.25 to 0.125. The alpha of 1 in
    // the colour passed in plays no part.
    Step(1, 0.125f);
    EXPECT_NEAR(hud->imgFade->color.a, 0.125f, 1e-3f);
    EXPECT_EQ(hud->imgFade->color.r, 1.0f);
    // 0.325 s in total is past the end. The last frame clears the whole colour, red included, not
    // just the alpha.
    Step(1, 0.2f);
    EXPECT_FALSE(hud->inFade);
    EXPECT_TRUE(Near(hud->imgFade->color, Color(0, 0, 0, 0)));
}

TEST_F(HudCore, BarFlashTakesGreenAndBlueOnlyAndRestartsOnASecondCall) {
    // The bar's resting colour, with an alpha of about 0.47. The flash is added on top of that
    // alpha, so it can go above 1 while the flash runs.
    const Color rest(0, 0, 0, 120 / 255.0f);
    HUD::SetFadeBar(Color(0.3f, 0.5f, 0.7f, 0.9f), 0.5f, 1.0f);
    // A frame of zero length applies the flash before any of its time is used. Red comes out as 1
    // and not the 0.3 passed in, and the 0.9 alpha is ignored too.
    Step(1, 0.0f);
    EXPECT_TRUE(Near(hud->HealthArmorBar->color, Color(1, 0.5f, 0.7f, 1 + 120 / 255.0f)));
    // Halfway through the 0.5 s the strength is 0.5, which lowers red and the added alpha. Green
    // and blue stay as given.
    Step(1, 0.25f);
    EXPECT_TRUE(Near(hud->HealthArmorBar->color, Color(0.5f, 0.5f, 0.7f, 0.5f + 120 / 255.0f)));
    // This call comes 0.25 s into the first flash, so the new end is at 0.75 s. The steps below
    // land at 0.55 s, between the two ends, and at 0.85 s, after both.
    HUD::SetFadeBar(Color(1, 0, 0, 1), 0.5f, 1.0f);
    Step(1, 0.0f);
    EXPECT_NEAR(hud->HealthArmorBar->color.r, 1.0f, 1e-3f) << "full strength again";
    Step(1, 0.3f);
    EXPECT_TRUE(hud->inBarFade) << "0.55 s after the first call, the second still runs";
    Step(1, 0.3f);
    EXPECT_FALSE(hud->inBarFade);
    EXPECT_TRUE(Near(hud->HealthArmorBar->color, rest));
}

TEST_F(HudCore, FlashShowsAtItsValueThenFadesFromOneAndHides) {
    auto capture = engine::Texture2D::Create(4, 4);
    // The arguments after the picture are the starting alpha, the solid time and the full time. A
    // solid time of 0 makes the fade begin at once.
    HUD::SetFlash(capture, 0.5f, 0.0f, 1.0f);
    EXPECT_TRUE(hud->goFlashImg->activeSelf());
    EXPECT_TRUE(hud->goFlashFill->activeSelf());
    EXPECT_EQ(hud->imgFlashImg->texture, capture);
    // No frame has run yet, so this alpha was written by the call itself.
    EXPECT_NEAR(hud->imgFlashFill->color.a, 0.5f, 1e-4f);
    // The fade goes by the time left, (1 - 0.01) / 1 = 0.99, and does not continue from the 0.5
    // above, so the alpha jumps up on this frame.
    Step(1, 0.01f);
    EXPECT_NEAR(hud->imgFlashFill->color.a, 0.99f, 1e-3f) << "the fading phase starts near 1";
    EXPECT_NEAR(hud->imgFlashImg->color.a, 0.99f, 1e-3f);
    Step(2, 0.25f);  // frames are at most a third of a second
    EXPECT_NEAR(hud->imgFlashFill->color.a, 0.49f, 1e-3f);
    // 1.01 s in total passes the full time of 1 s. The flash then hides both objects and lets go
    // of the captured texture.
    Step(2, 0.25f);
    EXPECT_FALSE(hud->bActiveFlash);
    EXPECT_FALSE(hud->goFlashImg->activeSelf());
    EXPECT_FALSE(hud->goFlashFill->activeSelf());
    EXPECT_FALSE(hud->imgFlashImg->texture);

    // Without a capture only the fill shows.
    HUD::SetFlash(nullptr, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(hud->goFlashImg->activeSelf());
    EXPECT_TRUE(hud->goFlashFill->activeSelf());
}

TEST_F(HudCore, AWeakerFlashIsDroppedAnEqualOneRestarts) {
    // Solid for 2 s and over after 3 s. Both are stored as absolute times, so they are compared
    // with engine::Time::time() below.
    HUD::SetFlash(nullptr, 1.0f, 2.0f, 3.0f);
    const float end = hud->tFlashFullTime;
    Step(1, 0.5f);
    // The solid time decides, not the full length: this flash would have ended later than the
    // running one, 4 s against 3 s, and is still dropped.
    HUD::SetFlash(nullptr, 0.2f, 1.0f, 4.0f);
    EXPECT_EQ(hud->tFlashFullTime, end) << "shorter solid time: ignored";
    EXPECT_EQ(hud->cFlash.a, 1.0f);
    // Accepted because its solid time of 2 s matches the first one's, although its alpha of 0.7
    // and full time of 2.5 s are both lower.
    HUD::SetFlash(nullptr, 0.7f, 2.0f, 2.5f);
    EXPECT_NEAR(hud->tFlashFullTime, engine::Time::time() + 2.5f, 1e-4f);
    EXPECT_NEAR(hud->tFlashTime, engine::Time::time() + 2.0f, 1e-4f);
    EXPECT_EQ(hud->cFlash.a, 0.7f);
}

TEST_F(HudCore, TopBarShowsFiveASideInSlotOrderWithTheDeadDimmed) {
    auto add = [](int slot, int team, int skin, int health) {
        auto p = std::make_shared<GameClass::PlayerData>();
        p->team = team;
        p->skin = skin;
        p->health = health;
        PLH::player[slot] = p;
    };
    // Six players for five places: slot 5 is left over. Slot 0 has skin 4 to get a numbered icon,
    // and slot 2 has no health to get the death icon.
    for (int i = 0; i < 6; ++i) add(i, 0, i == 0 ? 4 : 0, i == 2 ? 0 : 100);
    // Slots 7 and 9 must land in places 0 and 1, so neither the gap in the slots nor the spectator
    // between them leaves a hole.
    add(7, 1, 5, 100);
    add(9, 1, 0, 100);
    add(8, 2, 0, 100);  // a spectator is not shown
    HUD::RefreshTop();

    EXPECT_EQ(hud->player_left[0]->sprite, hud->icon_ct4);
    EXPECT_EQ(hud->player_left[1]->sprite, hud->icon_ct);
    EXPECT_EQ(hud->player_left[2]->sprite, hud->icon_death);
    EXPECT_TRUE(Near(hud->player_left[2]->color, hud->tr));
    for (int i : {0, 1, 3, 4}) EXPECT_TRUE(Near(hud->player_left[i]->color, Color(1, 1, 1, 1))) << i;
    EXPECT_EQ(hud->player_right[0]->sprite, hud->icon_t5);
    EXPECT_EQ(hud->player_right[1]->sprite, hud->icon_t);
    // Unused places have the same dim colour as a dead player; the missing sprite is what tells
    // them apart.
    for (int i = 2; i < 5; ++i) {
        EXPECT_FALSE(hud->player_right[i]->sprite) << i;
        EXPECT_TRUE(Near(hud->player_right[i]->color, hud->tr)) << i;
    }

    // When players leave, their places go dim and empty.
    PLH::player.fill(nullptr);
    HUD::RefreshTop();
    EXPECT_FALSE(hud->player_left[0]->sprite);
    EXPECT_TRUE(Near(hud->player_left[0]->color, hud->tr));
}

TEST_F(HudCore, ZoomShowsTheScopeOnceAndHidesTheCrosshairEvenForAnUnknownScope) {
    // These are assertions because the test goes on to index the list and use each entry's parts
    // directly.
    ASSERT_EQ(hud->scopeui.size(), 13u);
    for (const auto& s : hud->scopeui) ASSERT_TRUE(s.goScope && s.imgScope && s.sScope && s.sScope_blur);
    auto& acog = hud->scopeui[5];

    HUD::SetZoom(true, "ACOG");
    EXPECT_TRUE(acog.goScope->activeSelf());
    EXPECT_EQ(hud->imgZoom.get(), acog.imgScope.get());
    EXPECT_EQ(hud->sZoomAttack, acog.sScope_blur);
    EXPECT_FALSE(CrosshairShown());
    // Hidden by hand so that a second call doing any work would give itself away by showing the
    // scope again.
    acog.goScope->SetActive(false);
    HUD::SetZoom(true, "ACOG");
    EXPECT_FALSE(acog.goScope->activeSelf()) << "unchanged: nothing happens";

    HUD::SetZoom(false, "");
    EXPECT_TRUE(CrosshairShown());
    EXPECT_FALSE(hud->imgZoom);
    EXPECT_FALSE(hud->trZoom);
    EXPECT_EQ(hud->sZoomBase, acog.sScope) << "the base sprite stays";

    // The name matches no entry, so no overlay or zoom image is set, but the crosshair goes all
    // the same.
    HUD::SetZoom(true, "NOSUCH");
    for (const auto& s : hud->scopeui) EXPECT_FALSE(s.goScope->activeSelf());
    EXPECT_FALSE(hud->imgZoom);
    EXPECT_FALSE(CrosshairShown());
}

// The built-in scopes name the overlay of their number within the category, the number that also
// sets the zoom strength: a scope the HUD does not know would zoom with a bare view.
TEST_F(HudCore, EveryBuiltInScopeShowsTheOverlayOfItsNumber) {
    Items::Load();
    int scopes = 0;
    for (const auto& it : Items::iteminfo) {
        if (!it || it->cat != 4) continue;
        SCOPED_TRACE(it->codename);
        ++scopes;
        // An id below the category's offset would turn into a huge unsigned number, so the
        // assertion below catches both ends of the range before the index is used.
        const auto n = static_cast<size_t>(it->id - Items::catoffset[4]);
        ASSERT_LT(n, hud->scopeui.size());
        HUD::SetZoom(true, it->codename);
        EXPECT_TRUE(hud->scopeui[n].goScope->activeSelf());
        EXPECT_EQ(hud->imgZoom.get(), hud->scopeui[n].imgScope.get());
        // Zooming out each time makes the next scope start from the unzoomed state.
        HUD::SetZoom(false, "");
    }
    // Comparing with the category's own count shows that the filter above passed over none of its
    // items.
    EXPECT_EQ(scopes, Items::catpos[4]);
    EXPECT_GE(scopes, 7) << "the sniper scope is number 7";
}

TEST_F(HudCore, JoystickKnobFollowsTheStickOnTheMoveKey) {
    GameClass::ButtonData move(1, "MOVE", 200, 300, 160, 160, 100, 50, 0, 0, 0);
    // The second argument moves the knob along x and the first along y, by 80 at full tilt, half
    // the key's 160: -1 * 80 = -80 and 0.5 * 80 = 40. The key's y counts downwards, so 300 becomes
    // -300.
    HUD::UpdateJoyStick(0.5f, -1.0f, move);
    EXPECT_NEAR(hud->rtJoyMove->anchoredPosition.x, 200 - 80.0f, 1e-3f);
    EXPECT_NEAR(hud->rtJoyMove->anchoredPosition.y, -300 + 40.0f, 1e-3f);
    HUD::UpdateJoyStick(0, 0, move);
    EXPECT_NEAR(hud->rtJoyMove->anchoredPosition.x, 200.0f, 1e-3f) << "a zero stick centres the knob";
    EXPECT_NEAR(hud->rtJoyMove->anchoredPosition.y, -300.0f, 1e-3f);
    // A position the HUD would never choose shows whether the next call writes to the knob.
    hud->rtJoyMove->anchoredPosition = Vector2(1, 1);
    HUD::UpdateJoyStick(0, 0, move);
    EXPECT_EQ(hud->rtJoyMove->anchoredPosition.x, 1.0f) << "placed once for a resting stick";
    hud->zeromove = false;  // the touch controls ask for it again
    HUD::UpdateJoyStick(0, 0, move);
    EXPECT_EQ(hud->rtJoyMove->anchoredPosition.x, 200.0f);

    HUD::UpdateJoyBack(30, 40);
    EXPECT_EQ(hud->rtJoyBack->anchoredPosition, Vector2(30, -40));
    HUD::ShowJoyStick(false);
    EXPECT_FALSE(hud->imgJoyMove->enabled());
    EXPECT_FALSE(hud->imgJoyStick->enabled());
}

TEST_F(HudCore, CreationFindsTheTouchWidgetsAndHidesTheHiddenOnes) {
    EXPECT_EQ(HUD::cs, hud);
    // These three indices have no widget, so code that walks goButtonUI has to expect null
    // entries.
    for (int i : {2, 10, 11}) EXPECT_FALSE(HUD::goButtonUI[i]) << i;
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(HUD::goButtonUI[i]) << i;
    for (const auto& b : HUD::goBarUI) EXPECT_TRUE(b);
    for (const auto& go : {hud->goWeaponSelect, hud->goWeaponDrop, hud->goBuy, hud->goBuyHint,
                           hud->goButtonShootzone, hud->goChatZone, hud->goChatSelect, hud->goMoneyAdd,
                           hud->goFlashImg, hud->goFlashFill, hud->goKI}) {
        ASSERT_TRUE(go);
        EXPECT_FALSE(go->activeSelf()) << go->name;
    }
    EXPECT_EQ(hud->tBuyHint->text, Lang::GetString("GAME_BUY_MENU")) << "set on the first frame";
    EXPECT_FALSE(Logged("error load movestick"));

    HUD::SetBuyZone(1);
    EXPECT_TRUE(hud->goBuy->activeSelf());
    HUD::SetBuyZone(0);
    EXPECT_FALSE(hud->goBuy->activeSelf());
    // Zero hides the zoom button and 4 shows it.
    HUD::SetScopeButton(0);
    EXPECT_FALSE(hud->goButtonZoom->activeSelf());
    HUD::SetScopeButton(4);
    EXPECT_TRUE(hud->goButtonZoom->activeSelf());
    HUD::SetAmmo(30, 90);
    EXPECT_EQ(hud->ammo_clip_text->text, "30");
    EXPECT_EQ(hud->ammo_backpack_text->text, "90");
    HUD::ClearWeaponIcon();
    EXPECT_TRUE(Near(hud->weapon_icon->color, Color(0, 0, 0, 0)));
}

TEST_F(HudCore, TheVoxelKindGetsTheBlockButton) {
    EXPECT_FALSE(GameObject::Find("Canvas/Button_block", true));
    // The flag has to be set before the HUD is made again, since the button is added at creation.
    Controll::voxelplayer = true;
    testsupport::RemakeHud();
    EXPECT_TRUE(GameObject::Find("Canvas/Button_block", true));
}

TEST_F(HudCore, AHudWithoutWidgetsLogsAndEveryCallStillWorks) {
    // Several objects may share a root name, and the inner loop ends only when Find returns
    // nothing, so each one must be gone at once. A delayed destroy would keep it looping.
    for (const char* root : {"HUD", "Canvas", "CanvasDamage"})
        while (GameObject* go = GameObject::Find(root, true)) Object::DestroyImmediate(go);
    // Cleared so that the message found below can only come from the HUD made next.
    log.clear();
    HUD* bare = GameObject::Create("HUD")->AddComponent<HUD>();
    // The calls below are static and go through HUD::cs, so they would test nothing if it did not
    // point at the bare HUD.
    ASSERT_EQ(HUD::cs, bare);
    EXPECT_TRUE(Logged("error load movestick"));
    GameClass::ButtonData move(1, "MOVE", 0, 0, 160, 160, 100, 50, 0, 0, 0);
    HUD::SetHealth(5, 5);
    HUD::SetScore(1000, 1);
    HUD::SetTimer(10);
    HUD::SetFade(Color(1, 0, 0, 1), 0.1f, 1);
    HUD::SetFadeBar(Color(1, 0, 0, 1), 0.1f, 1);
    HUD::SetFlash(nullptr, 1, 0.1f, 0.2f);
    HUD::SetZoom(true, "ACOG");
    HUD::UpdateJoyStick(1, 1, move);
    HUD::ShowJoyStick(true);
    HUD::SetBuyZone(1);
    HUD::SetScopeButton(1);
    HUD::RefreshTop();
    HUD::SetFrag(3);
    HUD::ClearFrag();
    HUD::SetMoney(1, 100);
    HUD::ForceUpdateMoney();
    HUD::FinallyUpdateMoney(1);
    // The clock, fades and flash started above also have work to do in each frame, and that has to
    // cope without widgets too.
    Run(1.0f);
    EXPECT_TRUE(bare->money.empty()) << "no label without the template";
    // Destroying the HUD must reset the static pointer, otherwise the last call would use a dead
    // object.
    Object::DestroyImmediate(bare->gameObject());
    EXPECT_EQ(HUD::cs, nullptr);
    HUD::SetHealth(1, 1);  // and nothing at all without a HUD
}

}  // namespace
