#include "engine/render/GraphicsDevice.h"

#include "engine/render/NullDevice.h"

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

}  // namespace engine::render
