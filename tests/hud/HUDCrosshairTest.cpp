// The crosshair's spread, turn and shapes, and the hit markers' timelines, on the manual clock.
#include <vector>

#include "combat/Misc.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "hud/HUDCrosshair.h"
#include "match/Controll.h"
#include "tests/hud/HudFixture.h"

namespace {

// The tests set the player's movement or report shots and hits, step the manual clock and read the
// widgets back. Most of the crosshair's state is static, so it is read through the class, while
// the arms and images are reached through ch.
class Crosshair : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        ch = HUDCrosshair::cs;
        ASSERT_NE(ch, nullptr);
        // Speed and inAir are static and drive the spread, so a value left by an earlier test
        // would shift every offset here.
        Controll::speed = 0;
        Controll::inAir = false;
    }
    // Arm 0 is the upper one; its height is the resting 20 plus the current spread.
    float Up() const { return ch->crosshair[0]->anchoredPosition.y; }
    // Angles come back as 0 to 360. Mapping them to -180 to 180 lets one just below zero, such as
    // 359.9, read as -0.1 when compared with 0.
    float Turn() const {
        float z = ch->crosshair[0]->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // One hidden arm is enough for false, so true means that all of them show.
    bool ArmsShown() const {
        for (const auto& rt : ch->crosshair)
            if (!rt->gameObject()->activeSelf()) return false;
        return true;
    }
    bool DotShown() const { return ch->crosshair_img[4]->gameObject()->activeSelf(); }
    int ShownPellets() const {
        int n = 0;
        // Counts markers that exist and are active; an empty slot adds nothing.
        for (const auto& go : HUDCrosshair::goHitmarkS) n += go && go->activeSelf() ? 1 : 0;
        return n;
    }

    HUDCrosshair* ch = nullptr;
};

TEST_F(Crosshair, FirstFrameFindsThePartsAndHidesTheCanvases) {
    for (const auto& rt : ch->crosshair) EXPECT_TRUE(rt);
    for (const auto& img : ch->crosshair_img) EXPECT_TRUE(img);
    EXPECT_EQ(HUDCrosshair::crosshair_pos[2], Vector3(0, -20, 0));
    for (const auto& go : HUDCrosshair::goHitmarkS) {
        ASSERT_TRUE(go);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform()->parent(), Main::goCanvas->transform());
    }
    EXPECT_TRUE(HUDCrosshair::hitmark && HUDCrosshair::imgShield && HUDCrosshair::imgMarkObj);
    // Tests that need the match canvas have to switch it on themselves.
    EXPECT_FALSE(Main::goCanvas->activeSelf());
    EXPECT_FALSE(Main::goCanvasCrosshair->activeSelf());
}

TEST_F(Crosshair, SpreadSettlesByMovement) {
    struct Case {
        float speed;
        bool air;
        int spread;
    } cases[] = {{0, false, 4}, {3, false, 16}, {0.5f, true, 18}, {3, true, 23}};
    // The cases follow each other without a reset, so each spread grows from the one before. One
    // second is enough for it to settle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread);
        Controll::speed = c.speed;
        Controll::inAir = c.air;
        Run(1.0f);
        EXPECT_EQ(HUDCrosshair::crosshair_currOffset, c.spread);
        // At speed 3 the spread is 16, so the upper arm stands at 36 and the left one at -36 on
        // the other axis.
        EXPECT_EQ(Up(), 20.0f + static_cast<float>(c.spread));
        EXPECT_EQ(ch->crosshair[3]->anchoredPosition, Vector2(-20.0f - static_cast<float>(c.spread), 0));
    }
}

TEST_F(Crosshair, ShotsCapAt41AndWalkBackOneStepAtATime) {
    Run(1.0f);
    // Five shots of 10 on top of the resting 4 would make 54, so the cap at 41 is what shows.
    for (int i = 0; i < 5; ++i) HUDCrosshair::Attack(10);
    EXPECT_EQ(HUDCrosshair::crosshair_currOffset, 41);
    // One step per frame at most, and no more often than every 15 ms.
    struct Case {
        float frame;
        int frames, least, most;
    } cases[] = {{0.05f, 10, 10, 10}, {0.005f, 30, 7, 10}, {0.016f, 10, 10, 10}};
    // Frames of 50 and 16 ms are longer than the 15 ms wait, so each gives one step. Thirty frames
    // of 5 ms cover 150 ms: 10 steps if each comes on time, 7 if each slips to the next frame, at
    // 20 ms.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // Brings the spread back to the cap whatever the previous case left, so there is room for
        // 10 steps down.
        HUDCrosshair::Attack(41);
        Step(1, c.frame);  // the first step after the shots
        const int from = HUDCrosshair::crosshair_currOffset;
        Step(c.frames, c.frame);
        EXPECT_GE(from - HUDCrosshair::crosshair_currOffset, c.least);
        EXPECT_LE(from - HUDCrosshair::crosshair_currOffset, c.most);
    }
}

