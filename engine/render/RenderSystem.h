// The engine's rendering facility as the frame loop sees it: picks and owns the back end, sets the
// screen size, hooks the render step (and the window's events) into the frame, and lets go of
// the renderer's caches when the engine stops.
//   noRender            -> null device (nothing drawn; logic tests)
//   headless            -> OpenGL on an EGL surfaceless context (Mesa), off-screen
//   otherwise           -> OpenGL in an SDL2 window; without a display, off-screen as above
// When no GL can be had at all the null device stands in, with an error line.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Engine;
struct EngineOptions;

namespace render {

class GraphicsDevice;
class GLSurface;

class RenderSystem {
public:
    static std::unique_ptr<RenderSystem> Create(Engine& engine, const EngineOptions& options);
    ~RenderSystem();

    GraphicsDevice& device() { return *m_device; }

private:
    RenderSystem() = default;
    std::unique_ptr<GraphicsDevice> m_device;
    GLSurface* m_surface = nullptr;  // owned by the device
    Engine* m_engine = nullptr;
    std::vector<int> m_hooks;
};

}  // namespace render
}  // namespace engine
