#include "engine/render/GraphicsDevice.h"

namespace engine::render {

namespace {
GraphicsDevice* g_current = nullptr;

// Never destroyed, so assets that die during static destruction still find a device.
GraphicsDevice& NullInstance() {
    static GraphicsDevice* device = new NullDevice();
    return *device;
}
}  // namespace

GraphicsDevice& GraphicsDevice::Current() {
    return g_current ? *g_current : NullInstance();
}

void GraphicsDevice::SetCurrent(GraphicsDevice* device) {
    g_current = device;
}

bool NullDevice::ReadPixels(RenderTexture*, const RectInt& block, std::vector<Color32>& out) {
    if (block.width <= 0 || block.height <= 0) return false;
    out.assign(static_cast<size_t>(block.width) * static_cast<size_t>(block.height), Color32(0, 0, 0, 255));
    return true;
}

}  // namespace engine::render
