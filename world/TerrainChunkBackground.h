// The coarse background mesh under the whole terrain map: one scene object at the map's centre,
// its height grid sampled from the pre-generated map and its mesh built on a worker. It is shown
// as soon as its mesh arrives and does not go through the per-frame LOD budget.
#pragma once
#include <memory>

#include "core/EngineNames.h"
#include "engine/render/Material.h"
#include "world/HeightMapGenerator.h"
#include "world/MeshGeneratorBackground.h"
#include "world/MeshSettings.h"
#include "world/TextureData.h"

namespace TerrainBuildSystem {

class TerrainChunkBackground {
public:
    TerrainChunkBackground(std::shared_ptr<const HeightMapSettings> heightMapSettings,
                           std::shared_ptr<const TextureData> textureSettings,
                           std::shared_ptr<const MeshSettings> meshSettings, Transform* parent,
                           std::shared_ptr<engine::Material> material, int numVertsPerLine,
                           bool useFlatShading, float mapWorldSize, bool useColorMapTexture);
    ~TerrainChunkBackground() { *m_Alive = false; }
    TerrainChunkBackground(const TerrainChunkBackground&) = delete;
    TerrainChunkBackground& operator=(const TerrainChunkBackground&) = delete;

    // Most vertices a background mesh may have.
    static constexpr int kVertexLimit = 65534;

    Ref<GameObject> meshObject;
    Vector2 sampleCentre;
    HeightMap heightMap;
    bool heightMapReceived = false;
    float m_MapWorldSize = 0.0f;
    int m_NumVertsPerLine = 0;
    bool m_UseFlatShading = false;
    bool m_UseColorMapTexture = false;
    std::shared_ptr<const HeightMapSettings> heightMapSettings;
    std::shared_ptr<const TextureData> textureSettings;
    std::shared_ptr<const MeshSettings> meshSettings;

    void Load();
    void LoadTex(const engine::Texture2D* texture);
    void OnHeightMapReceived(const HeightMap& received);
    void UpdateTerrainChunk();
    void OnMeshDataReceived(const std::shared_ptr<MeshDataN>& meshData);
    void SetVisible(bool visible);
    bool IsVisible() const;

private:
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace TerrainBuildSystem
