// Full-screen camera effects: components on a camera's object that rework the finished picture of
// that camera, in component order, each while enabled. An effect reads `source` and writes
// `destination` (both the camera's size); the renderer then puts the result in the camera's rect.
#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class Material;
class RenderTexture;

class ImageEffect : public Component {
public:
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

// Box blur: `iterations` passes of a 3 x 3 box whose taps are `blurSize` pixels apart.
class BlurEffect : public ImageEffect {
public:
    int iterations = 2;
    float blurSize = 1.0f;
    static constexpr int kMaxIterations = 16;

    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

private:
    std::shared_ptr<Material> m_material;
};

// Colour correction: saturation 1 leaves the picture alone, 0 turns it grey, above 1 strengthens it.
class ColorCorrectionEffect : public ImageEffect {
public:
    float saturation = 1.0f;

    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

private:
    std::shared_ptr<Material> m_material;
};

}  // namespace engine
