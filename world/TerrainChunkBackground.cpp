// The terrain's background mesh.
#include "world/TerrainChunkBackground.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/ThreadedDataRequester.h"

namespace TerrainBuildSystem {

// Builds a single mesh that spans the whole map, with no LOD rows and no collider. Load or LoadTex
// delivers the height grid to OnHeightMapReceived, which stores it and starts UpdateTerrainChunk;
// a second worker job then makes the mesh data, and OnMeshDataReceived puts the mesh on the scene
// object and shows it. The map is taken to start at the origin, so its centre lies at half its
// size on both axes.
TerrainChunkBackground::TerrainChunkBackground(std::shared_ptr<const HeightMapSettings> heightMapSettings_,
                                               std::shared_ptr<const TextureData> textureSettings_,
                                               std::shared_ptr<const MeshSettings> meshSettings_,
                                               Transform* parent, std::shared_ptr<engine::Material> material,
                                               int numVertsPerLine, bool useFlatShading, float mapWorldSize,
                                               bool useColorMapTexture)
    : sampleCentre(mapWorldSize * 0.5f, mapWorldSize * 0.5f),
      m_MapWorldSize(mapWorldSize),
      m_NumVertsPerLine(numVertsPerLine),
      m_UseFlatShading(useFlatShading),
      m_UseColorMapTexture(useColorMapTexture),
      heightMapSettings(std::move(heightMapSettings_)),
      textureSettings(std::move(textureSettings_)),
      meshSettings(std::move(meshSettings_)) {
    GameObject* go = GameObject::Create("TerrainBackgroundChunk");
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    go->AddComponent<engine::MeshFilter>();
    // sampleCentre is also the object's place, with its y used as world z: a map size of 1000 puts
    // the object at (500, 0, 500).
    go->transform()->SetPosition(Vector3(sampleCentre.x, 0, sampleCentre.y));
    if (parent) go->transform()->SetParent(parent, true);
    meshObject = go;
}

void TerrainChunkBackground::Load() {
    if (!heightMapSettings) return;
    auto generate = [n = m_NumVertsPerLine, settings = heightMapSettings,
                     centre = sampleCentre]() -> std::any {
        return HeightMapGenerator::GenerateHeightMap(n, n, *settings, centre);
    };
    // The job's callback holds a raw this, so it checks this token first; the token expires
    // together with the object.
    std::weak_ptr<bool> alive = m_Alive;
    ThreadedDataRequester::RequestData(std::move(generate), [this, alive](const std::any& result) {
        auto map = std::any_cast<HeightMap>(&result);
        if (!alive.expired() && map) OnHeightMapReceived(*map);
    });
}

// Needs no heightMapSettings and no worker for the heights; only the mesh step that follows is
// queued.
void TerrainChunkBackground::LoadTex(const engine::Texture2D* texture) {
    (void)texture;
    OnHeightMapReceived(HeightMapGenerator::GenerateBackgroundHeightMapFromTexture(
        m_NumVertsPerLine, m_NumVertsPerLine, m_UseColorMapTexture));
}

void TerrainChunkBackground::OnHeightMapReceived(const HeightMap& received) {
    heightMap = received;
    heightMapReceived = true;
    UpdateTerrainChunk();
}

void TerrainChunkBackground::UpdateTerrainChunk() {
    // The worker dereferences both the heights and the texture settings, so they have to exist
    // before the job is queued. Colours may be null and are passed on as a plain pointer.
    if (!heightMapReceived || !heightMap.Heights || !textureSettings) return;
    // Shared pointers are captured instead of this, so the grid stays alive for the worker even if
    // a newer height map replaces it meanwhile.
    auto generate = [heights = heightMap.Heights, colors = heightMap.Colors, n = m_NumVertsPerLine,
                     size = m_MapWorldSize, flat = m_UseFlatShading, settings = textureSettings,
                     colorMap = m_UseColorMapTexture]() -> std::any {
        return MeshGeneratorBackground::GenerateTerrainBackground(*heights, colors.get(), n, size, flat,
                                                                  *settings, colorMap);
    };
    std::weak_ptr<bool> alive = m_Alive;
    // Each call queues a new job, with no flag for one already under way; the result that arrives
    // last is the one shown.
    ThreadedDataRequester::RequestData(std::move(generate), [this, alive](const std::any& result) {
        auto data = std::any_cast<std::shared_ptr<MeshDataN>>(&result);
        if (!alive.expired() && data) OnMeshDataReceived(*data);
    });
}

void TerrainChunkBackground::OnMeshDataReceived(const std::shared_ptr<MeshDataN>& meshData) {
    if (!meshData) return;
    auto mesh = meshData->CreateMesh();
    // This check only logs; the mesh is still assigned below.
    if (mesh->vertexCount() > kVertexLimit)
        Debug::LogErrorf("Error! Vertex limit is exceeded: {0} / 65535", mesh->vertexCount());
    // Looked up again here, since the scene object may have gone while the worker was busy.
    GameObject* go = meshObject.get();
    if (!go) return;
    if (auto* filter = go->GetComponent<engine::MeshFilter>()) filter->sharedMesh = mesh;
    SetVisible(true);
}

void TerrainChunkBackground::SetVisible(bool visible) {
    if (GameObject* go = meshObject.get()) go->SetActive(visible);
}

bool TerrainChunkBackground::IsVisible() const {
    GameObject* go = meshObject.get();
    return go && go->activeSelf();
}

}  // namespace TerrainBuildSystem
