/*
 * Runs an A* search over block cells and marks the way found with spheres. StartFindPath takes the
 * static start and goal cells, FindPath expands nodes with CanMoveDistance judging each step, and
 * GetPathForNode turns the last node into a list of cells. Block lookups go through GetBlock,
 * which reads either the live world or the copy made by FillBlocksData. The search data is static,
 * while the scene objects are reached through Instance and may be missing.
 */
#include "devtools/BotAStarMoving.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"

static engine::ComponentType<BotAStarMoving> kBotAStarMovingType(
    "BotAStarMoving", {
                          engine::Field("m_StartPoint", &BotAStarMoving::m_StartPoint),
                          engine::Field("m_GoalPoint", &BotAStarMoving::m_GoalPoint),
                          engine::Field("m_WayContainer", &BotAStarMoving::m_WayContainer),
                          engine::Field("m_BotCapsule", &BotAStarMoving::m_BotCapsule),
                      });

BotAStarMoving* BotAStarMoving::Instance = nullptr;
bool BotAStarMoving::GlobalArray = false;
std::vector<uint8_t> BotAStarMoving::m_BlocksData;
Vector3Int BotAStarMoving::m_BlocksDataSize;
Vector3Int BotAStarMoving::m_Start, BotAStarMoving::m_Goal;

namespace {
bool Occupied(int type) {
    // The range check must come first, because the type indexes BlockCategories.
    return type >= 0 && type <= 255 && VoxelAtlas::BlockCategories[type] != BlockCategory::Air;
}
// Inside the world and not occupied.
bool Free(int type) {
    return type >= 0 && !Occupied(type);
}
int At(Vector3Int c) {
    return BotAStarMoving::GetBlock(c.x, c.y, c.z);
}
Vector3 Centre(Vector3Int c) {
    return Vector3(c) + Vector3(0.5f, 0.5f, 0.5f);
}
std::string CellText(Vector3Int c) {
    return fmt::format("({}, {}, {})", c.x, c.y, c.z);
}
}  // namespace

void BotAStarMoving::ResetStatic() {
    Instance = nullptr;
    GlobalArray = false;
    m_BlocksData.clear();
    m_BlocksData.shrink_to_fit();
    m_BlocksDataSize = {};
    m_Start = m_Goal = {};
}

int BotAStarMoving::GetBlock(int x, int y, int z) {
    if (!GlobalArray) return VoxelMap::GetBlock(x, y, z);
    const Vector3Int& s = m_BlocksDataSize;
    if (x < 0 || y < 0 || z < 0 || x >= s.x || y >= s.y || z >= s.z) return -1;
    // z varies fastest, then y, then x, matching the loop order in FillBlocksData. With a size of
    // (4, 8, 16), cell (1, 2, 3) is at (1 * 8 + 2) * 16 + 3 = 163.
    return m_BlocksData[(static_cast<size_t>(x) * static_cast<size_t>(s.y) + static_cast<size_t>(y)) *
                            static_cast<size_t>(s.z) +
                        static_cast<size_t>(z)];
}

void BotAStarMoving::FillBlocksData() {
    const Vector3Int s(std::max(VoxelMap::BLOCK_SIZE_X, 0), std::max(VoxelMap::BLOCK_SIZE_Y, 0),
                       std::max(VoxelMap::BLOCK_SIZE_Z, 0));
    m_BlocksData.assign(static_cast<size_t>(s.x) * static_cast<size_t>(s.y) * static_cast<size_t>(s.z), 0);
    m_BlocksDataSize = s;
    size_t i = 0;
    for (int x = 0; x < s.x; ++x)
        for (int y = 0; y < s.y; ++y)
            for (int z = 0; z < s.z; ++z)
                m_BlocksData[i++] = static_cast<uint8_t>(std::max(VoxelMap::GetBlock(x, y, z), 0));
}

void BotAStarMoving::SetStartPoint(Vector3Int cell) {
    m_Start = cell;
    Debug::Log("Set Start block: " + CellText(cell));
    if (Instance && Instance->m_StartPoint) Instance->m_StartPoint->transform()->SetPosition(Centre(cell));
}

void BotAStarMoving::SetGoalPoint(Vector3Int cell) {
    m_Goal = cell;
    Debug::Log("Set Goal block: " + CellText(cell));
    if (Instance && Instance->m_GoalPoint) Instance->m_GoalPoint->transform()->SetPosition(Centre(cell));
}

// `to` must arrive as the horizontal neighbour at the height of `from`; it changes only when the
// result is 3 or 2.
int BotAStarMoving::CanMoveDistance(Vector3Int from, Vector3Int& to) {
    const int type = At(to);
    if (type == -1) return 0;
    if (Occupied(type)) {
        // Up onto the block: room for the bot's height above where it stands and above the block.
        if (Free(At(from + Vector3Int(0, 2, 0))) && Free(At(to + Vector3Int(0, 1, 0))) &&
            Free(At(to + Vector3Int(0, 2, 0)))) {
            // From (5, 1, 5) towards an occupied (6, 1, 5), the cells (5, 3, 5), (6, 2, 5) and (6,
            // 3, 5) must be free; `to` becomes (6, 2, 5).
            to.y += 1;
            return 3;
        }
        return 0;
    }
    if (!Free(At(to + Vector3Int(0, 1, 0)))) return 0;
    const int below = At(to + Vector3Int(0, -1, 0));
    if (below == -1) return 0;
    if (Occupied(below)) return 1;
    // One block down; a deeper drop is no move.
    if (Occupied(At(to + Vector3Int(0, -2, 0)))) {
        // With `to` at height 5, a free 4 and an occupied 3 end the step at height 4.
        to.y -= 1;
        return 2;
    }
    return 0;
}

