// Draws what the GUI pass painted over the cameras' picture: quads in screen GUI pixels (origin
// upper left, y down) in order, batched while they share a texture, through the current device
// with the "Hidden/GUI" shader. A batch whose quads are the same as in the last frame keeps its
// mesh, so the device uploads nothing for a still screen. Nothing happens on the null device.
#pragma once

#include <vector>

#include "engine/gui/GUIState.h"

namespace engine::render {

class GUIRenderer {
public:
    static void Draw(const std::vector<detail::GUIQuad>& quads);
    // Lets go of the pooled meshes and materials (engine stop).
    static void Release();
};

}  // namespace engine::render
