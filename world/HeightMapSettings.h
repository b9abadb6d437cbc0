// Settings assets of the background terrain's heights: the base of the terrain settings assets,
// the noise parameters and the height scale with its curve. Shared by reference and read on the
// terrain workers; nothing edits them once the terrain has started.
#pragma once
#include <functional>
#include <vector>

#include "core/EngineNames.h"
#include "engine/math/AnimationCurve.h"

namespace TerrainBuildSystem {

class UpdatableData {
public:
    virtual ~UpdatableData() = default;
    // Subscribers of a settings change (nothing raises it while the game runs).
    std::vector<std::function<void()>> OnValuesUpdated;
    bool autoUpdate = false;
};

struct NoiseSettings {
    enum class NormalizeMode { Local = 0, Global = 1 };

    NormalizeMode normalizeMode = NormalizeMode::Local;
    float scale = 50.0f;
    int octaves = 6;
    float persistance = 0.6f;
    float lacunarity = 2.0f;
    int seed = 0;
    Vector2 offset{0, 0};

    void ValidateValues() {
        scale = Mathf::Max(scale, 0.01f);
        octaves = Mathf::Max(octaves, 1);
        lacunarity = Mathf::Max(lacunarity, 1.0f);
        persistance = Mathf::Clamp01(persistance);
    }
};

class HeightMapSettings : public UpdatableData {
public:
    NoiseSettings noiseSettings;
    bool useFalloff = false;
    float heightMultiplier = 1.0f;
    engine::AnimationCurve heightCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    float minHeight() const { return heightMultiplier * heightCurve.Evaluate(0); }
    float maxHeight() const { return heightMultiplier * heightCurve.Evaluate(1); }
};

}  // namespace TerrainBuildSystem
