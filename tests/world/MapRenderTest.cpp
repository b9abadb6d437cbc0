// Pictures of the menu world and of the classic map, drawn headless: the menu load with its
// character, then the map from the offline spawn point.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "core/Main.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "match/Controll.h"
#include "tests/world/MapFixture.h"

namespace {

class MapRender : public maptest::MapLoader {
protected:
    void SetUp() override {
        MapLoader::SetUp();
        if (!StartPictureEngine(640, 360)) GTEST_SKIP() << "no OpenGL on this machine";
        MakeRoots();
    }

    // Distinct colours (quantised) in the lower half, where floor and props are.
    static size_t LowerColours(const engine::Texture2D& shot) {
        std::set<std::tuple<int, int, int>> seen;
        for (int y = 0; y < shot.height() / 2; y += 3)
            for (int x = 0; x < shot.width(); x += 3) {
                Color c = shot.GetPixel(x, y);
                seen.insert(
                    {static_cast<int>(c.r * 16), static_cast<int>(c.g * 16), static_cast<int>(c.b * 16)});
            }
        return seen.size();
    }
};

TEST_F(MapRender, MenuWorldThenClassicMap) {
    map->LoadMenu();
    StepUntilLoaded();
    Step(2);
    ASSERT_TRUE(map->goChar);
    auto menu = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(menu);
    SavePng(*menu, "map_menu.png");
    EXPECT_GT(LowerColours(*menu), 12u);

    ASSERT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    // No player camera exists yet: look from the spawn point with the menu camera.
    Transform* cam = Main::goMenuCamera->transform();
    cam->SetLocalPosition(Controll::spawnpos + Vector3(0.0f, 1.7f, 0.0f));
    cam->SetLocalEulerAngles(Vector3(12.0f, Controll::spawnrot, 0.0f));
    Main::camMenuCamera->fieldOfView = 70.0f;
    Step(2);
    auto yard = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(yard);
    SavePng(*yard, "map_classic.png");
    EXPECT_GT(LowerColours(*yard), 12u);
}

}  // namespace
