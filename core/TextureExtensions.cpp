/*
 * Filters and converts textures on the CPU, building each new texture from pixels read out of the
 * argument. Blur averages blocks through a table of running sums, while ScaleToResolution samples
 * the source at fractional positions. Pixels are written first and Apply comes last, to upload
 * them. The methods keep no state of their own, but ToTexture2D changes the engine's active render
 * target.
 */
#include "core/TextureExtensions.h"

#include <algorithm>
#include <vector>

using engine::Color;
using engine::Texture2D;
using engine::TextureFormat;

TextureExtensions::TexPtr TextureExtensions::Blur(const Texture2D& texture, int blurSize) {
    const int w = texture.width(), h = texture.height();
    auto out = Texture2D::Create(w, h, TextureFormat::RGB24, false);
    out->SetWrapMode(engine::TextureWrapMode::Clamp);
    if (blurSize > 0 && w > 0 && h > 0) {
        // Summed-area table over the four channels: sat[(y) * (w + 1) + x] sums rows < y, columns < x.
        const auto src = texture.GetPixels();
        // The extra row and column stay 0, so blocks touching the left or bottom edge need no
        // special case. Doubles keep the differences between large sums accurate.
        std::vector<double> sat(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1) * 4, 0.0);
        auto at = [&](int x, int y, int ch) -> double& {
            return sat[(static_cast<size_t>(y) * static_cast<size_t>(w + 1) + static_cast<size_t>(x)) * 4 +
                       static_cast<size_t>(ch)];
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color& c =
                    src[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                const float v[4] = {c.r, c.g, c.b, c.a};
                // The sums to the left and below both contain the rectangle they share, so it is
                // subtracted once.
                for (int ch = 0; ch < 4; ++ch)
                    at(x + 1, y + 1, ch) = v[ch] + at(x, y + 1, ch) + at(x + 1, y, ch) - at(x, y, ch);
            }
        // Capping the size doesn't change the result, since blocks are cut at the edges anyway,
        // but it keeps x + size from overflowing for a huge blurSize.
        const int size = std::min(blurSize, std::max(w, h));
        std::vector<Color> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int x1 = std::min(x + size, w), y1 = std::min(y + size, h);
                // The divisor counts only pixels inside the image: with width 4 and size 3, the
                // block at x = 2 covers 2 columns. It is at least 1, because size is at least 1
                // here.
                const double n = static_cast<double>(x1 - x) * static_cast<double>(y1 - y);
                double m[4];
                // Four table reads give the block's sum whatever its size. In one dimension,
                // values 1, 2, 3 have sums 0, 1, 3, 6, and the mean of the last two is (6 - 1) / 2
                // = 2.5.
                for (int ch = 0; ch < 4; ++ch)
                    m[ch] = (at(x1, y1, ch) - at(x, y1, ch) - at(x1, y, ch) + at(x, y, ch)) / n;
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    Color(static_cast<float>(m[0]), static_cast<float>(m[1]), static_cast<float>(m[2]),
                          static_cast<float>(m[3]));
            }
        out->SetPixels(pixels);
    }
    out->Apply(false);
    return out;
}

TextureExtensions::TexPtr TextureExtensions::ScaleToResolution(const Texture2D& source, int targetWidth,
                                                               int targetHeight, TextureFormat format) {
    auto out = Texture2D::Create(targetWidth, targetHeight, format, false);
    out->SetFilterMode(engine::FilterMode::Bilinear);
    const int w = out->width(), h = out->height();
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    std::vector<Color> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = static_cast<float>(x) / fw, v = static_cast<float>(y) / fh;
            const Color centre = source.GetPixelBilinear(u, v);
            // Neighbours are one target pixel apart, so shrinking by 4 samples the source 4 texels
            // away. At x = 0 or y = 0 a coordinate falls below 0 and is passed on unclamped.
            const Color around = source.GetPixelBilinear(static_cast<float>(x - 1) / fw, v) +
                                 source.GetPixelBilinear(static_cast<float>(x + 1) / fw, v) +
                                 source.GetPixelBilinear(u, static_cast<float>(y + 1) / fh) +
                                 source.GetPixelBilinear(u, static_cast<float>(y - 1) / fh);
            // The weights add up to 1 (0.4 + 4 * 0.15), so flat areas keep their brightness.
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                centre * 0.4f + around * (0.6f / 4.0f);
        }
    out->SetPixels(pixels);
    out->Apply(false);
    return out;
}

TextureExtensions::TexPtr TextureExtensions::ToTexture2D(engine::RenderTexture& rt) {
    // ReadPixels reads from the active target, so this has to come first.
    engine::RenderTexture::SetActive(&rt);
    auto out = Texture2D::Create(rt.width(), rt.height(), TextureFormat::RGB24, false);
    out->ReadPixels(engine::Rect(0, 0, static_cast<float>(rt.width()), static_cast<float>(rt.height())), 0,
                    0);
    out->Apply(false);
    return out;
}

Color TextureExtensions::GetAverageColor(const Texture2D& texture) {
    const auto pixels = texture.GetPixels();
    // An empty texture gives opaque black and avoids dividing by zero below.
    if (pixels.empty()) return Color(0, 0, 0, 1);
    double r = 0, g = 0, b = 0;
    for (const auto& c : pixels) {
        r += c.r;
        g += c.g;
        b += c.b;
    }
    const auto n = static_cast<double>(pixels.size());
    return Color(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1);
}
