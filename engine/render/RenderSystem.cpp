/*
 * Sets up rendering for one engine and takes it down again. Create tries a window, then an
 * off-screen surface, then the null device, so a device is present whichever step fails. A real
 * device is driven by frame hooks: window events at input, the cameras at render, presentation at
 * the end of the frame. The destructor undoes this in a fixed order, with the device last, and
 * needs the engine to be still alive.
 */
#include "engine/render/RenderSystem.h"

#include <string>

#include "engine/io/Debug.h"
#include "engine/render/GLDevice.h"
#include "engine/render/Material.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"

namespace engine::render {

namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
}  // namespace

std::unique_ptr<RenderSystem> RenderSystem::Create(Engine& engine, const EngineOptions& options) {
    std::unique_ptr<RenderSystem> rs(new RenderSystem());
    rs->m_engine = &engine;
    RenderSettings::Reset();
    // Every engine starts from the asked-for size (or the default), whatever the last one left.
    bool sized = options.width > 0 && options.height > 0;
    // Both sides must be positive for the asked-for size to count: 800 x 0 gives 1280 x 720.
    Screen::SetSize(sized ? options.width : kDefaultWidth, sized ? options.height : kDefaultHeight);
    Screen::SetResolutionHandler(nullptr);

    if (!options.noRender) {
        std::string error;
        std::unique_ptr<GLSurface> surface;
        if (!options.headless) {
            if (!Window::HasDisplay())
                Debug::LogWarning(
                    "renderer: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): no window is shown; "
                    "drawing off-screen (--headless does so on purpose)");
            surface = CreateSdlWindow(Screen::width(), Screen::height(), error);
            if (!surface) Debug::LogWarningf("renderer: no window ({}); drawing off-screen", error);
        }
        // Reached without a surface both in headless mode and after a failed window.
        if (!surface) {
            surface = CreateEglSurface(error);
            if (!surface)
                Debug::LogErrorf("renderer: no off-screen OpenGL ({}); nothing will be drawn", error);
        }
        if (surface) {
            // Taken before the move empties the unique_ptr, and kept only if the device was made,
            // since the device then owns the surface.
            GLSurface* raw = surface.get();
            if (auto gl = GLDevice::Create(std::move(surface), error)) {
                rs->m_surface = raw;
                rs->m_device = std::move(gl);
            } else {
                Debug::LogErrorf("renderer: cannot use OpenGL ({}); nothing will be drawn", error);
            }
        }
    }
    if (!rs->m_device) rs->m_device = std::make_unique<NullDevice>();
    GraphicsDevice::SetCurrent(rs->m_device.get());
    // The null device gets no hooks, so no cameras are rendered by the frame loop.
    if (rs->m_device->isNull()) return rs;
    Debug::Logf("renderer: {}, screen {} x {}", rs->m_device->Describe(), Screen::width(), Screen::height());

    if (rs->m_surface && rs->m_surface->hasWindow()) {
        GLSurface* s = rs->m_surface;
        rs->m_hooks.push_back(engine.AddHook(FramePhase::Input, [s] { s->PumpEvents(); }));
    }
    rs->m_hooks.push_back(engine.AddHook(FramePhase::Render, [] { SceneRenderer::RenderFrame(); }));
    // After the GUI pass has drawn over the cameras' picture.
    GraphicsDevice* d = rs->m_device.get();
    rs->m_hooks.push_back(engine.AddHook(FramePhase::EndOfFrame, [d] { d->Present(); }));
    return rs;
}

RenderSystem::~RenderSystem() {
    // Hooks go first: two of them hold raw pointers to the surface and the device, which die
    // below.
    for (int token : m_hooks) m_engine->RemoveHook(token);
    // Cached assets go now, while their GPU copies can still be freed with the context.
    Material::ClearCache();
    Texture2D::ClearCache();
    RenderTexture::ClearTemporaryPool();
    RenderTexture::SetActive(nullptr);
    // Also lets go of the sky material while the device still exists.
    RenderSettings::Reset();
    GraphicsDevice::SetCurrent(nullptr);
    m_device.reset();
}

}  // namespace engine::render
