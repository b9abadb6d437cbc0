#include "world/Rgba8Image.h"

#include <cstring>
#include <type_traits>

#include "engine/render/Texture2D.h"

// Color32 is four bytes r, g, b, a: the very layout of our pixels.
static_assert(sizeof(engine::Color32) == 4 && std::is_trivially_copyable_v<engine::Color32>);

// Texture rows run bottom-up like ours, so the pixels copy across in order.
Rgba8Image ToRgba8Image(const engine::Texture2D& texture) {
    const std::vector<engine::Color32>& src = texture.GetPixels32();
    int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0 || src.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return {};
    Rgba8Image out;
    out.width = w;
    out.height = h;
    out.pixels.resize(src.size() * 4);
    std::memcpy(out.pixels.data(), src.data(), out.pixels.size());
    return out;
}

bool CopyToTexture(const Rgba8Image& image, engine::Texture2D& texture) {
    if (!image.Valid() || image.width != texture.width() || image.height != texture.height()) return false;
    size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    std::vector<engine::Color32> pixels(count);
    std::memcpy(static_cast<void*>(pixels.data()), image.pixels.data(), count * 4);
    texture.SetPixels32(pixels);
    return true;
}
