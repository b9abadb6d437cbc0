/*
 * Releases what the graphics device holds under a dying asset's instance ID.
 */
#include "engine/resources/Asset.h"

#include "engine/render/GraphicsDevice.h"

namespace engine {

Asset::~Asset() {
    render::GraphicsDevice::Current().Release(GetInstanceID());
}

}  // namespace engine
