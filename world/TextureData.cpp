// Height-band colours of the background terrain.
#include "world/TextureData.h"

#include <fmt/format.h>

namespace TerrainBuildSystem {

void TextureData::Init(float minHeight, float maxHeight) {
    m_SavedMinHeight = minHeight;
    m_SavedMaxHeight = maxHeight;
}

// Worked example: with a saved range of 0 to 100 and a second layer starting at 0.4 with blend
// 0.2, height 50 gives t = 0.5 and b = 0.5, an even mix of both tints. The tint strength plays no
// part here.
Color TextureData::GetAverageColor(float height) const {
    if (layers.empty()) return Color(1, 1, 1, 1);
    float t = Mathf::Clamp01(Mathf::InverseLerp(m_SavedMinHeight, m_SavedMaxHeight, height));
    const Layer* layer = &layers[0];
    const Layer* previous = &layers[0];
    // Runs to the end without a break, so the last match wins. Below the second layer's start both
    // pointers stay on the first layer, which then blends with itself.
    for (size_t i = 1; i < layers.size(); ++i)
        if (t >= layers[i].startHeight) {
            layer = &layers[i];
            previous = &layers[i - 1];
        }
    // Zero blend means a hard edge, and leaving here spares InverseLerp an empty range.
    if (layer->blendStrength <= 0.0f) return layer->tint;
    float b =
        Mathf::Clamp01(Mathf::InverseLerp(layer->startHeight, layer->startHeight + layer->blendStrength, t));
    return Color::Lerp(previous->tint, layer->tint, b);
}

void TextureData::ApplyToMaterial(engine::Material& material) const {
    material.SetInt("layerCount", static_cast<int>(layers.size()));
    // Arrays are stored one element per indexed name: "baseColours[0]", ...
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& l = layers[i];
        material.SetColor(fmt::format("baseColours[{}]", i), l.tint);
        material.SetFloat(fmt::format("baseStartHeights[{}]", i), l.startHeight);
        material.SetFloat(fmt::format("baseBlends[{}]", i), l.blendStrength);
        material.SetFloat(fmt::format("baseColourStrength[{}]", i), l.tintStrength);
        material.SetFloat(fmt::format("baseTextureScales[{}]", i), l.textureScale);
    }
}

}  // namespace TerrainBuildSystem
