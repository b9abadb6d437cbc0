// A picture of the killed-by card (a kill with a weapon skin) and the gun-game ladder near its end
// (the next weapon, the star after it and the progress bar) over the classic map, drawn headless.
#include <array>
#include <memory>

#include "core/Lang.h"
#include "core/Main.h"
#include "core/WeaponSkin.h"
#include "engine/render/Screenshot.h"
#include "hud/HUD.h"
#include "hud/HUDBadge.h"
#include "hud/HUDGG.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/MapPicture.h"
#include "tests/support/Pixels.h"
#include "weapons_data/WSkin.h"

namespace {

class LadderPicture : public testsupport::MapPictureFixture {
protected:
    void SetUp() override {
        MapPictureFixture::SetUp();
        if (IsSkipped()) return;
        LoadPlayerBodies();
        ASSERT_TRUE(testsupport::MakeHud());
        Main::goHUD = GameObject::Find("HUD", true);
        Lang::Init();
    }
};

TEST_F(LadderPicture, KilledByCardAndLadder) {
    ASSERT_NO_FATAL_FAILURE(LoadYard());
    ASSERT_TRUE(Main::goCanvas->activeSelf());
    ViewFromSpawn();

    auto ak = IconWeapon(5, "w_ak47", "AK-47");
    const char* icons[] = {"w_glock18", "w_nova", "w_ak47", "w_awp", "w_knifect"};
    const char* names[] = {"GLOCK-18", "NOVA", "AK-47", "AWP", "KNIFE"};
    std::array<int, HUDGG::kLadder> ids{};
    for (int i = 0; i < 20; ++i) {
        IconWeapon(120 + i, icons[i % 5], names[i % 5]);
        ids[static_cast<size_t>(i)] = 120 + i;
    }
    auto skin = std::make_shared<GameClass::WeaponSkin>(2, ak, "skin_conf", "w_ak47_confrontation", 1, 3);
    skin->localname = "Confrontation";
    WSkin::skin.assign(3, nullptr);
    WSkin::skin[2] = skin;

    Step();  // the card component's first frame
    ASSERT_TRUE(HUDBadge::cs);
    HUDBadge::cs->Show(1, "Kestrel", 0, 5, 2, 3, 5, 214, 380);
    HUDGG* gg = Main::goHUD->AddComponent<HUDGG>();
    gg->SetList(ids, 20);
    gg->SetLevel(18, 2);
    StepSeconds(1.8f, 0.02f);

    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "hud_killed_by_and_ladder.png");

    EXPECT_TRUE(HUDBadge::IsShown());
    EXPECT_EQ(HUDBadge::cs->tWeaponname->text, "AK-47 CONFRONTATION");
    // Probes (GUI pass, y down): the card's red header above its middle, the progress bar's gold.
    const Color header = testsupport::GuiPixel(*shot, 640 - 180, 360 + 200 - 63);
    EXPECT_TRUE(header.r > 0.4f && header.g < 0.2f) << "the card's header";
}

}  // namespace
