// The resolution a game asks for (Screen::SetResolution), through the window back end (SDL2; on a
// machine without a display SDL's own off-screen driver stands in) and off-screen (EGL). In a window
// it is the size the scene is drawn at, scaled up to the window, while the window keeps its size,
// full screen is the desktop's (the monitor's mode is never switched) and the GUI pass still draws
// at the window's own pixels; off-screen the scene is drawn at the screen's size whatever was asked.
// The windowed picture is written to render_scene_scaled.png in build/<preset>/pictures for a
// person to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/GuiTestUtil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pictures.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 240;

class RenderSceneSizeTest : public testsupport::EngineFixture, public testing::WithParamInterface<bool> {
protected:
    bool windowed() const { return GetParam(); }
    void SetUp() override {
        EngineFixture::SetUp();
        options.headless = !windowed();
        options.noRender = false;
        options.width = kWidth;
        options.height = kHeight;
        StartEngine();
        if (render::GraphicsDevice::Current().isNull())
            GTEST_SKIP() << "no OpenGL on this machine (neither a window nor EGL surfaceless on Mesa)";
        if (windowed() && !render::Window::isOpen()) GTEST_SKIP() << "SDL cannot open a window here";
    }

    static Camera* HalfCamera(const char* name, float x, const Color& c) {
        auto* cam = GameObject::Create(name)->AddComponent<Camera>();
        cam->rect = Rect(x, 0, 0.5f, 1);
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = c;
        cam->cullingMask = 0;
        return cam;
    }
};

TEST_P(RenderSceneSizeTest, TheAskedResolutionSizesTheSceneInAWindowOnly) {
    // In a window the scene takes the asked size, never more than the window's.
    const std::pair<int, int> asked[] = {{160, 120}, {240, 100}, {4000, 3000}};
    for (const auto& [aw, ah] : asked) {
        Screen::SetResolution(aw, ah, true);
        Step();
        int w = 0, h = 0;
        render::SceneRenderer::LastSceneSize(w, h);
        EXPECT_EQ(w, windowed() ? std::min(aw, Screen::width()) : Screen::width()) << aw << " x " << ah;
        EXPECT_EQ(h, windowed() ? std::min(ah, Screen::height()) : Screen::height()) << aw << " x " << ah;
    }
    if (!windowed()) return;
    // The desktop's full screen: the monitor keeps its mode, and the window is as it was or as large
    // as the desktop, never the asked size.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_DisplayMode desktop{}, current{};
    const int display = SDL_GetWindowDisplayIndex(window);
    ASSERT_EQ(SDL_GetDesktopDisplayMode(display, &desktop), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GetCurrentDisplayMode(display, &current), 0) << SDL_GetError();
    EXPECT_EQ(current.w, desktop.w);
    EXPECT_EQ(current.h, desktop.h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    EXPECT_TRUE((ww == kWidth && wh == kHeight) || (ww == desktop.w && wh == desktop.h))
        << ww << " x " << wh << " on a desktop of " << desktop.w << " x " << desktop.h;
    Screen::SetResolution(160, 120, false);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

TEST_P(RenderSceneSizeTest, AHalfSizeSceneIsScaledToTheWindowUnderASharpInterface) {
    if (!windowed()) GTEST_SKIP() << "off-screen the scene is drawn at the screen's size";
    HalfCamera("left", 0, Color::red());
    HalfCamera("right", 0.5f, Color::blue());
    auto white = Texture2D::Create(1, 1, TextureFormat::RGBA32, false);
    white->SetPixel(0, 0, Color::white());
    white->Apply();
    guitest::MakeHook("gui", [&] { GUI::DrawTexture(Rect(101, 51, 20, 10), white); });

    Screen::SetResolution(kWidth / 2, kHeight / 2, true);
    Step(2);
    const int W = Screen::width(), H = Screen::height();
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    testsupport::WritePicture(*shot, "render_scene_scaled.png");

    // The two cameras fill the window between them, as they would unscaled.
    EXPECT_EQ(shot->GetPixel(0, 0), Color::red());
    EXPECT_EQ(shot->GetPixel(0, H - 1), Color::red());
    EXPECT_EQ(shot->GetPixel(W - 1, 0), Color::blue());
    EXPECT_EQ(shot->GetPixel(W - 1, H - 1), Color::blue());
    // The pixel left of the seam was filtered up from a half-size picture: it blends in the right
    // camera's colour (drawn at the window's size it would be pure red).
    const Color seam = shot->GetPixel(W / 2 - 1, H / 2);
    EXPECT_GT(seam.r, 0.5f);
    EXPECT_GT(seam.b, 0.1f);
    // The interface's square keeps its exact pixel edges (rows counted from the bottom here).
    const int top = H - 1 - 51;
    EXPECT_EQ(shot->GetPixel(101, top), Color::white());
    EXPECT_EQ(shot->GetPixel(120, top - 9), Color::white());
    EXPECT_NE(shot->GetPixel(100, top), Color::white());
    EXPECT_NE(shot->GetPixel(101, top + 1), Color::white());
    EXPECT_NE(shot->GetPixel(121, top), Color::white());
}

INSTANTIATE_TEST_SUITE_P(BackEnds, RenderSceneSizeTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "Window" : "Headless";
                         });

}  // namespace
