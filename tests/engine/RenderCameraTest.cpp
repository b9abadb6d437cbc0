// Camera maths against hand-computed values: world to screen, screen to world and screen to ray,
// for perspective and orthographic cameras at known poses, with a full and a partial viewport.
// The target is a 200 x 100 render texture so the numbers do not depend on the screen.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/MathTestUtil.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using mathtest::Near;

namespace {

class RenderCameraTest : public testsupport::EngineFixture {
protected:
    Camera* MakeCamera(Vector3 pos, Vector3 euler, bool ortho, Rect rect = Rect(0, 0, 1, 1)) {
        GameObject* go = GameObject::Create("cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->targetTexture = m_target;
        cam->fieldOfView = 90;  // tan(45) = 1
        cam->nearClipPlane = 0.3f;
        cam->orthographic = ortho;
        cam->orthographicSize = 5;
        cam->rect = rect;
        return cam;
    }
    std::shared_ptr<RenderTexture> m_target = RenderTexture::Create(200, 100);
};

TEST_F(RenderCameraTest, WorldToScreenAndBack) {
    struct Case {
        const char* what;
        Vector3 pos, euler;
        bool ortho;
        Rect rect;
        Vector3 world, screen;
    };
    // Yaw 90 turns forward (+Z) to +X and right (+X) to -Z in the left-handed frame.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}, {0, 0, 10}, {100, 50, 10}},
        // x: 10 / (10 * tan 45 * aspect 2) = 0.5 of the half width; y: 5 / 10 = 0.5 of the half height.
        {"up and right", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}, {10, 5, 10}, {150, 75, 10}},
        {"lower left corner", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}, {-20, -10, 10}, {0, 0, 10}},
        {"turned and moved, ahead", {1, 2, 3}, {0, 90, 0}, false, {0, 0, 1, 1}, {11, 2, 3}, {100, 50, 10}},
        {"turned and moved, up and right",
         {1, 2, 3},
         {0, 90, 0},
         false,
         {0, 0, 1, 1},
         {11, 7, -7},
         {150, 75, 10}},
        // Pitch 90 looks straight down: forward -Y, up +Z.
        {"looking down", {0, 10, 0}, {90, 0, 0}, false, {0, 0, 1, 1}, {10, 0, 5}, {150, 75, 10}},
        // Right half of the target: 100 x 100 pixels from x = 100, aspect 1.
        {"right-half viewport", {0, 0, 0}, {0, 0, 0}, false, {0.5f, 0, 0.5f, 1}, {5, 0, 10}, {175, 50, 10}},
        // Half height 5, half width 10.
        {"orthographic", {0, 0, 0}, {0, 0, 0}, true, {0, 0, 1, 1}, {5, 2.5f, 7}, {150, 75, 7}},
        {"orthographic, turned", {1, 2, 3}, {0, 90, 0}, true, {0, 0, 1, 1}, {8, 4.5f, -2}, {150, 75, 7}},
    };
    for (const auto& c : cases) {
        Camera* cam = MakeCamera(c.pos, c.euler, c.ortho, c.rect);
        EXPECT_TRUE(Near(cam->WorldToScreenPoint(c.world), c.screen, 1e-3f)) << c.what;
        EXPECT_TRUE(Near(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f)) << c.what;
        Vector3 vp = cam->WorldToViewportPoint(c.world);
        EXPECT_TRUE(Near(cam->ViewportToScreenPoint(vp), c.screen, 1e-3f)) << c.what;
    }
}

TEST_F(RenderCameraTest, ScreenPointToRay) {
    // Perspective, turned and moved: through (150, 75) the view direction is (1, 0.5, 1), which in
    // the world is right (0, 0, -1) + 0.5 up + forward (1, 0, 0); the ray starts on the near plane.
    Camera* cam = MakeCamera({1, 2, 3}, {0, 90, 0}, false);
    Ray r = cam->ScreenPointToRay({150, 75, 0});
    EXPECT_TRUE(Near(r.direction, Vector3(2, 1, -2) / 3.0f));
    EXPECT_TRUE(Near(r.origin, Vector3(1, 2, 3) + Vector3(1, 0.5f, -1) * 0.3f));
    // The world point lies 15 from the camera, 0.3 x 1.5 of it before the near plane.
    EXPECT_TRUE(Near(r.GetPoint(15 - 0.45f), Vector3(11, 7, -7), 1e-3f)) << "passes through the world point";

    // Orthographic: every ray runs along the camera's forward from the near plane.
    Camera* ortho = MakeCamera({1, 2, 3}, {0, 90, 0}, true);
    Ray o = ortho->ScreenPointToRay({150, 75, 0});
    EXPECT_TRUE(Near(o.direction, Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(o.origin, Vector3(1.3f, 4.5f, -2)));
}

TEST_F(RenderCameraTest, AspectPixelRectAndDepthOrder) {
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0}, false, Rect(0.25f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(a->pixelRect(), Rect(50, 50, 100, 50));
    EXPECT_FLOAT_EQ(a->aspect(), 2.0f);
    a->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(a->aspect(), 1.5f);
    a->ResetAspect();
    EXPECT_FLOAT_EQ(a->aspect(), 2.0f);
    // A rect reaching past the target is cut to it.
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0}, false, Rect(0.5f, -0.5f, 1, 1));
    EXPECT_EQ(b->pixelRect(), Rect(100, 0, 100, 50));

    a->depth = 5;
    b->depth = -1;
    Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    c->SetEnabled(false);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);
    EXPECT_EQ(Camera::main(), nullptr);
    a->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), a);
}

}  // namespace
