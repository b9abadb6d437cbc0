// Widgets turned about the screen axis: their quads keep the widget's own size and carry the turn
// about its centre, a mask keeps or drops them whole by that centre, and the drawn picture shows
// the turn.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A 200 x 200 mask in the middle of the screen with a bar at its centre, a square on its right
// edge and a square beyond it, and a bar outside any mask.
const char* kFixture = R"({"objects": [
  {"name": "Main", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Mask", "rect": {"sizeDelta": [200, 200]}, "components": [{"type": "RectMask2D"}], "children": [
      {"name": "Bar", "rect": {"sizeDelta": [160, 20]}, "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
      {"name": "Edge", "rect": {"anchoredPosition": [95, 0], "sizeDelta": [20, 20]},
       "components": [{"type": "Image", "color": [0, 1, 0, 1]}]},
      {"name": "Beyond", "rect": {"anchoredPosition": [120, 0], "sizeDelta": [20, 20]},
       "components": [{"type": "Image", "color": [0, 0, 1, 1]}]}]},
    {"name": "Plain", "rect": {"anchoredPosition": [-300, 0], "sizeDelta": [40, 10]},
     "components": [{"type": "Image", "color": [1, 1, 0, 1]}]}
  ]}]})";

class UiTurnTest : public testsupport::EngineFixture {
protected:
    void Build() {
        LoadSceneJson(kFixture);
        for (const char* name : {"Bar", "Edge", "Beyond"})
            GameObject::Find(name, true)->transform()->SetLocalEulerAngles(Vector3(0, 0, 45));
        GameObject::Find("Bar", true)->transform()->SetLocalEulerAngles(Vector3(0, 0, 60));
        Step();
    }
    static const detail::GUIQuad* QuadOf(const Color& c) {
        for (const auto& q : CanvasSystem::LastPaint())
            if (q.color == c) return &q;
        return nullptr;
    }
};

TEST_F(UiTurnTest, TurnedQuadsKeepTheirSizeAndTurnAboutTheirCentre) {
    Build();
    const float cx = Screen::width() * 0.5f, cy = Screen::height() * 0.5f;
    const detail::GUIQuad* bar = QuadOf(Color(1, 0, 0, 1));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->angle, 60.0f, 1e-3f);
    EXPECT_NEAR(bar->rect.width, 160.0f, 1e-3f) << "its own size, not the turned bounds";
    EXPECT_NEAR(bar->rect.height, 20.0f, 1e-3f);
    EXPECT_NEAR(bar->pivot.x, cx, 1e-3f);
    EXPECT_NEAR(bar->pivot.y, cy, 1e-3f);
    EXPECT_NEAR(bar->rect.x + bar->rect.width * 0.5f, cx, 1e-3f);

    const detail::GUIQuad* edge = QuadOf(Color(0, 1, 0, 1));
    ASSERT_NE(edge, nullptr) << "its centre is inside the mask";
    EXPECT_NEAR(edge->rect.width, 20.0f, 1e-3f) << "kept whole";
    EXPECT_EQ(QuadOf(Color(0, 0, 1, 1)), nullptr) << "its centre is outside the mask";

    const detail::GUIQuad* plain = QuadOf(Color(1, 1, 0, 1));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->angle, 0.0f);
    EXPECT_NEAR(plain->rect.width, 40.0f, 1e-3f);
}

TEST_F(UiTurnTest, TheDrawnBarLiesAlongItsTurn) {
    if (!StartPictureEngine(640, 360)) GTEST_SKIP() << "no OpenGL on this machine";
    Build();
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    auto red = [&](int dx, int dy) { return shot->GetPixel(320 + dx, 180 + dy).r > 0.8f; };
    EXPECT_TRUE(red(35, 60)) << "along the bar, 60 degrees up from the right";
    EXPECT_TRUE(red(-35, -60));
    EXPECT_FALSE(red(70, 0)) << "no longer across";
    EXPECT_FALSE(red(40, -40)) << "inside the turned bounds, off the bar";
}

}  // namespace
