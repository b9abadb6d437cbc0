// Heights and palette indices of the background terrain: the whole map pre-generated once from
// the height (and optional colour) texture on the main thread, then sampled per chunk and for the
// coarse background. The grids are read-only after Pregenerate.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"
#include "world/HeightMapSettings.h"
#include "world/TextureData.h"

namespace TerrainBuildSystem {

// A byte grid indexed [x, z]; reads outside give 0.
struct ByteGrid {
    int sizeX = 0;
    int sizeZ = 0;
    std::vector<uint8_t> data;

    ByteGrid() = default;
    ByteGrid(int x, int z)
        : sizeX(x),
          sizeZ(z),
          data(static_cast<size_t>(std::max(x, 0)) * static_cast<size_t>(std::max(z, 0))) {}
    bool Contains(int x, int z) const { return x >= 0 && z >= 0 && x < sizeX && z < sizeZ; }
    uint8_t At(int x, int z) const {
        return Contains(x, z)
                   ? data[static_cast<size_t>(x) * static_cast<size_t>(sizeZ) + static_cast<size_t>(z)]
                   : 0;
    }
    void Set(int x, int z, uint8_t v) {
        if (Contains(x, z))
            data[static_cast<size_t>(x) * static_cast<size_t>(sizeZ) + static_cast<size_t>(z)] = v;
    }
};

// Grids are shared and never changed once made, so copies of the record are cheap and may be read
// from any thread.
struct HeightMap {
    std::shared_ptr<const ByteGrid> Heights;
    float MinValue = 0.0f;
    float MaxValue = 0.0f;
    std::shared_ptr<const ByteGrid> Colors;  // none without a colour map
};

class HeightMapGenerator {
public:
    HeightMapGenerator() = delete;

    static int m_MapSize, m_SizeX, m_SizeZ;
    static ByteGrid m_HeightMap;
    static ByteGrid m_ColorMap;  // empty without a colour map
    static float m_HeightMultiplier;

    // Main thread, once. A texture of another size than the map logs an error and is still read;
    // texels outside it read as black. No height texture reads as all black.
    static void Pregenerate(int mapSize, const HeightMapSettings& heightMapSettings,
                            const TextureData* textureSettings, const engine::Texture2D* heightMapTexture,
                            const engine::Texture2D* colorMapTexture, bool useColorMapTexture);

    static uint8_t GetHeight(int x, int z);
    static uint8_t GetColorIndex(int x, int z);

    static HeightMap GenerateHeightMapFromTexture(int vertCountX, int vertCountZ, Vector2 sampleCentre,
                                                  bool useColorMapTexture);
    static HeightMap GenerateBackgroundHeightMapFromTexture(int vertCountX, int vertCountZ,
                                                            bool useColorMapTexture);
    // Flat ground at 0 with palette index 0 (worker thread).
    static HeightMap GenerateHeightMap(int vertCountX, int vertCountZ,
                                       const HeightMapSettings& heightMapSettings, Vector2 sampleCentre);

    // Drops the grids (tests, and a generator that goes away).
    static void Reset();
};

}  // namespace TerrainBuildSystem
