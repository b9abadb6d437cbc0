// Pictures of the team choice and of the open buy menu, drawn headless at 1280 x 720 into
// build/<preset>/pictures (team_choice.png, buy_menu.png).
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/GUIM.h"
#include "core/GUIUtil.h"
#include "core/Lang.h"
#include "core/PlayerData.h"
#include "core/TEX.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "hud/GUITeam.h"
#include "match/PLH.h"
#include "tests/hud/BuyFixture.h"
#include "tests/support/Pixels.h"

using namespace buytest;

namespace {

// Draws the team choice and the buy menu with the real picture engine, saves each as a PNG and
// checks what was drawn. SetUp brings up the engine first, then the GUI resources, a camera and
// the HUD, and leaves the item catalogue empty for the tests to fill. The team test samples pixels
// and text contrast, while the menu test makes its purchases through the menu's methods and checks
// the money left over.
class BuyPicture : public BuyFixture {
protected:
    void SetUp() override {
        BuyFixture::SetUp();
        // GTEST_SKIP returns from SetUp and the test body is not run, so nothing below needs a
        // check of its own for a missing OpenGL.
        if (!StartPictureEngine(1280, 720)) GTEST_SKIP() << "no OpenGL on this machine";
        BaseClient::SetRealTimeSource([] { return 0.0f; });
        GUIM::Init();
        TEX::Init();
        Lang::Init();
        GameObject* cam = GameObject::Create("MenuCamera");
        cam->AddComponent<engine::Camera>()->backgroundColor = Color(0.16f, 0.18f, 0.2f, 1);
        Object::DontDestroyOnLoad(cam);
        ASSERT_TRUE(testsupport::MakeHud());
        // Emptied again after the inits and the HUD, so the catalogue holds just what a test adds.
        Items::iteminfo.fill(nullptr);
    }

    // A catalogue weapon showing one of the icons the weapon generator drew.
    static void Weapon(int id, const std::string& code, int subid, int cost, const char* icon) {
        auto it = Item(id, code, subid, cost);
        it->icon = it->icon_gs = engine::Texture2D::Load(std::string("Res/") + icon + "_icon");
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with an
        // item whose size and ratio were never set here.
        ASSERT_TRUE(it->icon) << icon;
        it->vIcon = GUIUtil::CalcSize(it->icon);
        // Width over height, so a 200 x 100 icon gives 2. A height of zero gives 0 instead of a
        // division by zero.
        it->vProp = it->vIcon.y > 0 ? it->vIcon.x / it->vIcon.y : 0;
    }
};

TEST_F(BuyPicture, TeamChoiceWithCounts) {
    auto* team = GameObject::Find("HUD", true)->GetComponent<GUITeam>();
    ASSERT_NE(team, nullptr);
    team->OnResize();
    Controll::localid = 0;
    // Slots 0 to 2 go to team 0 and slots 3 and 4 to team 1, which is where the counts "3" and "2"
    // below come from.
    for (int id : {0, 1, 2, 3, 4}) {
        PLH::player[id] = std::make_shared<GameClass::PlayerData>();
        PLH::player[id]->team = id < 3 ? 0 : 1;
    }
    GUITeam::SetActive(1);
    Step(2);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "team_choice.png");
    EXPECT_EQ(team->teamcount[0], "3");
    EXPECT_EQ(team->teamcount[1], "2");
    // The blue tile on the left, the red one on the right, the black name bands above them.
    const Color left = testsupport::GuiPixel(*shot, 640 - 400, 560);
    const Color right = testsupport::GuiPixel(*shot, 640 + 40, 560);
    EXPECT_TRUE(left.b > left.r + 0.2f) << "blue tile";
    EXPECT_TRUE(right.r > right.b + 0.2f) << "red tile";
    const Color band = testsupport::GuiPixel(*shot, 640 - 410, 172);
    EXPECT_LT(band.r + band.g + band.b, 0.1f);

