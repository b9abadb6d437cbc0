// A picture of a filled HUD over the classic map, drawn headless: health and armour, scores and the
// clock, the top bar, the kill icon, a money label, the weapon wheel's slot icons, the ammunition.
#include <memory>

#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/render/Screenshot.h"
#include "hud/HUD.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/MapPicture.h"
#include "tests/support/Pixels.h"

namespace {

class HudPicture : public testsupport::MapPictureFixture {
protected:
    void SetUp() override {
        MapPictureFixture::SetUp();
        if (IsSkipped()) return;
        LoadPlayerBodies();
        hud = testsupport::MakeHud();
        ASSERT_NE(hud, nullptr);
    }

    HUD* hud = nullptr;
};

TEST_F(HudPicture, FilledHudOverTheClassicMap) {
    ASSERT_NO_FATAL_FAILURE(LoadYard());
    ASSERT_TRUE(Main::goCanvas->activeSelf()) << "the map load shows the HUD";
    // The first spawn's game-mode banner would lie over the kill icons probed below.
    ViewFromSpawn();

    // Five a side, one of them dead; the local player is hurt.
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_shared<GameClass::PlayerData>();
        p->team = i % 2;
        p->skin = i < 2 ? 4 + i : 0;
        p->health = i == 3 ? 0 : 100;
        PLH::player[i] = p;
    }
    HUD::RefreshTop();
    HUD::SetHealth(64, 35);
    HUD::SetScore(7, 4);
    HUD::SetTimer(95);
    HUD::SetAmmo(24, 90);
    FillWeaponWheel();
    hud->goWeaponSelect->SetActive(true);  // the wheel, as while its key is held
    Controll::Money = 3150;
    HUD::FinallyUpdateMoney(0);
    HUD::SetFrag(0);
    StepSeconds(1.3f, 0.02f);
    HUD::SetFrag(3);  // a second kill, by a head hit: the large icon pops over the first small one
    HUD::SetMoney(1, 300);
    StepSeconds(0.4f, 0.02f);

    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "hud_classic.png");

    EXPECT_EQ(testsupport::HudClock(), "01:34");
    ASSERT_EQ(hud->money.size(), 1u);
    EXPECT_TRUE(hud->money[0].active);
    // Probes: the health line (lower left), the large head-shot icon (yellow) and the first small
    // icon (white) under it.
    auto bright = [](const Color& c) { return c.r + c.g + c.b; };
    EXPECT_GT(bright(testsupport::GuiPixel(*shot, 160, 649)), 1.5f) << "the health line";
    Color large = testsupport::GuiPixel(*shot, 640, 210);
    EXPECT_TRUE(large.r > 0.8f && large.g > 0.7f && large.b < 0.3f) << "the head-shot icon";
    EXPECT_GT(bright(testsupport::GuiPixel(*shot, 640, 272)), 2.4f) << "the first small icon";
}

}  // namespace
