// The render step of the frame: every enabled camera in depth order draws the renderers of its
// layers, sky first, opaque queues in order, transparent ones back to front, then runs the camera's
// image effects. Back-end neutral; draws through GraphicsDevice::Current().
#pragma once

namespace engine {
class Camera;
}

namespace engine::render {

class SceneRenderer {
public:
    // All cameras; the screen is cleared to black first so areas no camera covers stay black.
    static void RenderFrame();
    static void RenderCamera(Camera& camera);
};

}  // namespace engine::render
