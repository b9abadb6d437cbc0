// The dialog backdrop: transparent while it is added, then one blurred 64 x 32 picture for good.
#include <gtest/gtest.h>

#include "core/Main.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "menus/ScreenShotter.h"
#include "tests/support/EngineFixture.h"

namespace {

// Checks the backdrop that a ScreenShotter puts behind a dialog: a RawImage filling a canvas,
// invisible when added and holding one small texture a frame later. SetUp has to store the preview
// canvas in Main::goCanvasPreview before a test adds the component, because the image is expected
// under that canvas. PictureOf and ExpectStretched then read goBlur, and Step lets the frame end
// on which the capture depends.
class Backdrop : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        preview = GameObject::Create("CanvasPreview");
        preview->AddComponent<engine::RectTransform>();
        Main::goCanvasPreview = preview;
    }
    static engine::RawImage* PictureOf(ScreenShotter* s) {
        return s->goBlur->GetComponent<engine::RawImage>();
    }
    // Anchors at (0,0) and (1,1) with zero offsets make the rectangle match its parent at any
    // size. The ASSERT leaves only this helper, so the calling test carries on after it fails.
    static void ExpectStretched(GameObject* blur, Transform* parent) {
        auto* rt = blur->GetComponent<engine::RectTransform>();
        ASSERT_TRUE(rt);
        EXPECT_EQ(blur->transform()->parent(), parent);
        EXPECT_EQ(rt->anchorMin, Vector2(0, 0));
        EXPECT_EQ(rt->anchorMax, Vector2(1, 1));
        EXPECT_EQ(rt->offsetMin(), Vector2(0, 0));
        EXPECT_EQ(rt->offsetMax(), Vector2(0, 0));
    }
    GameObject* preview = nullptr;
};

}  // namespace

TEST_F(Backdrop, TransparentUntilTheFrameEndsThenOneBlurredPicture) {
    auto* host = GameObject::Create("Dialog");
    auto* shot = host->AddComponent<ScreenShotter>();
    EXPECT_EQ(ScreenShotter::cs, shot);
    ASSERT_TRUE(shot->goBlur);
    EXPECT_EQ(shot->goBlur->name, "blur_" + std::to_string(shot->GetInstanceID()));
    ExpectStretched(shot->goBlur.get(), preview->transform());
    EXPECT_EQ(PictureOf(shot)->color.a, 0.0f);
    EXPECT_FALSE(PictureOf(shot)->texture);

    Step();
    ASSERT_TRUE(shot->tex);
    EXPECT_EQ(shot->tex->width(), 64);
    EXPECT_EQ(shot->tex->height(), 32);
    EXPECT_EQ(PictureOf(shot)->texture, shot->tex);
    EXPECT_EQ(PictureOf(shot)->color, Color::white());

    // Captured once: later frames keep the same picture.
    auto first = shot->tex;
    // Comparing the texture itself rather than its size means a recapture into a new 64 x 32
    // texture would fail here.
    Step(3);
    EXPECT_EQ(shot->tex, first);
    EXPECT_EQ(PictureOf(shot)->texture, first);
}

TEST_F(Backdrop, ChangeParentMovesItUnderTheMenuCanvasAndANewOneTakesOver) {
    auto* menu = GameObject::Create("CanvasMenu");
    menu->AddComponent<engine::RectTransform>();
    auto* shot = GameObject::Create("Dialog")->AddComponent<ScreenShotter>();
    shot->ChangeParent(menu->transform());
    ExpectStretched(shot->goBlur.get(), menu->transform());
    // A single RawImage shows that the move kept the existing picture instead of adding another.
    EXPECT_EQ(shot->goBlur->GetComponents<engine::RawImage>().size(), 1u);

    auto* second = GameObject::Create("Dialog2")->AddComponent<ScreenShotter>();
    EXPECT_EQ(ScreenShotter::cs, second);
    // The static is read only after a step, once the destruction has run. The first ScreenShotter
    // is still alive here, yet cs is expected to be null and not to fall back to it.
    Object::Destroy(second);
    Step();
    EXPECT_EQ(ScreenShotter::cs, nullptr);
}
