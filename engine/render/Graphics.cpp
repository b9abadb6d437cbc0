/*
 * Points the current device at the destination, fits the viewport to its full size and then draws,
 * in that order because the device draws with the target and viewport set last.
 */
#include "engine/render/Graphics.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {

void Graphics::Blit(Texture* source, RenderTexture* dest, const Material* material) {
    auto& device = render::GraphicsDevice::Current();
    if (device.isNull()) return;
    device.SetTarget(dest);
    int w = dest ? dest->width() : Screen::width();
    int h = dest ? dest->height() : Screen::height();
    device.SetViewport({0, 0, w, h});
    device.Blit(source, material);
}

}  // namespace engine
