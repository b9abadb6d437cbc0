// Mesh settings of the background terrain: the chunk size choice and the mesh scale, with the
// sizes derived from them.
#pragma once
#include <array>

#include "world/HeightMapSettings.h"

namespace TerrainBuildSystem {

class MeshSettings : public UpdatableData {
public:
    static constexpr int NumSupportedLODs = 5;
    static constexpr int NumSupportedChunkSizes = 3;
    static constexpr std::array<int, NumSupportedChunkSizes> SupportedChunkSizes{48, 72, 96};

    float m_MeshScale = 1.0f;
    int m_ChunkSizeIndex = 0;

    // Vertices along one edge of a chunk's height grid, border ring included.
    int NumVertsPerLine() const {
        return SupportedChunkSizes[static_cast<size_t>(
                   Mathf::Clamp(m_ChunkSizeIndex, 0, NumSupportedChunkSizes - 1))] +
               5;
    }
    // Edge length of one chunk in world units.
    float MeshWorldSizeScaled() const { return static_cast<float>(NumVertsPerLine() - 3) * m_MeshScale; }
};

}  // namespace TerrainBuildSystem
