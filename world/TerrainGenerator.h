// Driver of the background terrain: on its first frame it pre-generates the height grids and
// makes the chunks, the background mesh and the water plane; afterwards it re-evaluates the
// chunks around the viewer each time the viewer has moved more than 25 units. Needs a
// ThreadedDataRequester and a ThreadedDataUpdater in the scene.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/EngineNames.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "world/TerrainChunk.h"
#include "world/TerrainChunkBackground.h"

namespace TerrainBuildSystem {

class TerrainGenerator : public Component {
public:
    static constexpr int MapSize = 4096;
    static constexpr float WaterHeight = 52.8f;
    static constexpr float viewerMoveThresholdForChunkUpdate = 25.0f;
    static constexpr float sqrViewerMoveThresholdForChunkUpdate = 625.0f;
    static constexpr int BackgroundVertsPerLine = 105;

    // Settings.
    std::vector<LODInfo> detailLevels;
    bool m_ClearInvisibleLOD = false;
    bool m_UseFlatShadingBackground = false;
    std::shared_ptr<MeshSettings> meshSettings = std::make_shared<MeshSettings>();
    std::shared_ptr<HeightMapSettings> heightMapSettings = std::make_shared<HeightMapSettings>();
    std::shared_ptr<TextureData> textureSettings = std::make_shared<TextureData>();
    std::shared_ptr<engine::Material> mapMaterial, backgroundMaterial, WaterMaterial;
    Color WaterColor{0.2f, 0.4f, 0.8f, 1.0f};
    std::shared_ptr<engine::Texture2D> m_TerrainTexture;
    bool m_UseTerrainTexture = true;
    std::shared_ptr<engine::Texture2D> m_ColormapTexture;
    bool m_UseColorMapTexture = false;
    bool DrawMain = true;
    bool DrawBackground = false;
    bool DrawWater = false;

    // State.
    Vector2 viewerPosition{0, 0};
    Vector2 viewerPositionOld{0, 0};
    float m_MeshWorldSize = 0.0f;
    int m_ChunksVisibleInViewDst = 0;
    int m_MapSizeInChunks = 0;
    float m_MapWorldSize = 0.0f;
    std::map<std::pair<int, int>, std::unique_ptr<TerrainChunk>> terrainChunkDictionary;
    std::vector<TerrainChunk*> visibleTerrainChunks;
    std::unique_ptr<TerrainChunkBackground> m_BackgroundChunk;
    Ref<GameObject> m_MapWater;

    void Start() override;
    void Update() override;

    void SetHeightOffset(float offset);
    void SetBackgroundHeightOffset(float offset);
    void OnTerrainChunkVisibilityChanged(TerrainChunk* chunk, bool visible);
    void UpdateVisibleChunks();
    void GenerateBackgroundChunk();
    void GenerateWater();

    TerrainChunk* FindChunk(int x, int y) const;
};

}  // namespace TerrainBuildSystem