    // The counts, drawn in the middle of each tile, stand clear of the tile's emblem and read on
    // the tile: in the box a count takes, only the field, the digits and their shadow are drawn.
    for (int i = 0; i < 2; ++i) {
        const engine::Rect tile = team->rTeam[i];
        // A box of 120 x 100 about the tile's centre: 60 to each side, 50 up and down.
        const engine::Rect count(tile.center().x - 60, tile.center().y - 50, 120, 100);
        const auto l = testsupport::MeasureText(*shot, count);
        EXPECT_GE(l.ratio(), 3.0) << "count " << i << ": " << l.text << " on " << l.backing;
        std::printf("team choice count %d: text %.3f on %.3f, contrast %.2f\n", i, l.text, l.backing,
                    l.ratio());
    }
    // Checks the source textures and not the screenshot, so an emblem that reaches too far is
    // found even where the digits would cover it.
    for (const char* picture : {"gui/team_blue", "gui/team_red"}) {
        auto t = engine::Texture2D::Load(picture);
        ASSERT_TRUE(t) << picture;
        const int w = t->width(), h = t->height();
        // The middle pixel serves as the plain field colour that the others are compared with.
        const Color field = t->GetPixel(w / 2, h / 2);
        int emblem = 0;
        // Scans the middle half of the width and the rows from 5/16 to 11/16 of the height. In a
        // 256 x 256 picture that is columns 64 to 191 and rows 80 to 175.
        for (int y = h * 5 / 16; y < h * 11 / 16; ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x) {
                const Color c = t->GetPixel(x, y);
                // The comparison binds looser than the sums and tighter than +=, so each pixel
                // adds 1 if its three channel differences total more than 0.25, and 0 otherwise.
                emblem += std::abs(c.r - field.r) + std::abs(c.g - field.g) + std::abs(c.b - field.b) > 0.25f;
            }
        EXPECT_EQ(emblem, 0) << picture << ": the emblem reaches into the count's place";
    }
}

TEST_F(BuyPicture, OpenBuyMenuWithAChoice) {
    const char* rifles[] = {"M4A4", "FAMAS", "UMP", "AUG", "MP9", "P90", "M249", "AWP", "SSCOUT", "SCARSSR"};
    int id = 100;
    for (const char* n : rifles) {
        // The cost varies with the id: 100 % 12 is 4, giving 2100, and 108 % 12 is 0, giving 1500.
        // Ids 107 and 108 are AWP and SSCOUT, the two that get the sniper icon.
        Weapon(id, n, 1, 1500 + 150 * (id % 12), id == 107 || id == 108 ? "w_awp" : "w_ak47");
        ++id;
    }
    // The id runs on from the rifles, so these take 110 to 112 and the pistols after them 113 to
    // 116.
    for (const char* n : {"MAG7", "NOVA", "XM1014"}) Weapon(id++, n, 4, 1200, "w_nova");
    for (const char* n : {"USP", "DEAGLE", "FIVESEVEN", "SIGP250"}) Weapon(id++, n, 0, 500, "w_glock18");
    Weapon(kKnifeCT, "KNIFECT", 6, 0, "w_knifect");
    Weapon(kHE, "HEGRENADE", 8, 300, "w_hegrenade");
    Weapon(kFlash, "FLASHGRENADE", 8, 200, "w_hegrenade");
    Weapon(kSmoke, "SMOKEGRENADE", 8, 300, "w_hegrenade");
    // Fixed prices replace the computed ones for M4A4 and FAMAS. Items are shared pointers, so the
    // change is made on the catalogue's own entry.
    Items::iteminfo[100]->cost = 3100;
    Items::iteminfo[101]->cost = 2000;
    // The catalogue has to be filled by now, because MakeMenu also runs the menu through its
    // set-up. It returns null if the start scene's text cannot be loaded.
    HUDWeapon* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    Controll::gamemode = 2;
    Controll::Money = 4000;
    HUDWeapon::SetDefaultWeapons(0);
    HUDWeapon::Show(true);
    menu->SelectSlot(menu->si[1].img.get(), menu->si[1].it);
    menu->SelectSlot(menu->si[14].img.get(), menu->si[14].it);
    menu->SelectSlot(menu->si[30].img.get(), menu->si[30].it);
    menu->BuyArmor(menu->goArmor->GetComponentInChildren<engine::Image>());
    StepSeconds(0.6f, 0.02f);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "buy_menu.png");
    // Out of the 4000 set above, the three picks and the armour have to take 3800 together.
    EXPECT_EQ(menu->tMoney->text, "$200");
}

}  // namespace