TEST_F(Crosshair, StaticArmsStayAtRest) {
    HUDCrosshair::crosshair_static = 1;
    Controll::speed = 5;
    Controll::inAir = true;
    // Movement, air and a shot would each widen the arms, and none of them may.
    HUDCrosshair::Attack(10);
    Run(0.5f);
    EXPECT_EQ(Up(), 20.0f) << "the rest place the options left";
}

TEST_F(Crosshair, WeaponShapesAndTheShotgunTurn) {
    HUDCrosshair::SetCrosshairWeaponType(2);
    // A quarter turn in 0.18 s is 500 degrees a second, so about 50 are done after 0.1 s.
    Run(0.1f);
    EXPECT_GT(Turn(), 40);
    EXPECT_LT(Turn(), 60);
    Run(0.09f);
    EXPECT_FLOAT_EQ(Turn(), 90) << "about 0.18 s";
    EXPECT_FLOAT_EQ(ch->crosshair[2]->localEulerAngles().z, 90) << "every arm turns";
    EXPECT_FALSE(HUDCrosshair::inRotate);
    HUDCrosshair::SetCrosshairWeaponType(0);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Turn(), 0);

    HUDCrosshair::SetCrosshairWeaponType(1);  // item 64: the dot alone
    EXPECT_FALSE(ArmsShown());
    EXPECT_TRUE(DotShown());
    HUDCrosshair::SetCrosshairWeaponType(0);
    EXPECT_TRUE(ArmsShown());
    EXPECT_FALSE(DotShown()) << "form 0 has no dot";
    HUDCrosshair::SetCrosshairWeaponType(5);
    EXPECT_TRUE(ArmsShown()) << "unknown shapes change nothing";

    // With this type the shotgun shape shows the dot in place of the arms.
    HUDCrosshair::crosshair_type = 2;
    HUDCrosshair::SetCrosshairWeaponType(2);
    EXPECT_FALSE(ArmsShown());
    EXPECT_TRUE(DotShown());
    Run(0.2f);
    EXPECT_FLOAT_EQ(Turn(), 90) << "the hidden arms still turn";
}

TEST_F(Crosshair, ScopeDisablesTheImagesWhileTheSpreadRuns) {
    // Only the images are disabled. The spread goes on being worked out, so it is right as soon as
    // the scope is left.
    HUDCrosshair::ShowCrosshair(false);
    for (const auto& img : ch->crosshair_img) EXPECT_FALSE(img->enabled());
    Controll::speed = 3;
    Run(0.5f);
    EXPECT_EQ(HUDCrosshair::crosshair_currOffset, 16);
    HUDCrosshair::ShowCrosshair(true);
    for (const auto& img : ch->crosshair_img) EXPECT_TRUE(img->enabled());
}

