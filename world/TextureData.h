// Colour layers of the background terrain: tints by height band, used for vertex colours when no
// colour map is given. Init runs on the main thread before the first terrain request; afterwards
// GetAverageColor is read from the workers.
#pragma once
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "world/HeightMapSettings.h"

namespace TerrainBuildSystem {

class TextureData : public UpdatableData {
public:
    struct Layer {
        Color tint{1, 1, 1, 1};
        float tintStrength = 1.0f;
        float startHeight = 0.0f;  // fraction of the saved height range
        float blendStrength = 0.0f;
        float textureScale = 1.0f;
    };

    std::vector<Layer> layers;
    float m_SavedMinHeight = 0.0f;
    float m_SavedMaxHeight = 0.0f;

    void Init(float minHeight, float maxHeight);
    // Layers in ascending start height; the last one whose start is not above the height wins,
    // blended from the layer before it. White without layers.
    Color GetAverageColor(float height) const;
    void ApplyToMaterial(engine::Material& material) const;
};

}  // namespace TerrainBuildSystem
