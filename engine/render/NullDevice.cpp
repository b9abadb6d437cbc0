/*
 * Answers a read-back with opaque black, one pixel for each cell of the block, and refuses empty
 * blocks.
 */
#include "engine/render/NullDevice.h"

namespace engine::render {

bool NullDevice::ReadPixels(RenderTexture*, const RectInt& block, std::vector<Color32>& out) {
    if (block.width <= 0 || block.height <= 0) return false;
    out.assign(static_cast<size_t>(block.width) * static_cast<size_t>(block.height), Color32(0, 0, 0, 255));
    return true;
}

}  // namespace engine::render
