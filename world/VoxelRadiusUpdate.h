// Streams the chunk columns of a large voxel world around the viewer (Main::Viewer): the columns of
// a square region around a centre that trails the viewer are meshed and shown inside the visible
// circle and hidden outside it; columns that leave the square lose their meshes. The work happens
// only when the viewer enters another chunk. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/EngineNames.h"
#include "engine/math/Vector2.h"

class VoxelRadiusUpdate : public Component {
public:
    VoxelRadiusUpdate();

    // Settings a scene may override.
    // Radius of the visible circle, in blocks.
    float m_VisibleDistance = 500;
    // How many chunks the viewer may move away from the region centre before the centre follows.
    int m_ChunksOffsetBorder = 2;

    // Half side of the square region in chunks: the whole part of m_VisibleDistance / CHUNK_SIZE,
    // minus 1.
    int m_ChunkVisibleDistance = 0;
    int m_ChunkMaxDistance = 0;
    float m_MaxDistance = 0;
    std::vector<uint8_t> m_ChunksMap;
    std::vector<engine::Vector2Int> m_ActiveChunksPool;
    engine::Vector2Int m_ViewerRegionCenter;
    engine::Vector2Int m_PreviousChunk;
    engine::Vector2Int m_CurrentChunk;
    bool m_Inited = false;

    // Where the developer key T puts the viewer.
    static constexpr float kTeleportX = 1936, kTeleportY = 54, kTeleportZ = 2523;

    void Start() override;
    void Update() override;
    // Half a second after the first frame: works out the region sizes once, then centres the region
    // on the viewer's chunk and updates it.
    Routine OnViewerSpawn();

    // The chunk (x, z) of a world position, each divided as floats and truncated toward zero.
    static engine::Vector2Int ChunkOf(const Vector3& position);

private:
    void Init();
    // Centres the region on the viewer's chunk and updates it; false without a viewer.
    bool PlaceRegion();
    // Moves the centre after the viewer when it went past the border, drops the meshes of columns
    // that left the square and shows the columns of the square inside the circle.
    void UpdateRegion(const Vector3& viewer);
    // The teleport key is a developer tool: it works only when the start-up ran in developer mode.
    static bool DeveloperMode();

    // The region has been centred on a viewer once.
    bool m_RegionPlaced = false;
};
