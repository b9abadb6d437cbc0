// A render target: a colour texture (RGBA, 8 bits a channel) with an optional depth buffer that
// cameras (Camera::targetTexture) and full-screen passes draw into, and that materials can sample.
// Its pixels come back to the CPU through Texture2D::ReadPixels while it is the active target.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    // Sizes are clamped into 1..kMaxSize (with a log line when they had to be); depthBits is 0, 16 or 24.
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);

    int depth() const { return m_depthBits; }
    // New size; the contents are lost.
    void Resize(int width, int height);

    // The target ReadPixels reads from; none means the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* rt);

    // A pooled target for a pass; hand it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);
    static void ClearTemporaryPool();

    RenderTexture() = default;

private:
    int m_depthBits = 24;
};

}  // namespace engine