int BotAStarMoving::GetHeuristicPathLength(Vector3Int from, Vector3Int to) {
    // No move costs less than the distance it covers: 1 for 1 on the level, 3 for 2 going up, 2
    // for 2 going down. The estimate therefore never exceeds the remaining cost; lower costs in
    // CanMoveDistance would break that.
    return std::abs(from.x - to.x) + std::abs(from.y - to.y) + std::abs(from.z - to.z);
}

std::vector<Vector3Int> BotAStarMoving::GetPathForNode(const PathNode* node) {
    std::vector<Vector3Int> path;
    // The start node has no CameFrom, which ends the walk; the cells come out goal first and are
    // then reversed.
    for (const PathNode* n = node; n; n = n->CameFrom) path.push_back(n->Position);
    std::reverse(path.begin(), path.end());
    return path;
}

std::optional<std::vector<Vector3Int>> BotAStarMoving::FindPath(Vector3Int start, Vector3Int goal) {
    // Growing this vector moves the unique_ptrs but not the nodes, so the raw pointers in open,
    // closed and CameFrom stay valid during the search.
    std::vector<std::unique_ptr<PathNode>> nodes;  // owns every node of this search
    std::vector<PathNode*> open, closed;
    nodes.push_back(std::make_unique<PathNode>(start, 0, nullptr, GetHeuristicPathLength(start, goal)));
    open.push_back(nodes.back().get());
    while (!open.empty()) {
        auto best = open.begin();
        for (auto it = open.begin() + 1; it != open.end(); ++it)
            if ((*it)->EstimateFullPathLength < (*best)->EstimateFullPathLength) best = it;
        PathNode* current = *best;
        if (current->Position == goal) return GetPathForNode(current);
        // current was read first, because erase invalidates best.
        open.erase(best);
        closed.push_back(current);
        for (const Vector3Int& step : m_NeighboursDirections) {
            Vector3Int next = current->Position + step;
            // This call may move next up or down, so the checks below must come after it.
            const int cost = CanMoveDistance(current->Position, next);
            if (cost == 0) continue;
            // A closed column stays closed at every height.
            if (std::any_of(closed.begin(), closed.end(), [&](const PathNode* c) {
                    // Once (4, 2, 7) is closed, (4, 3, 7) is no longer accepted as a neighbour,
                    // though an entry already waiting in open can still be expanded.
                    return c->Position.x == next.x && c->Position.z == next.z;
                }))
                continue;
            const int length = current->PathLengthFromStart + cost;
            auto found = std::find_if(open.begin(), open.end(),
                                      [&](const PathNode* o) { return o->Position == next; });
            if (found != open.end()) {
                // A cheaper way to a waiting cell replaces its parent and length together; the
                // heuristic depends on the cell alone and stays.
                if (length < (*found)->PathLengthFromStart) {
                    (*found)->SetCameFrom(current);
                    (*found)->SetPathLengthFromStart(length);
                }
            } else {
                nodes.push_back(
                    std::make_unique<PathNode>(next, length, current, GetHeuristicPathLength(next, goal)));
                open.push_back(nodes.back().get());
            }
        }
    }
    return std::nullopt;
}

void BotAStarMoving::ClearWayData() {
    if (!Instance || !Instance->m_WayContainer) return;
    // The loop relies on each child leaving the container at once; with a deferred removal
    // childCount would not fall and the loop would not end.
    Transform* container = Instance->m_WayContainer->transform();
    while (container->childCount() > 0) Object::DestroyImmediate(container->GetChild(0)->gameObject());
}

void BotAStarMoving::StartFindPath() {
    // Clearing comes before the search, so a failed search does not leave the old path in the
    // container.
    ClearWayData();
    const auto began = std::chrono::steady_clock::now();
    const auto path = FindPath(m_Start, m_Goal);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
            .count();
    const std::string took = fmt::format("CalcPath MS: {0}", ms);
    Debug::Log(took);
    if (Instance && Instance->m_CalcTime) Instance->m_CalcTime->text = took;
    if (!path) {
        Debug::Log("Can't find path!");
        return;
    }
    // ClearWayData finds old spheres only as children of this container, so parenting them is what
    // lets the next search remove them.
    Transform* container =
        Instance && Instance->m_WayContainer ? Instance->m_WayContainer->transform() : nullptr;
    const auto material = engine::Material::Create("Mobile/Diffuse");
    for (const Vector3Int& cell : *path) {
        GameObject* sphere = GameObject::Create("Sphere");
        sphere->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Load("Sphere"));
        sphere->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({material});
        sphere->AddComponent<engine::SphereCollider>()->SetEnabled(false);
        sphere->transform()->SetPosition(Centre(cell));
        sphere->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
        if (container) sphere->transform()->SetParent(container, true);
    }
}

void BotAStarMoving::Awake() {
    Instance = this;
}

void BotAStarMoving::Start() {
    // The copy must exist before the search below: until it is filled its size is zero, and
    // GetBlock answers -1 for every cell.
    if (GlobalArray) FillBlocksData();
    const auto cellOf = [](const Ref<GameObject>& marker) {
        if (!marker) return Vector3Int();
        const Vector3 p = marker->transform()->position();
        // Truncation undoes the half-cell offset of Centre for coordinates from zero up: 3.5
        // becomes 3.
        return Vector3Int(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z));
    };
    m_Start = cellOf(m_StartPoint);
    m_Goal = cellOf(m_GoalPoint);
    StartFindPath();
}

void BotAStarMoving::OnDestroy() {
    // A newer object may have taken over Instance in Awake, and destroying an older one must not
    // clear it.
    if (Instance == this) Instance = nullptr;
}
