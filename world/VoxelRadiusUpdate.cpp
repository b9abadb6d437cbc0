/*
 * Keeps a square of chunk columns around a trailing centre active or inactive as the viewer moves.
 * Start launches a delayed routine that runs Init to derive the region sizes and then PlaceRegion
 * to centre the square. After that Update compares the viewer's chunk with the last one seen and
 * calls UpdateRegion when it differs, which moves the centre, clears the columns left behind and
 * sets the others by distance. Init must come before any placing, because the square's half side
 * comes from it.
 */
#include "world/VoxelRadiusUpdate.h"

#include <algorithm>
#include <cmath>

#include "core/Main.h"
#include "engine/input/Input.h"
#include "world/VoxelMap.h"

static engine::ComponentType<VoxelRadiusUpdate> kVoxelRadiusUpdateType(
    "VoxelRadiusUpdate", {
                             engine::Field("m_VisibleDistance", &VoxelRadiusUpdate::m_VisibleDistance),
                             engine::Field("m_ChunksOffsetBorder", &VoxelRadiusUpdate::m_ChunksOffsetBorder),
                         });

namespace {

// Chunk coordinates and region sizes are kept far inside int so that the region arithmetic never
// overflows, whatever the viewer's position or the scene's settings.
constexpr int64_t kFarChunk = 1 << 24;
constexpr int64_t kMaxHalfSide = 1 << 20;

int ClampChunk(int64_t v) {
    return static_cast<int>(std::clamp(v, -kFarChunk, kFarChunk));
}

// The fraction goes first, so 2.9 gives 2 and -0.9 gives 0; saturating before the clamp keeps huge
// positions from overflowing the conversion to int.
int TruncToChunk(float v) {
    return ClampChunk(Mathf::SaturateToInt(std::trunc(v)));
}

}  // namespace

VoxelRadiusUpdate::VoxelRadiusUpdate() = default;

engine::Vector2Int VoxelRadiusUpdate::ChunkOf(const Vector3& position) {
    // An edge of at least 1 keeps the division below defined when the chunk size is zero.
    const float sx = static_cast<float>(std::max(VoxelMap::CHUNK_SIZE_X, 1));
    const float sz = static_cast<float>(std::max(VoxelMap::CHUNK_SIZE_Z, 1));
    return {TruncToChunk(position.x / sx), TruncToChunk(position.z / sz)};
}

void VoxelRadiusUpdate::Start() {
    StartCoroutine(OnViewerSpawn(), "OnViewerSpawn");
}

Routine VoxelRadiusUpdate::OnViewerSpawn() {
    co_await WaitSeconds(0.5f);
    // Init and PlaceRegion run without a wait between them, so Update finds an initialised but
    // unplaced region only when there was no viewer here.
    if (!m_Inited) Init();
    PlaceRegion();
}

void VoxelRadiusUpdate::Init() {
    const int edge = std::max(VoxelMap::CHUNK_SIZE, 1);
    const float chunks = std::trunc(m_VisibleDistance / static_cast<float>(edge));
    // With distance 500 and chunk edge 16, 31.25 is cut to 31 and the half side is 30; a border of
    // 2 then gives a maximum of 32 chunks, or 512 blocks. A distance below one chunk gives -1,
    // which makes the square empty, while 0 would still hold one column.
    const int64_t half = static_cast<int64_t>(Mathf::SaturateToInt(chunks)) - 1;
    m_ChunkVisibleDistance = static_cast<int>(std::clamp<int64_t>(half, -1, kMaxHalfSide));
    m_ChunkMaxDistance = static_cast<int>(std::clamp<int64_t>(
        static_cast<int64_t>(m_ChunkVisibleDistance) + m_ChunksOffsetBorder, INT32_MIN, INT32_MAX));
    m_MaxDistance = static_cast<float>(m_ChunkMaxDistance) * static_cast<float>(edge);
    Debug::Logf("m_ChunkVisibleDistance {}, m_ChunkMaxDistance {}, m_MaxDistance {}", m_ChunkVisibleDistance,
                m_ChunkMaxDistance, m_MaxDistance);
    m_ChunksMap.assign(static_cast<size_t>(std::max(VoxelMap::MAP_SIZE_X, 0)) *
                           static_cast<size_t>(std::max(VoxelMap::MAP_SIZE_Z, 0)),
                       0);
    m_ActiveChunksPool.clear();
    m_Inited = true;
}

