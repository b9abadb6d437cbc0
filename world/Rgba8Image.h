// Raw 8-bit RGBA pixels of a picture, as the atlas and palette code read and write them. Rows run
// bottom-up like texture coordinates: pixel (x, y) starts at byte 4 * (y * width + x), y = 0 being
// the bottom row. Nothing here trusts the sizes: Valid() tells whether the buffer holds them.
// The two functions at the end move pixels between such a picture and an engine texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Texture2D;
}

struct Rgba8Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Rgba8Image() = default;
    Rgba8Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    bool Valid() const {
        return width > 0 && height > 0 &&
               pixels.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The first byte of pixel (x, y); only for pixels inside a valid picture.
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The texture's pixels (an RGB24 texture reads with alpha 255).
Rgba8Image ToRgba8Image(const engine::Texture2D& texture);
// Replaces every pixel of the texture by the picture's; false, leaving the texture as it was, when
// the picture is not valid or its size differs from the texture's. The caller applies the texture.
bool CopyToTexture(const Rgba8Image& image, engine::Texture2D& texture);
