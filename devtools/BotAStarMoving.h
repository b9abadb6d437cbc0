// A path-finder harness over the blocks of the voxel world: A* between a start and a goal cell,
// walking on top of blocks with one-block climbs and steps down, the path marked with small spheres.
// A developer places it in a scene with a loaded voxel world (BotAStarRaycaster picks the cells);
// the bots of a match walk on navigation meshes instead.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/EngineNames.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"

using engine::Vector3Int;

class BotAStarMoving : public Component {
public:
    // One node of the search: a cell where the bot's feet can be.
    class PathNode {
    public:
        PathNode(Vector3Int position, int pathLengthFromStart, PathNode* cameFrom, int heuristic)
            : Position(position),
              PathLengthFromStart(pathLengthFromStart),
              CameFrom(cameFrom),
              HeuristicEstimatePathLength(heuristic),
              EstimateFullPathLength(pathLengthFromStart + heuristic) {}
        void SetPathLengthFromStart(int length) {
            PathLengthFromStart = length;
            EstimateFullPathLength = PathLengthFromStart + HeuristicEstimatePathLength;
        }
        void SetCameFrom(PathNode* node) { CameFrom = node; }

        Vector3Int Position;
        int PathLengthFromStart;
        PathNode* CameFrom;
        int HeuristicEstimatePathLength;
        int EstimateFullPathLength;
    };

    static void ResetStatic();

    // The block type of a cell: -1 outside the world.
    static int GetBlock(int x, int y, int z);
    // Copies the world's blocks, so the search reads an array instead of chunks (later edits are
    // not seen).
    static void FillBlocksData();
    static void SetStartPoint(Vector3Int cell);
    static void SetGoalPoint(Vector3Int cell);
    // Searches from the start to the goal again, logs the time and marks the path.
    static void StartFindPath();
    // The cells from start to goal, both included; none when the goal cannot be reached.
    static std::optional<std::vector<Vector3Int>> FindPath(Vector3Int start, Vector3Int goal);
    // The cost of one horizontal step (1 level, 3 up a block, 2 down one), moving `to` up or down
    // with the step; 0 when the step is impossible.
    static int CanMoveDistance(Vector3Int from, Vector3Int& to);
    static int GetHeuristicPathLength(Vector3Int from, Vector3Int to);
    static std::vector<Vector3Int> GetPathForNode(const PathNode* node);
    static void ClearWayData();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static BotAStarMoving* Instance;
    static bool GlobalArray;
    static std::vector<uint8_t> m_BlocksData;
    static Vector3Int m_BlocksDataSize;  // the world's size in blocks when the copy was taken
    static constexpr Vector3Int m_NeighboursDirections[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    static Vector3Int m_Start, m_Goal;

    Ref<GameObject> m_StartPoint;
    Ref<GameObject> m_GoalPoint;
    Ref<GameObject> m_WayContainer;
    Ref<engine::Text> m_CalcTime;
    Ref<GameObject> m_BotCapsule;
};
