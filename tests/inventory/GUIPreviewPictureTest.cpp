// The 3D preview on the start scene, drawn: a weapon, a weapon skin, a case and a character each
// take the menu's place in front of the backdrop, and the exit pressed where a player presses it
// brings the menu back. Pictures go to the pictures folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "inventory/GUIPreview.h"
#include "menus/GUIMain.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pixels.h"

using GameClass::InvItem;

namespace {

// A test opens a preview through SetPreview, lets it run, captures the screen with Picture and has
// ModelPixels judge whether something other than the backdrop stands on the spot.
class PreviewPicture : public testsupport::EngineFixture {
protected:
    bool pictures = false;

    void SetUp() override {
        EngineFixture::SetUp();
        pictures = StartPictureEngine(1280, 720);
        ASSERT_TRUE(LoadScene("start"));
        Step();
        // Past the splash and the start sequence.
        StepSeconds(4.5f);
        ASSERT_NE(GUIPreview::cs, nullptr);
    }

    // Null means no picture engine or a failed capture. The failed capture is already reported
    // here, so callers that need the pixels just assert on the result.
    std::shared_ptr<engine::Texture2D> Picture(const std::string& file) {
        if (!pictures) return nullptr;
        auto shot = engine::Screenshot::CaptureScreen();
        EXPECT_TRUE(shot);
        if (shot) SavePng(*shot, file);
        return shot;
    }

    static std::shared_ptr<InvItem> Item(int type, int id, int menu = 0) {
        auto it = std::make_shared<InvItem>(type, id, InvItem::kBuiltInUid, menu, "_", 0);
        // Weapons get their table entry as info. The range test keeps an id such as -1 from
        // indexing Items::iteminfo; other kinds keep what the constructor set.
        if (type == 0 && id >= 0 && id < Items::MAX_ITEMS)
            it->info = Items::iteminfo[static_cast<size_t>(id)];
        return it;
    }

    // Pixels of the preview spot's box on the picture that differ from the backdrop's colour.
    static int ModelPixels(const engine::Texture2D& shot, engine::Vector3 spot, float halfWidth) {
        const auto* cam = Main::camMenuCamera.get();
        if (!cam) return 0;
        const engine::Vector3 a = cam->WorldToScreenPoint(spot + engine::Vector3(-halfWidth, -halfWidth, 0));
        const engine::Vector3 b = cam->WorldToScreenPoint(spot + engine::Vector3(halfWidth, halfWidth, 0));
        const float h = static_cast<float>(shot.height());
        // Screen points count y upwards and the picture counts it downwards, so the box's top edge
        // is h - b.y: at height 720 a corner at y 500 gives 220.
        const engine::Rect r(a.x, h - b.y, b.x - a.x, b.y - a.y);
        // The backdrop's colour is read from the same picture, 20 pixels in from the left at half
        // height, so the model has to stay clear of that point.
        const engine::Color back = testsupport::GuiPixel(shot, 20, h / 2);
        return testsupport::FindPixels(shot, r,
                                       [&](const engine::Color& c) {
                                           // The three channel differences are summed: 0.05 on
                                           // each makes 0.15 and counts, 0.03 on each makes 0.09
                                           // and passes for backdrop.
                                           return std::abs(c.r - back.r) + std::abs(c.g - back.g) +
                                                      std::abs(c.b - back.b) >
                                                  0.12f;
                                       })
            .count;
    }
};

}  // namespace

TEST_F(PreviewPicture, EachKindShowsItsModelAndTheExitBringsTheMenuBack) {
    // Without the picture engine Picture returns null, and the assertion on the shot below would
    // fail instead of skipping.
    if (!pictures) GTEST_SKIP() << "no OpenGL on this machine";
    struct Case {
        int type, id;
        engine::Vector3 spot;
        float half;
        const char* file;
    };
    for (const Case& c : {Case{0, 1, GUIPreview::kWeaponPos, 0.5f, "preview_weapon.png"},
                          Case{0, 34, GUIPreview::kWeaponPos, 0.5f, "preview_weapon_scope.png"},
                          Case{0, 3, GUIPreview::kWeaponPos, 0.3f, "preview_knife.png"},
                          Case{2, 1, GUIPreview::kWeaponPos, 0.5f, "preview_weapon_skin.png"},
                          Case{3, 1, {1.7f, 1.5f, 13}, 0.5f, "preview_case.png"},
                          Case{1, 0, {1.7f, 1.2f, 14}, 0.6f, "preview_character.png"}}) {
        GUIPreview::SetPreview(1, Item(c.type, c.id), -1);
        ASSERT_TRUE(GUIPreview::show) << c.file;
        // A full second outlasts the weapon's spin (45 degrees at 150 per second is 0.3 s) and the
        // case's bounce, so these are pictured at rest.
        StepSeconds(1.0f);
        auto shot = Picture(c.file);
        ASSERT_TRUE(shot);
        const int pixels = ModelPixels(*shot, c.spot, c.half);
        std::printf("%s: %d model pixels\n", c.file, pixels);
        EXPECT_GT(pixels, 1500) << c.file << ": the model stands out from the backdrop";
        EXPECT_FALSE(Main::goCanvasMenu->activeSelf()) << c.file;

        // Nothing else closes the preview here, so the next round opens from a menu that the exit
        // itself restored.
        Click("CanvasPreview/Exit");
        Step();
        EXPECT_FALSE(GUIPreview::show) << c.file;
        EXPECT_TRUE(Main::goCanvasMenu->activeSelf()) << c.file;
        EXPECT_TRUE(GUIMain::show) << c.file;
    }
    Step(2);
    Picture("preview_closed.png");
}