TEST_F(Crosshair, CentralMarkerPopsAndFades) {
    // The sound is counted from here, so the check needs no particular starting value.
    const int sounds = Misc::plays.hitmark;
    HUDCrosshair::Hitmark(true);
    EXPECT_EQ(Misc::plays.hitmark, sounds + 1);
    EXPECT_EQ(HUDCrosshair::hitmark_image->color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(HUDCrosshair::hitmark->localScale().x, 1.5f);
    // The marker shrinks by 10 a second: 1.5 - 0.3 = 1.2 now, and it reaches 1 at 0.05 s.
    Run(0.03f);
    EXPECT_NEAR(HUDCrosshair::hitmark->localScale().x, 1.2f, 0.011f);
    Run(0.03f);
    EXPECT_FLOAT_EQ(HUDCrosshair::hitmark->localScale().x, 1);
    Run(0.16f);  // 0.22 s
    // The marker lasts 0.25 s, so 0.03 s of the 0.05 s fade are left: 0.03 / 0.05 = 0.6. The wide
    // tolerance allows for a clock step of about 0.01 s.
    EXPECT_NEAR(HUDCrosshair::hitmark_image->color.a, 0.6f, 0.21f) << "fading in the last 0.05 s";
    HUDCrosshair::Hitmark(false);  // a second hit restarts it, white
    EXPECT_EQ(HUDCrosshair::hitmark_image->color, Color(1, 1, 1, 1));
    // Had the second hit not restarted the time, the marker would have ended 0.03 s after it.
    // Instead it is still opaque at 0.19 s and gone at 0.26 s.
    Run(0.19f);
    EXPECT_FLOAT_EQ(HUDCrosshair::hitmark_image->color.a, 1);
    Run(0.07f);
    EXPECT_FALSE(HUDCrosshair::bMark);
    EXPECT_FLOAT_EQ(HUDCrosshair::hitmark_image->color.a, 0);
}

TEST_F(Crosshair, ShieldAndObjectMarkers) {
    HUDCrosshair::HitmarkShield();
    HUDCrosshair::HitmarkObj();
    EXPECT_FLOAT_EQ(HUDCrosshair::imgShield->color.a, 0.75f);
    EXPECT_FLOAT_EQ(HUDCrosshair::imgMarkObj->color.a, 1);
    EXPECT_EQ(Misc::plays.miss, 1);
    EXPECT_EQ(Misc::plays.hitmarkobj, 1);
    // The object marker is still at full strength shortly before its end at 0.2 s. The shield
    // marker lasts 0.25 s and starts from 0.75, not 1.
    Run(0.17f);
    EXPECT_FLOAT_EQ(HUDCrosshair::imgMarkObj->color.a, 1);
    EXPECT_FLOAT_EQ(HUDCrosshair::imgShield->color.a, 0.75f);
    Run(0.04f);
    EXPECT_FLOAT_EQ(HUDCrosshair::imgMarkObj->color.a, 0) << "gone at 0.2 s";
    EXPECT_LT(HUDCrosshair::imgShield->color.a, 0.75f) << "fading in the last 0.05 s";
    Run(0.05f);
    EXPECT_FLOAT_EQ(HUDCrosshair::imgShield->color.a, 0);
    EXPECT_FALSE(HUDCrosshair::bShield);
}

TEST_F(Crosshair, ThreePelletHitsShowThreeMarkers) {
    GameObject* camgo = GameObject::Create("Main Camera");
    // HitmarkShotgun() is handed no camera, so the scene needs one that can be found as the main
    // camera.
    camgo->tag = "MainCamera";
    auto* cam = camgo->AddComponent<engine::Camera>();
    Main::goCanvas->SetActive(true);
    std::vector<GameClass::HitData> hits;
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        GameClass::HitData h(1, 2);
        h.p = Vector3(x, 0.5f, 10);
        hits.push_back(h);
    }
    // A null list is allowed and shows nothing.
    HUDCrosshair::HitmarkShotgun(nullptr);
    EXPECT_EQ(ShownPellets(), 0);
    HUDCrosshair::HitmarkShotgun(&hits);
    EXPECT_EQ(ShownPellets(), 3);
    // Anchored positions are in canvas units and the camera gives pixels, so the scale factor has
    // to be multiplied in before the two are compared.
    float scale = Main::goCanvas->GetComponent<engine::Canvas>()->scaleFactor;
    for (size_t i = 0; i < 3; ++i) {
        Vector3 screen = cam->WorldToScreenPoint(hits[i].p);
        EXPECT_NEAR(HUDCrosshair::trHitmarkS[i]->anchoredPosition.x * scale, screen.x, 0.01f) << i;
        EXPECT_NEAR(HUDCrosshair::trHitmarkS[i]->anchoredPosition.y * scale, screen.y, 0.01f) << i;
        EXPECT_EQ(HUDCrosshair::imgHitmarkS[i]->color, Color(1, 0.25f, 0, 1));
    }
    EXPECT_LT(HUDCrosshair::trHitmarkS[0]->anchoredPosition.x,
              HUDCrosshair::trHitmarkS[2]->anchoredPosition.x);
    // 0.15 s of the 0.75 s remain, and the fade takes the last 0.2 s: 0.15 / 0.2 = 0.75.
    Run(0.6f);
    EXPECT_NEAR(HUDCrosshair::imgHitmarkS[0]->color.a, 0.75f, 0.06f) << "fading in the last 0.2 s";
    // Three hits use markers 0 to 2, so number 5 was never shown and must not fade with them.
    EXPECT_FLOAT_EQ(HUDCrosshair::imgHitmarkS[5]->color.a, 1) << "hidden markers keep their colour";
    Run(0.16f);
    EXPECT_EQ(ShownPellets(), 0) << "gone at 0.75 s";

    // More hits than markers: eight at most.
    hits.resize(11, hits[0]);
    // Eleven hits, the added ones copies of the first, must stop at the eight markers there are.
    HUDCrosshair::HitmarkShotgun(&hits);
    EXPECT_EQ(ShownPellets(), 8);
}

}  // namespace
