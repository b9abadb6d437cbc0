// Terrain chunks and their LOD meshes.
#include "world/TerrainChunk.h"

#include <cmath>

#include "core/Main.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/ThreadedDataRequester.h"
#include "world/ThreadedDataUpdater.h"

namespace TerrainBuildSystem {

namespace {
// Turns one square of terrain into a height grid and then into meshes of varying detail. Load or
// LoadTex supplies the heights; UpdateTerrainChunk then compares the viewer's distance with the
// LOD table and asks an LODMesh for its mesh. The mesh data comes back from ThreadedDataRequester,
// passes through ThreadedDataUpdater and becomes a mesh, whose callback runs UpdateTerrainChunk
// again to put it on the filter and collider. Updates that come before the heights return at once.
constexpr float kWaterHeight = 52.8f;
}

Vector2 ViewerPositionXZ() {
    Transform* viewer = Main::Viewer.get();
    if (!viewer) return Vector2(0, 0);
    Vector3 p = viewer->position();
    // The result is flat, so world z travels as y from here on.
    return Vector2(p.x, p.z);
}

LODMesh::LODMesh(int lod, bool useFlatShading, bool useFlatQuadOptimization, bool usePixelPerfect,
                 bool useColorMapTexture)
    : m_LOD(lod),
      m_UseFlatShading(useFlatShading),
      m_UseFlatQuadOptimization(useFlatQuadOptimization),
      m_UsePixelPerfect(usePixelPerfect),
      m_UseColorMapTexture(useColorMapTexture) {}

void LODMesh::RequestMesh(Vector2 numChunkPos, const HeightMap& heightMap, const MeshSettings& meshSettings,
                          std::shared_ptr<const TextureData> textureSettings) {
    // Set before the job is queued, so updates that run while the worker is busy don't ask for the
    // same mesh again.
    HasRequestedMesh = true;
    if (!heightMap.Heights || !textureSettings) return;
    // The worker gets copies: the grids are shared read-only, the settings by shared ownership.
    auto generate = [heights = heightMap.Heights, colors = heightMap.Colors, lod = m_LOD,
                     n = meshSettings.NumVertsPerLine(), size = meshSettings.MeshWorldSizeScaled(),
                     flatShading = m_UseFlatShading, flatQuad = m_UseFlatQuadOptimization,
                     pixelPerfect = m_UsePixelPerfect, colorMap = m_UseColorMapTexture, textureSettings,
                     numChunkPos]() -> std::any {
        return MeshGenerator::GenerateTerrainMesh(*heights, colors.get(), lod, n, flatShading, flatQuad,
                                                  pixelPerfect, *textureSettings, numChunkPos, size,
                                                  kWaterHeight, colorMap);
    };
    // Weak, so a queued job doesn't keep the mesh alive; a result that arrives after the mesh is
    // gone is dropped.
    std::weak_ptr<LODMesh> self = weak_from_this();
    ThreadedDataRequester::RequestData(std::move(generate), [self](const std::any& result) {
        auto mesh = self.lock();
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the
        // lambda above has to return exactly this shared_ptr type.
        auto data = std::any_cast<std::shared_ptr<MeshDataT>>(&result);
        if (mesh && data) mesh->OnMeshDataReceived(*data);
    });
}

void LODMesh::OnMeshDataReceived(const std::shared_ptr<MeshDataT>& meshData) {
    std::weak_ptr<LODMesh> self = weak_from_this();
    ThreadedDataUpdater::AddUpdateQueue(m_LOD, meshData, [self](const std::shared_ptr<MeshDataT>& data) {
        if (auto mesh = self.lock()) mesh->OnMeshDataUpdate(data);
    });
}

void LODMesh::OnMeshDataUpdate(const std::shared_ptr<MeshDataT>& meshData) {
    if (!meshData) return;
    // HasMesh and Mesh are both set before the callbacks run, because the chunk's callback tests
    // the one and then shows the other.
    HasMesh = true;
    Mesh = meshData->CreateMesh();
    // Loops over a copy, so a callback may change the list without breaking the iteration.
    auto callbacks = UpdateCallback;
    for (auto& cb : callbacks)
        if (cb) cb();
}

// Resets only the flags, so the mesh is generated again when the chunk next switches to this row.
// The old Mesh pointer stays until the new mesh replaces it.
void LODMesh::Clear() {
    HasRequestedMesh = false;
    HasMesh = false;
}

TerrainChunk::TerrainChunk(std::shared_ptr<const HeightMapSettings> heightMapSettings_,
                           std::shared_ptr<const TextureData> textureSettings_,
                           std::shared_ptr<const MeshSettings> meshSettings_,
                           std::vector<LODInfo> detailLevels_, bool clearInvisibleLOD, Transform* parent,
                           Vector2 numCoord_, std::shared_ptr<engine::Material> material,
                           bool useColorMapTexture)
    : numCoord(numCoord_),
      detailLevels(std::move(detailLevels_)),
      m_ClearInvisibleLOD(clearInvisibleLOD),
      m_UseColorMapTexture(useColorMapTexture),
      heightMapSettings(std::move(heightMapSettings_)),
      textureSettings(std::move(textureSettings_)),
      meshSettings(std::move(meshSettings_)) {
    float edge = meshSettings ? meshSettings->MeshWorldSizeScaled() : 0.0f;
    // The sampling point is the square's low corner, while the bounds use its middle. With an edge
    // of 100, chunk (2, 1) samples at (200, 100) and has its bounds centre at (250, 150).
    sampleCentre = numCoord * edge;
    boundsCentre = numCoord * edge + Vector2(edge / 2.0f, edge / 2.0f);
    boundsSize = edge;

    GameObject* go = GameObject::Create(
        fmt::format("TerrainChunk_{0}_{1}", static_cast<int>(numCoord.x), static_cast<int>(numCoord.y)));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshCollider>();
    go->transform()->SetPosition(Vector3(boundsCentre.x, 0, boundsCentre.y));
    if (parent) go->transform()->SetParent(parent, true);
    // Starts hidden, so the first update within view range counts as a change and reaches the
    // visibility handlers.
    go->SetActive(false);
    meshObject = go;

    // One LODMesh per row in the same order, so a single index serves both detailLevels and
    // lodMeshes.
    for (const LODInfo& row : detailLevels) {
        auto lodMesh = std::make_shared<LODMesh>(row.lod, row.UseFlatShading, row.UseFlatQuadOptimization,
                                                 row.UsePixelPerfect, m_UseColorMapTexture);
        std::weak_ptr<bool> alive = m_Alive;
        lodMesh->UpdateCallback.push_back([this, alive] {
            if (!alive.expired()) UpdateTerrainChunk();
        });
        lodMeshes.push_back(std::move(lodMesh));
    }
    // The table has to run from near to far, as its last threshold serves as the view limit.
    maxViewDst = detailLevels.empty() ? 0.0f : detailLevels.back().visibleDstThreshold;
}

void TerrainChunk::Load() {
    if (!meshSettings || !heightMapSettings) return;
    int n = meshSettings->NumVertsPerLine();
    auto generate = [n, settings = heightMapSettings, centre = sampleCentre]() -> std::any {
        return HeightMapGenerator::GenerateHeightMap(n, n, *settings, centre);
    };
    std::weak_ptr<bool> alive = m_Alive;
    ThreadedDataRequester::RequestData(std::move(generate), [this, alive](const std::any& result) {
        auto map = std::any_cast<HeightMap>(&result);
        if (!alive.expired() && map) OnHeightMapReceived(*map);
    });
}

// Builds the heights within the call instead of queueing them, so the first update has already run
// on return.
void TerrainChunk::LoadTex(const engine::Texture2D* texture) {
    (void)texture;
    if (!meshSettings) return;
    int n = meshSettings->NumVertsPerLine();
    heightMap = HeightMapGenerator::GenerateHeightMapFromTexture(n, n, sampleCentre, m_UseColorMapTexture);
    heightMapReceived = true;
    UpdateTerrainChunk();
}

void TerrainChunk::OnHeightMapReceived(const HeightMap& received) {
    heightMap = received;
    heightMapReceived = true;
    UpdateTerrainChunk();
}

// Measures each axis from the centre, takes off half the side and clamps at 0. For a centre of
// (150, 50) and a side of 100, the point (230, 140) gives 30 and 40, so the distance is 50.
float TerrainChunk::DistanceTo(Vector2 point) const {
    float half = boundsSize / 2.0f;
    float dx = Mathf::Max(0.0f, std::fabs(point.x - boundsCentre.x) - half);
    float dy = Mathf::Max(0.0f, std::fabs(point.y - boundsCentre.y) - half);
    return std::sqrt(dx * dx + dy * dy);
}

engine::MeshFilter* TerrainChunk::Filter() const {
    GameObject* go = meshObject.get();
    return go ? go->GetComponent<engine::MeshFilter>() : nullptr;
}

engine::MeshCollider* TerrainChunk::Collider() const {
    GameObject* go = meshObject.get();
    return go ? go->GetComponent<engine::MeshCollider>() : nullptr;
}

std::shared_ptr<engine::Mesh> TerrainChunk::ShownMesh() const {
    auto* filter = Filter();
    return filter ? filter->sharedMesh : nullptr;
}

void TerrainChunk::UpdateTerrainChunk() {
    if (!heightMapReceived || detailLevels.empty()) return;
    float dist = DistanceTo(ViewerPositionXZ());
    bool wasVisible = IsVisible();
    bool visible = dist <= maxViewDst;
    if (visible) {
        // Takes the first row whose threshold covers the distance, and the last row needs no test
        // because visible already implies it. With thresholds 100, 200 and 400, a distance of 150
        // picks row 1 and 300 picks row 2.
        int lodIndex = static_cast<int>(detailLevels.size()) - 1;
        for (int i = 0; i < static_cast<int>(detailLevels.size()) - 1; ++i)
            if (dist <= detailLevels[static_cast<size_t>(i)].visibleDstThreshold) {
                lodIndex = i;
                break;
            }
        // previousLODIndex moves only once the wanted mesh is there. Until then the chunk keeps
        // showing its former mesh, and the LODMesh callback brings control back here to make the
        // switch.
        if (lodIndex != previousLODIndex) {
            LODMesh& lodMesh = *lodMeshes[static_cast<size_t>(lodIndex)];
            if (lodMesh.HasMesh) {
                previousLODIndex = lodIndex;
                if (auto* filter = Filter()) filter->sharedMesh = lodMesh.Mesh;
                if (auto* collider = Collider()) collider->sharedMesh = lodMesh.Mesh;
            } else if (!lodMesh.HasRequestedMesh && meshSettings) {
                lodMesh.RequestMesh(numCoord, heightMap, *meshSettings, textureSettings);
            }
        }
    }
    if (visible != wasVisible) {
        // Switched before the handlers run, so IsVisible already gives them the new state.
        SetVisible(visible);
        std::weak_ptr<bool> alive = m_Alive;
        auto handlers = onVisibilityChanged;
        for (auto& h : handlers)
            if (h && !alive.expired()) h(this, visible);
        if (!visible && m_ClearInvisibleLOD) ClearLODs();
    }
}

void TerrainChunk::SetVisible(bool visible) {
    if (GameObject* go = meshObject.get()) go->SetActive(visible);
}

bool TerrainChunk::IsVisible() const {
    GameObject* go = meshObject.get();
    return go && go->activeSelf();
}

// Spares the last, farthest row, the first one needed when the chunk comes back into range.
// Writing i + 1 < size also keeps an empty list from wrapping below zero.
void TerrainChunk::ClearLODs() {
    for (size_t i = 0; i + 1 < lodMeshes.size(); ++i) lodMeshes[i]->Clear();
}

}  // namespace TerrainBuildSystem
