// Background terrain driver.
#include "world/TerrainGenerator.h"

#include <algorithm>

#include "core/Main.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/VoxelPalette.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

namespace TerrainBuildSystem {

// The order matters: the colour map flag is settled before VoxelPalette and Pregenerate read it,
// and the height range is saved before Pregenerate gets the texture settings. The chunks and the
// background come last because they need the pregenerated heights.
void TerrainGenerator::Start() {
    if (!m_ColormapTexture) m_UseColorMapTexture = false;
    m_MeshWorldSize = meshSettings->MeshWorldSizeScaled();
    // Rounds to the nearest whole chunk: with chunks 100 units wide, 4096 / 100 + 0.5 is cut to
    // 41, and the map width becomes 4100.
    m_MapSizeInChunks = static_cast<int>(static_cast<float>(MapSize) / m_MeshWorldSize + 0.5f);
    m_MapWorldSize = m_MeshWorldSize * static_cast<float>(m_MapSizeInChunks);
    // The last row is taken as the farthest, so the table has to ascend. A threshold of 600 with
    // chunks of 100 gives a radius of 6, a square of 13 by 13 coordinates.
    float lastThreshold = detailLevels.empty() ? 0.0f : detailLevels.back().visibleDstThreshold;
    m_ChunksVisibleInViewDst = Mathf::RoundToInt(lastThreshold / m_MeshWorldSize);
    if (detailLevels.empty())
        Debug::LogError("TerrainGenerator: the LOD table has no rows, no chunks are made");

    textureSettings->Init(heightMapSettings->minHeight(), heightMapSettings->maxHeight());
    VoxelPalette::Init(m_UseColorMapTexture);
    HeightMapGenerator::Pregenerate(MapSize, *heightMapSettings, textureSettings.get(),
                                    m_TerrainTexture.get(), m_ColormapTexture.get(), m_UseColorMapTexture);
    m_TerrainTexture.reset();
    m_ColormapTexture.reset();

    if (DrawMain) UpdateVisibleChunks();
    if (DrawBackground) GenerateBackgroundChunk();
    if (DrawWater) GenerateWater();
    textureSettings->OnValuesUpdated.push_back([] {});
}

void TerrainGenerator::Update() {
    if (!Main::Viewer || !DrawMain) return;
    viewerPosition = ViewerPositionXZ();
    // Measured from the last refresh, not the last frame, so slow steps add up. A move of (15, 20)
    // gives exactly 625 and does nothing; (16, 20) gives 656 and refreshes.
    if ((viewerPositionOld - viewerPosition).sqrMagnitude() > sqrViewerMoveThresholdForChunkUpdate) {
        viewerPositionOld = viewerPosition;
        UpdateVisibleChunks();
    }
}

void TerrainGenerator::UpdateVisibleChunks() {
    if (detailLevels.empty() || m_MeshWorldSize <= 0.0f) return;
    std::set<std::pair<int, int>> alreadyUpdated;
    // A chunk that hides during its update is erased from this list through
    // OnTerrainChunkVisibilityChanged. Walking from the back keeps the remaining indices valid,
    // and the size check covers an update that removes more than one entry.
    for (int i = static_cast<int>(visibleTerrainChunks.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(visibleTerrainChunks.size())) continue;
        TerrainChunk* chunk = visibleTerrainChunks[static_cast<size_t>(i)];
        alreadyUpdated.insert({static_cast<int>(chunk->numCoord.x), static_cast<int>(chunk->numCoord.y)});
        chunk->UpdateTerrainChunk();
    }

    float edge = m_MeshWorldSize;
    // Taking off half an edge before rounding finds the chunk the viewer stands in: with an edge
    // of 100, x = 250 gives (250 - 50) / 100 = 2, the chunk from 200 to 300.
    int cx = Mathf::RoundToInt((viewerPosition.x - edge / 2.0f) / edge);
    int cy = Mathf::RoundToInt((viewerPosition.y - edge / 2.0f) / edge);
    int n = m_ChunksVisibleInViewDst;
    for (int yOffset = -n; yOffset <= n; ++yOffset)
        for (int xOffset = -n; xOffset <= n; ++xOffset) {
            std::pair<int, int> coord{cx + xOffset, cy + yOffset};
            // With a terrain texture, chunks exist only inside the map, at coordinates 0 to
            // m_MapSizeInChunks - 1; without one the grid goes on past the edges.
            if (m_UseTerrainTexture &&
                (coord.first < 0 || coord.second < 0 || coord.first >= m_MapSizeInChunks ||
                 coord.second >= m_MapSizeInChunks))
                continue;
            if (alreadyUpdated.count(coord)) continue;
            if (auto it = terrainChunkDictionary.find(coord); it != terrainChunkDictionary.end()) {
                it->second->UpdateTerrainChunk();
                continue;
            }
            auto chunk = std::make_unique<TerrainChunk>(
                heightMapSettings, textureSettings, meshSettings, detailLevels, m_ClearInvisibleLOD,
                transform(), Vector2(static_cast<float>(coord.first), static_cast<float>(coord.second)),
                mapMaterial, m_UseColorMapTexture);
            // The dictionary owns the chunk, and the visible list holds plain pointers into it, so
            // an entry may not be erased while its chunk is listed. The visibility callback is
            // added before loading so that no change is missed.
            TerrainChunk* raw = chunk.get();
            terrainChunkDictionary.emplace(coord, std::move(chunk));
            raw->onVisibilityChanged.push_back(
                [this](TerrainChunk* c, bool visible) { OnTerrainChunkVisibilityChanged(c, visible); });
            if (m_UseTerrainTexture)
                raw->LoadTex(nullptr);
            else
                raw->Load();
        }
}

void TerrainGenerator::OnTerrainChunkVisibilityChanged(TerrainChunk* chunk, bool visible) {
    // Nothing here checks for duplicates, so a chunk should report only real changes; hiding
    // removes every entry of that chunk.
    if (visible)
        visibleTerrainChunks.push_back(chunk);
    else
        visibleTerrainChunks.erase(
            std::remove(visibleTerrainChunks.begin(), visibleTerrainChunks.end(), chunk),
            visibleTerrainChunks.end());
}

TerrainChunk* TerrainGenerator::FindChunk(int x, int y) const {
    auto it = terrainChunkDictionary.find({x, y});
    return it == terrainChunkDictionary.end() ? nullptr : it->second.get();
}

void TerrainGenerator::SetHeightOffset(float offset) {
    if (mapMaterial) mapMaterial->SetFloat("heightOffset", offset);
}

void TerrainGenerator::SetBackgroundHeightOffset(float offset) {
    if (backgroundMaterial) backgroundMaterial->SetFloat("heightOffset", offset);
}

void TerrainGenerator::GenerateBackgroundChunk() {
    // 105 vertices per line make 11025 shared vertices. Even six separate ones per quad, 104 * 104
    // * 6 = 64896, stay under kVertexLimit, so check both sums before raising the count.
    m_BackgroundChunk = std::make_unique<TerrainChunkBackground>(
        heightMapSettings, textureSettings, meshSettings, nullptr, backgroundMaterial, BackgroundVertsPerLine,
        m_UseFlatShadingBackground, static_cast<float>(MapSize), m_UseColorMapTexture);
    if (m_UseTerrainTexture)
        m_BackgroundChunk->LoadTex(nullptr);
    else
        m_BackgroundChunk->Load();
}

void TerrainGenerator::GenerateWater() {
    GameObject* water = GameObject::Create("MapWater");
    water->transform()->SetParent(transform(), false);
    water->transform()->SetLocalPosition(Vector3(0, WaterHeight, 0));
    water->transform()->SetLocalRotation(Quaternion::identity());
    auto* filter = water->AddComponent<engine::MeshFilter>();
    auto* renderer = water->AddComponent<engine::MeshRenderer>();
    // Works on a copy, so the water colour set below does not change the configured WaterMaterial.
    std::shared_ptr<engine::Material> material = WaterMaterial
                                                     ? engine::Material::Create(*WaterMaterial)
                                                     : engine::Material::Create("Unlit/VertexColor");
    material->SetColor("_Color", WaterColor);
    renderer->SetSharedMaterial(material);
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;

    // The builder is static and shared: Create, the face and ToMesh have to follow each other with
    // no other mesh build in between.
    _MeshBuilder::Create();
    _BlockBuilder::SetTexCoord(0, 1, 1);
    _BlockBuilder::BuildFaceBlock(0, 4, Vector3(0, 0, 0), WaterColor, static_cast<float>(MapSize), 0,
                                  static_cast<float>(MapSize));
    filter->SetMesh(_MeshBuilder::ToMesh());
    m_MapWater = water;
}

}  // namespace TerrainBuildSystem
