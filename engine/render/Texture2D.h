// A texture with pixels on the CPU: made in memory (RGBA32 or RGB24), read and written by pixel,
// uploaded to the renderer by Apply, loaded from PNG bytes or from a PNG under the resources.
// Pixel (0, 0) is the lower left corner; row 0 is the bottom row. Coordinates outside the texture
// repeat or clamp by the wrap mode, for reading and for writing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// RGB24 keeps no alpha: every pixel reads back with alpha 1.
enum class TextureFormat { RGB24 = 3, RGBA32 = 4 };

class Texture2D : public Texture {
public:
    // Sizes outside 1..kMaxSize (or more than kMaxPixels) are refused with a log line and give a
    // 1 x 1 texture. New pixels are transparent black (opaque black for RGB24).
    static std::shared_ptr<Texture2D> Create(int width, int height,
                                             TextureFormat format = TextureFormat::RGBA32,
                                             bool mipChain = true);
    // A PNG under the resources ("textures/groundblock"), named after its file; cached by path, so
    // every caller shares one texture. None (with a log line) when missing or not a valid image.
    static std::shared_ptr<Texture2D> Load(std::string_view path);
    static void ClearCache();
    // Forgets the cached entries nothing else holds any more.
    static void UnloadUnused();

    TextureFormat format() const { return m_format; }
    int mipmapCount() const override;
    bool hasMipChain() const { return m_mipChain; }

    Color GetPixel(int x, int y) const;
    // Bilinear sample at normalised coordinates (0, 0 lower left; pixel centres at (i + 0.5) / size).
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, const Color& c);
    // Every pixel, bottom row first.
    std::vector<Color> GetPixels() const;
    // A block inside the texture; empty (with a log line) when it does not fit.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // `colors` must hold width x height entries (or the block's); otherwise nothing changes.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    const std::vector<Color32>& GetPixels32() const { return m_pixels; }
    void SetPixels32(const std::vector<Color32>& colors);

    // Hands the pixels to the renderer; with updateMipmaps the mip chain is rebuilt from them.
    void Apply(bool updateMipmaps = true);
    bool mipmapsWanted() const { return m_mipChain && m_applyMips; }

    // New size and format; the pixels are cleared.
    bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);
    // Replaces size and pixels with a decoded PNG (RGBA32, or RGB24 for an image without alpha)
    // and applies it. False for data that is not an image, leaving the texture as it was.
    bool LoadImage(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> EncodeToPNG() const;

    // Copies a region of the active render target (RenderTexture::active, or the screen) into the
    // texture at (destX, destY); call Apply afterwards to upload. Without a renderer the region
    // reads as black.
    void ReadPixels(const Rect& source, int destX, int destY);

    Texture2D() = default;

private:
    size_t Index(int x, int y) const;
    Color32 Store(const Color& c) const;

    TextureFormat m_format = TextureFormat::RGBA32;
    bool m_mipChain = true;
    bool m_applyMips = true;
    std::vector<Color32> m_pixels;
};

}  // namespace engine