bool VoxelRadiusUpdate::PlaceRegion() {
    Transform* viewer = Main::Viewer.get();
    if (!viewer) return false;
    const Vector3 p = viewer->position();
    m_CurrentChunk = ChunkOf(p);
    // With the centre already on the viewer's chunk, UpdateRegion finds no column to drop and just
    // sets the whole square.
    m_ViewerRegionCenter = m_CurrentChunk;
    m_PreviousChunk = m_CurrentChunk;
    m_RegionPlaced = true;
    UpdateRegion(p);
    return true;
}

bool VoxelRadiusUpdate::DeveloperMode() {
    GameObject* core = Main::goCore.get();
    const Main* main = core ? core->GetComponent<Main>() : nullptr;
    return main && main->m_DeveloperMode;
}

void VoxelRadiusUpdate::Update() {
    // Handled ahead of the checks below, so the key works before the region exists, and a placed
    // region follows the jump in this same call.
    if (engine::Input::GetKeyDown(engine::KeyCode::T) && DeveloperMode())
        if (Transform* viewer = Main::Viewer.get())
            viewer->SetPosition(Vector3(kTeleportX, kTeleportY, kTeleportZ));

    if (!m_Inited) return;
    Transform* viewer = Main::Viewer.get();
    if (!viewer) return;
    // A viewer that arrived after the spawn routine gets its region now.
    if (!m_RegionPlaced) {
        PlaceRegion();
        return;
    }
    const Vector3 p = viewer->position();
    m_CurrentChunk = ChunkOf(p);
    if (m_CurrentChunk != m_PreviousChunk) {
        m_PreviousChunk = m_CurrentChunk;
        UpdateRegion(p);
    }
}

void VoxelRadiusUpdate::UpdateRegion(const Vector3& viewer) {
    if (!VoxelMap::chunks) return;
    const int64_t V = m_ChunkVisibleDistance;
    const int64_t border = m_ChunksOffsetBorder;
    const engine::Vector2Int old = m_ViewerRegionCenter;

    auto follow = [&](int current, int centre) {
        const int64_t d = static_cast<int64_t>(current) - centre;
        if (d < -border || d > border) return ClampChunk(current - border * (d >= 0 ? 1 : -1));
        return centre;
    };
    // The centre moves only as far as needed to stay within the border: with border 2 and centre
    // 10, chunk 12 leaves it alone, chunk 13 moves it to 11 and chunk 7 to 9.
    m_ViewerRegionCenter.x = follow(m_CurrentChunk.x, m_ViewerRegionCenter.x);
    m_ViewerRegionCenter.y = follow(m_CurrentChunk.y, m_ViewerRegionCenter.y);
    const engine::Vector2Int centre = m_ViewerRegionCenter;

    const int64_t sizeX = VoxelMap::MAP_SIZE_X, sizeZ = VoxelMap::MAP_SIZE_Z;
    auto inSquare = [V](int64_t c, int64_t mid) { return c >= mid - V && c <= mid + V; };

    // Columns of the old square that the new one no longer holds lose their meshes.
    for (int64_t cx = std::max<int64_t>(0, old.x - V); cx <= std::min(sizeX - 1, old.x + V); ++cx)
        for (int64_t cz = std::max<int64_t>(0, old.y - V); cz <= std::min(sizeZ - 1, old.y + V); ++cz)
            if (!inSquare(cx, centre.x) || !inSquare(cz, centre.y))
                VoxelMap::ClearChunksMeshes(static_cast<int>(cx), static_cast<int>(cz));

    // The new square: shown inside the circle, hidden outside it.
    const float edgeX = static_cast<float>(VoxelMap::CHUNK_SIZE_X),
                edgeZ = static_cast<float>(VoxelMap::CHUNK_SIZE_Z);
    for (int64_t cx = std::max<int64_t>(0, centre.x - V); cx <= std::min(sizeX - 1, centre.x + V); ++cx)
        for (int64_t cz = std::max<int64_t>(0, centre.y - V); cz <= std::min(sizeZ - 1, centre.y + V); ++cz) {
            const float dx = (static_cast<float>(cx) + 0.5f) * edgeX - viewer.x;
            const float dz = (static_cast<float>(cz) + 0.5f) * edgeZ - viewer.z;
            const float d = std::sqrt(dx * dx + dz * dz);
            // The distance is taken to the column's middle, so the square's corners fall outside
            // the circle: 30 chunks of 16 blocks along both axes is about 679 blocks, hidden at a
            // visible distance of 500.
            VoxelMap::SetActiveChunks(static_cast<int>(cx), static_cast<int>(cz), d < m_VisibleDistance);
        }
}
