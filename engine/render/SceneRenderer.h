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
    // All cameras; the screen is cleared to black first so areas no camera covers stay black. The
    // cameras that draw on the screen draw at Screen's scene size; when that is not the screen's own,
    // into a picture of that size, which is then scaled to the whole screen (the GUI pass draws over
    // it at the screen's size).
    static void RenderFrame();
    // The scene size the last frame was drawn at (0 x 0 before the first).
    static void LastSceneSize(int& width, int& height);
    static void RenderCamera(Camera& camera);
};

}  // namespace engine::render
