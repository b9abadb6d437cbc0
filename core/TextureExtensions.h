// Texture conversions and filters used by the screenshot recorder: box blur, resampling with a
// soft neighbourhood, render target read-back and the average colour. Each returns a new texture
// and leaves its argument alone.
#pragma once

#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

class TextureExtensions {
public:
    using TexPtr = std::shared_ptr<engine::Texture2D>;

    // RGB24, no mipmaps, clamped: each pixel the mean of the blurSize x blurSize block starting at it
    // (columns x.., rows y..), cut off at the edges. A size of 0 or less writes no pixel.
    static TexPtr Blur(const engine::Texture2D& texture, int blurSize);
    // A new texture of the target size and format: 0.4 of the bilinear sample at the pixel plus 0.6
    // of the mean of its four neighbours' samples.
    static TexPtr ScaleToResolution(const engine::Texture2D& source, int targetWidth, int targetHeight,
                                    engine::TextureFormat format);
    // Makes `rt` the active target and reads all of it into a new RGB24 texture; it stays active.
    static TexPtr ToTexture2D(engine::RenderTexture& rt);
    // Mean red, green and blue over all pixels, alpha 1.
    static engine::Color GetAverageColor(const engine::Texture2D& texture);
};
