// The render step of the frame: every enabled camera in depth order draws the renderers of its
// layers that its view volume meets, sky first, opaque queues in order (sorted by program, texture
// and material within a queue), transparent ones back to front, then runs the camera's image
// effects. Back-end neutral; draws through GraphicsDevice::Current().
#pragma once

#include <cstdint>

namespace engine {
class Camera;
}

namespace engine::render {

class SceneRenderer {
public:
    // What the cameras did since start-up, for benchmarks and tests: renderers looked at one by
    // one while collecting, and the scene draws handed to the device.
    struct Counters {
        uint64_t cameraPasses = 0;
        uint64_t renderersWalked = 0;
        uint64_t sceneDraws = 0;
    };
    static Counters& counters();
    // Cameras find the renderers through the index of live renderers (true), or look at every
    // renderer there is (false: the plain way, for comparisons).
    inline static bool byRegion = true;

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
