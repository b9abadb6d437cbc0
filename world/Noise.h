// Seeded fractal gradient noise for terrain heights: octaves of 2D gradient noise with
// persistance and lacunarity, normalised per map (Local) or against the greatest possible
// height (Global).
#pragma once
#include <vector>

#include "world/HeightMapSettings.h"

namespace TerrainBuildSystem {

class Noise {
public:
    using NormalizeMode = NoiseSettings::NormalizeMode;

    // Values indexed [x][y]; an empty grid for non-positive sizes.
    static std::vector<std::vector<float>> GenerateNoiseMap(int mapWidth, int mapHeight,
                                                            const NoiseSettings& settings,
                                                            Vector2 sampleCentre);
    // Two-dimensional gradient noise in 0..1.
    static float Perlin(float x, float y);
};

}  // namespace TerrainBuildSystem
