// A picture of the match notices over the classic map, drawn headless: the kill feed, chat lines,
// a damage arrow, the centre message and the crosshair with a kill marker.
#include <memory>

#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/render/Screenshot.h"
#include "hud/HUDCrosshair.h"
#include "hud/HUDIndicator.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/HudNotices.h"
#include "tests/support/MapPicture.h"
#include "tests/support/Pixels.h"

namespace {

class NoticesPicture : public testsupport::MapPictureFixture {
protected:
    void SetUp() override {
        MapPictureFixture::SetUp();
        if (IsSkipped()) return;
        LoadPlayerBodies();
        ASSERT_TRUE(testsupport::MakeHud());
    }
};

TEST_F(NoticesPicture, KillFeedChatArrowAndHitMarker) {
    ASSERT_NO_FATAL_FAILURE(LoadYard());
    ASSERT_TRUE(Main::goCanvas->activeSelf());
    ASSERT_TRUE(Main::goCanvasCrosshair->activeSelf());
    ViewFromSpawn();
    Transform* cam = Main::goMenuCamera->transform();
    Controll::trCamera = cam;

    const char* names[] = {"Rook", "Vela", "Nox", "Kestrel", "Ash", "Juno"};
    for (int i = 0; i < 6; ++i) {
        auto p = std::make_shared<GameClass::PlayerData>();
        p->id = i;
        p->playername = names[i];
        p->team = i % 2;
        PLH::player[static_cast<size_t>(i)] = p;
    }
    Controll::localid = 0;
    IconWeapon(5, "w_ak47");
    IconWeapon(2, "w_glock18");
    IconWeapon(52, "w_awp");
    HUDIndicator::SetDeathMsg(1, 2, 0, 5);
    HUDIndicator::SetDeathMsg(3, 4, 3, 52);
    HUDIndicator::SetDeathMsg(0, 5, 3, 2);
    HUDIndicator::SetChatMsg(1, 0, "rotate B, they're on the ramp");
    HUDIndicator::SetChatMsg(3, 1, "<color=red>eco</color> round");
    HUDIndicator::SetFragMsg(0, 5, 0);
    HUDIndicator::SetDmgCount(100, true, true);
    // Shot from behind and to the left of the view.
    const Vector3 back = cam->position() - cam->forward() * 8.0f - cam->right() * 6.0f;
    HUDIndicator::Set(1, back);
    HUDCrosshair::Attack(10);
    StepSeconds(0.3f, 0.02f);
    HUDCrosshair::Hitmark(true);
    StepSeconds(0.1f, 0.02f);

    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "hud_notices.png");

    EXPECT_EQ(testsupport::FeedRows(),
              (std::vector<std::string>{"Vela>Nox", "Kestrel>Ash hs", "Rook>Juno hs"}));
    EXPECT_EQ(testsupport::ChatLines().size(), 2u);
    // Probes: the red kill marker at the centre, and the feed's bottom row (blue-grey) at the right.
    Color mark = testsupport::GuiPixel(*shot, 640 + 6, 360 + 6);
    EXPECT_TRUE(mark.r > 0.7f && mark.g < 0.3f && mark.b < 0.3f) << "the kill marker";
    Color row = testsupport::GuiPixel(*shot, 1276, 360 - 86);
    EXPECT_LT(row.r, row.b + 0.05f) << "the local player's row";
}

}  // namespace
