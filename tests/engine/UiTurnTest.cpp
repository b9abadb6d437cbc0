// A widget turned about the screen axis is drawn turned: the bar lies along its turn, not across
// it, and not over the box the turn spans.
#include <gtest/gtest.h>

#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A 160 x 20 bar in the middle of the screen.
const char* kFixture = R"({"objects": [
  {"name": "Main", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "rect": {"sizeDelta": [160, 20]}, "components": [{"type": "Image", "color": [1, 0, 0, 1]}]}
  ]}]})";

class UiTurnTest : public testsupport::EngineFixture {};

TEST_F(UiTurnTest, TheDrawnBarLiesAlongItsTurn) {
    if (!StartPictureEngine(640, 360)) GTEST_SKIP() << "no OpenGL on this machine";
    LoadSceneJson(kFixture);
    GameObject::Find("Bar", true)->transform()->SetLocalEulerAngles(Vector3(0, 0, 60));
    Step();
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    auto red = [&](int dx, int dy) { return shot->GetPixel(320 + dx, 180 + dy).r > 0.8f; };
    EXPECT_TRUE(red(35, 60)) << "along the bar, 60 degrees up from the right";
    EXPECT_TRUE(red(-35, -60));
    EXPECT_FALSE(red(70, 0)) << "no longer across";
    EXPECT_FALSE(red(40, -40)) << "inside the turned bounds, off the bar";
}

}  // namespace
