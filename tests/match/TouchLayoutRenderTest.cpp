// The default touch layout drawn over the classic map, headless: the widgets of the match canvas
// take the layout records on the controls' first frame, and the buttons show where their keys are.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Main.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "tests/world/MapFixture.h"

using engine::Json;

namespace {

class TouchLayoutRender : public maptest::MapLoader {
protected:
    // The base set-up comes first because the objects made here are added to what it prepares.
    // Without a picture engine the skip returns at once, so the test body never runs and the Main
    // fields stay unset.
    void SetUp() override {
        MapLoader::SetUp();
        if (!StartPictureEngine(1280, 720)) GTEST_SKIP() << "no OpenGL on this machine";
        // The loader's roots, with the match canvas of the start scene and the touch controls.
        Json start = Json::parse(*Resources::LoadText("scenes/start"));
        Json canvas;
        for (auto& o : start["objects"])
            if (o["name"] == "Canvas") canvas = o;
        ASSERT_FALSE(canvas.is_null());
        // The canvas enters the scene switched off. The test later expects it active without
        // switching it on itself, so that check shows the match did it.
        canvas["active"] = false;
        Json scene = {{"objects",
                       {{{"name", "Core"}, {"components", {{{"type", "Map"}}, {{"type", "ControllTouch"}}}}},
                        {{"name", "MenuCamera"}, {"components", {{{"type", "Camera"}}}}},
                        canvas,
                        {{"name", "CanvasCrosshair"}, {"active", false}}}}};
        LoadSceneJson(scene.dump(), "start");
        // These roots must outlive the scene change when a map loads. The flag true lets the
        // search find inactive objects too, which Canvas and CanvasCrosshair are at this point.
        for (const char* root : {"Core", "MenuCamera", "Canvas", "CanvasCrosshair"})
            Object::DontDestroyOnLoad(GameObject::Find(root, true));
        Main::goMenuCamera = GameObject::Find("MenuCamera");
        Main::camMenuCamera = Main::goMenuCamera->GetComponent<engine::Camera>();
        Main::goCanvas = GameObject::Find("Canvas", true);
        Main::goCanvasCrosshair = GameObject::Find("CanvasCrosshair", true);
        map = Map::cs;
    }
};

// Takes y counted down from the top, while the picture's rows count up from the bottom: at height
// 720, yTop 0 reads row 719 and yTop 719 reads row 0.
float Brightness(const engine::Texture2D& shot, float x, float yTop) {
    Color c = shot.GetPixel(static_cast<int>(x), shot.height() - 1 - static_cast<int>(yTop));
    return c.r + c.g + c.b;
}

TEST_F(TouchLayoutRender, DefaultLayoutOverTheClassicMap) {
    ASSERT_TRUE(map);
    ASSERT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    ASSERT_TRUE(ControllTouch::active);
    Transform* cam = Main::goMenuCamera->transform();
    cam->SetLocalPosition(Controll::spawnpos + Vector3(0.0f, 1.7f, 0.0f));
    cam->SetLocalEulerAngles(Vector3(12.0f, Controll::spawnrot, 0.0f));
    Main::camMenuCamera->fieldOfView = 70.0f;
    Step(2);
    auto* shoot = dynamic_cast<engine::RectTransform*>(Main::goCanvas->transform()->Find("Button_shoot"));
    ASSERT_TRUE(shoot);
    EXPECT_EQ(shoot->anchoredPosition, Vector2(-216, -564));
    ASSERT_TRUE(Main::goCanvas->activeSelf());
    auto with = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(with);
    SavePng(*with, "touch_layout_classic.png");

    // Only the canvas changes between the two pictures; the camera stays put, so a difference over
    // a button comes from the canvas.
    Main::goCanvas->SetActive(false);
    Step();
    auto without = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(without);
    // Each round button is drawn inside its key's rectangle: sampled over it, the picture changes
    // with the canvas.
    for (int k : {ControllTouch::ATTACK2, ControllTouch::ZOOM, ControllTouch::JUMP}) {
        const engine::Rect& r = ControllTouch::fKey[static_cast<size_t>(k)].r;
        float change = 0;
        int n = 0;
        // Samples 7 by 7 inner points at eighths of the rectangle, leaving out its edges: a width
        // of 80 from x 100 gives x 110 to 170.
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < 8; ++j) {
                float x = r.x + r.width * static_cast<float>(i) / 8,
                      y = r.y + r.height * static_cast<float>(j) / 8;
                // Points past the right or bottom edge are left out of the count as well, so they
                // don't dilute the average.
                if (x >= 1279 || y >= 719) continue;
                // The absolute value keeps brighter and darker points from cancelling out: +0.3
                // and -0.3 average 0.3, not 0.
                change += std::abs(Brightness(*with, x, y) - Brightness(*without, x, y));
                ++n;
            }
        EXPECT_GT(change / static_cast<float>(n), 0.05f) << k;
    }
}

}  // namespace
