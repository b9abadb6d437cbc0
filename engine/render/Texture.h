// What every texture has: a size, how it is sampled (filter and wrap mode) and a name. Texture2D
// holds readable pixels; RenderTexture is a target cameras and full-screen passes draw into.
#pragma once

#include <cstdint>

#include "engine/resources/Asset.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Asset {
public:
    int width() const { return m_width; }
    int height() const { return m_height; }

    FilterMode filterMode() const { return m_filterMode; }
    void SetFilterMode(FilterMode m) {
        m_filterMode = m;
        ++m_samplerVersion;
    }
    TextureWrapMode wrapMode() const { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode m) {
        m_wrapMode = m;
        ++m_samplerVersion;
    }
    // 1 without a mip chain.
    virtual int mipmapCount() const { return 1; }

    // For the renderer: bumped when the pixels or the size change, and when the sampling does.
    uint64_t version() const { return m_version; }
    uint64_t samplerVersion() const { return m_samplerVersion; }

    // Largest width or height a texture may have, and the most pixels it may hold.
    static constexpr int kMaxSize = 16384;
    static constexpr int64_t kMaxPixels = int64_t{8192} * 8192;

protected:
    void Touch() { ++m_version; }
    int m_width = 0;
    int m_height = 0;

private:
    FilterMode m_filterMode = FilterMode::Bilinear;
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
    uint64_t m_version = 1;
    uint64_t m_samplerVersion = 1;
};

}  // namespace engine
