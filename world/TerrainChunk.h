// One square chunk of the background terrain: its scene object, its height grid and one mesh slot
// per row of the LOD table. The chunk picks the row its distance from the viewer asks for, asks a
// worker for that LOD's mesh data when it has none, and shows the mesh once it is applied.
// Main thread only; the workers see copies of the height grid and the shared settings.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/EngineNames.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "world/HeightMapGenerator.h"
#include "world/MeshGenerator.h"
#include "world/MeshSettings.h"
#include "world/TextureData.h"

namespace engine {
class MeshFilter;
class MeshCollider;
}  // namespace engine

namespace TerrainBuildSystem {

struct LODInfo {
    int lod = 0;
    float visibleDstThreshold = 0.0f;
    bool UseFlatShading = false;
    bool UseFlatQuadOptimization = false;
    bool UsePixelPerfect = false;
    float sqrVisibleDstThreshold() const { return visibleDstThreshold * visibleDstThreshold; }
};

// Ground-plane position of the viewer; (0, 0) without one.
Vector2 ViewerPositionXZ();

class LODMesh : public std::enable_shared_from_this<LODMesh> {
public:
    LODMesh(int lod, bool useFlatShading, bool useFlatQuadOptimization, bool usePixelPerfect,
            bool useColorMapTexture);

    std::shared_ptr<engine::Mesh> Mesh;
    bool HasRequestedMesh = false;
    bool HasMesh = false;
    int m_LOD = 0;
    bool m_UseFlatShading = false;
    bool m_UseFlatQuadOptimization = false;
    bool m_UsePixelPerfect = false;
    bool m_UseColorMapTexture = false;
    std::vector<std::function<void()>> UpdateCallback;
    std::vector<std::function<void()>> ClearCallback;

    void RequestMesh(Vector2 numChunkPos, const HeightMap& heightMap, const MeshSettings& meshSettings,
                     std::shared_ptr<const TextureData> textureSettings);
    void OnMeshDataReceived(const std::shared_ptr<MeshDataT>& meshData);
    void OnMeshDataUpdate(const std::shared_ptr<MeshDataT>& meshData);
    void Clear();
};

class TerrainChunk {
public:
    TerrainChunk(std::shared_ptr<const HeightMapSettings> heightMapSettings,
                 std::shared_ptr<const TextureData> textureSettings,
                 std::shared_ptr<const MeshSettings> meshSettings, std::vector<LODInfo> detailLevels,
                 bool clearInvisibleLOD, Transform* parent, Vector2 numCoord,
                 std::shared_ptr<engine::Material> material, bool useColorMapTexture);
    ~TerrainChunk() { *m_Alive = false; }
    TerrainChunk(const TerrainChunk&) = delete;
    TerrainChunk& operator=(const TerrainChunk&) = delete;

    Vector2 numCoord;
    Vector2 sampleCentre;
    // Ground-plane square: centre and side.
    Vector2 boundsCentre;
    float boundsSize = 0.0f;
    Ref<GameObject> meshObject;
    std::vector<LODInfo> detailLevels;
    std::vector<std::shared_ptr<LODMesh>> lodMeshes;
    bool m_ClearInvisibleLOD = false;
    bool m_UseColorMapTexture = false;
    HeightMap heightMap;
    bool heightMapReceived = false;
    int previousLODIndex = -1;
    float maxViewDst = 0.0f;
    std::shared_ptr<const HeightMapSettings> heightMapSettings;
    std::shared_ptr<const TextureData> textureSettings;
    std::shared_ptr<const MeshSettings> meshSettings;
    std::vector<std::function<void(TerrainChunk*, bool)>> onVisibilityChanged;

    void Load();
    void LoadTex(const engine::Texture2D* texture);
    void OnHeightMapReceived(const HeightMap& received);
    void UpdateTerrainChunk();
    void SetVisible(bool visible);
    bool IsVisible() const;
    void ClearLODs();
    // Distance in the ground plane from a point to the chunk's square; 0 inside.
    float DistanceTo(Vector2 point) const;
    // The mesh the chunk shows now (none before the first).
    std::shared_ptr<engine::Mesh> ShownMesh() const;

private:
    engine::MeshFilter* Filter() const;
    engine::MeshCollider* Collider() const;
    // Lets callbacks that arrive after the chunk is gone do nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace TerrainBuildSystem
