// The block path-finder on a small voxel world: the step rules, the order ties are broken in, the
// searches that find nothing, the copy of the world, and the harness in a scene picking cells by a
// ray.
#include <gtest/gtest.h>

#include <vector>

#include "devtools/BotAStarMoving.h"
#include "devtools/BotAStarRaycaster.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace {

using Cells = std::vector<Vector3Int>;

class BotAStarTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadSceneJson(R"({"objects": []})");
        testsupport::UseVoxelMode();
        VoxelPalette::Init(false);
        Floor();
    }
    // An empty world with a floor of blocks at y = 0.
    void Floor() {
        testsupport::NewVoxelWorld(1, 1, 1);
        for (int x = 0; x < VoxelMap::BLOCK_SIZE_X; ++x)
            for (int z = 0; z < VoxelMap::BLOCK_SIZE_Z; ++z) Block(x, 0, z);
    }
    static void Block(int x, int y, int z, bool set = true) {
        ASSERT_TRUE(VoxelMap::SetBlock(x, y, z, Color(0.5f, 0.5f, 0.5f, 1), set ? 1 : 0));
    }
    // A wall across the whole world at x, from y0 to y1.
    static void Wall(int x, int y0, int y1) {
        for (int z = 0; z < VoxelMap::BLOCK_SIZE_Z; ++z)
            for (int y = y0; y <= y1; ++y) Block(x, y, z);
    }
};

TEST_F(BotAStarTest, StepRules) {
    struct Case {
        const char* what;
        std::vector<Vector3Int> blocks;
        Vector3Int from, to;
        int cost;
        int toY;  // where the step ends
    };
    const Case cases[] = {
        {"level", {}, {2, 1, 2}, {3, 1, 2}, 1, 1},
        {"up one block", {{3, 1, 2}}, {2, 1, 2}, {3, 1, 2}, 3, 2},
        {"up, with no room above the head", {{3, 1, 2}, {2, 3, 2}}, {2, 1, 2}, {3, 1, 2}, 0, 1},
        {"up, with no room above the block", {{3, 1, 2}, {3, 3, 2}}, {2, 1, 2}, {3, 1, 2}, 0, 1},
        {"up two blocks", {{3, 1, 2}, {3, 2, 2}}, {2, 1, 2}, {3, 1, 2}, 0, 1},
        {"level, under a low ceiling", {{3, 2, 2}}, {2, 1, 2}, {3, 1, 2}, 0, 1},
        {"down one block", {{2, 1, 2}}, {2, 2, 2}, {3, 2, 2}, 2, 1},
        {"down two blocks", {{2, 1, 2}, {2, 2, 2}}, {2, 3, 2}, {3, 3, 2}, 0, 3},
        {"out of the world", {}, {0, 1, 2}, {-1, 1, 2}, 0, 1},
    };
    for (const auto& c : cases) {
        Floor();
        for (const auto& b : c.blocks) Block(b.x, b.y, b.z);
        Vector3Int to = c.to;
        EXPECT_EQ(BotAStarMoving::CanMoveDistance(c.from, to), c.cost) << c.what;
        EXPECT_EQ(to.y, c.toY) << c.what;
    }
    EXPECT_EQ(BotAStarMoving::GetBlock(-1, 1, 1), -1);
    EXPECT_EQ(BotAStarMoving::GetHeuristicPathLength({1, 2, 3}, {-1, 0, 6}), 7);
}

TEST_F(BotAStarTest, EqualCostsKeepTheOrderNodesWereFound) {
    // Every monotone route costs the same; the first-found node of least estimate is taken each
    // time, with +x tried before +z.
    EXPECT_EQ(BotAStarMoving::FindPath({1, 1, 1}, {3, 1, 3}),
              (Cells{{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {3, 1, 2}, {3, 1, 3}}));
    EXPECT_EQ(BotAStarMoving::FindPath({4, 1, 4}, {4, 1, 4}), (Cells{{4, 1, 4}}));
}

TEST_F(BotAStarTest, OverAWallAndDownAgain) {
    Wall(3, 1, 1);
    EXPECT_EQ(BotAStarMoving::FindPath({1, 1, 1}, {5, 1, 1}),
              (Cells{{1, 1, 1}, {2, 1, 1}, {3, 2, 1}, {4, 1, 1}, {5, 1, 1}}));
    // A wall two blocks high cannot be climbed anywhere.
    Wall(3, 2, 2);
    EXPECT_FALSE(BotAStarMoving::FindPath({1, 1, 1}, {5, 1, 1}));
}

TEST_F(BotAStarTest, GoalsThatAreNoStandingCellAreNeverReached) {
    EXPECT_FALSE(BotAStarMoving::FindPath({1, 1, 1}, {5, 2, 1}));  // in the air
    EXPECT_FALSE(BotAStarMoving::FindPath({1, 1, 1}, {5, 0, 1}));  // inside the floor
    EXPECT_EQ(BotAStarMoving::FindPath({5, 2, 1}, {5, 2, 1}), (Cells{{5, 2, 1}}));
}

TEST_F(BotAStarTest, TheCopyOfTheWorldDoesNotSeeLaterEdits) {
    BotAStarMoving::GlobalArray = true;
    BotAStarMoving::FillBlocksData();
    Wall(3, 1, 2);
    ASSERT_TRUE(BotAStarMoving::FindPath({1, 1, 1}, {5, 1, 1}));
    EXPECT_EQ(BotAStarMoving::GetBlock(VoxelMap::BLOCK_SIZE_X, 1, 1), -1);
    BotAStarMoving::FillBlocksData();
    EXPECT_FALSE(BotAStarMoving::FindPath({1, 1, 1}, {5, 1, 1}));
    BotAStarMoving::GlobalArray = false;
}

TEST_F(BotAStarTest, TheHarnessMarksThePathAndClearsItWhenThereIsNone) {
    GameObject* start = GameObject::Create("start");
    start->transform()->SetPosition(Vector3(1.5f, 1.2f, 1.5f));
    GameObject* goal = GameObject::Create("goal");
    goal->transform()->SetPosition(Vector3(4.5f, 1.2f, 1.5f));
    GameObject* way = GameObject::Create("way");
    GameObject* go = GameObject::Create("astar");
    auto* astar = go->AddComponent<BotAStarMoving>();
    astar->m_StartPoint = start;
    astar->m_GoalPoint = goal;
    astar->m_WayContainer = way;
    Step();
    ASSERT_EQ(way->transform()->childCount(), 4);
    EXPECT_TRUE(Logged("CalcPath MS: "));
    const Transform* marker = way->transform()->GetChild(3);
    EXPECT_EQ(marker->position(), Vector3(4.5f, 1.5f, 1.5f));
    EXPECT_EQ(marker->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(marker->gameObject()->GetComponent<engine::SphereCollider>()->enabled());

    // A goal walled off: the old markers go, nothing new comes.
    Wall(3, 1, 2);
    BotAStarMoving::SetGoalPoint({5, 1, 1});
    EXPECT_EQ(goal->transform()->position(), Vector3(5.5f, 1.5f, 1.5f));
    BotAStarMoving::StartFindPath();
    EXPECT_EQ(way->transform()->childCount(), 0);
    EXPECT_TRUE(Logged("Can't find path!"));
    EXPECT_TRUE(Logged("Set Goal block: (5, 1, 1)"));
}

TEST_F(BotAStarTest, PointingAtABlockPicksTheCellInFrontOfIt) {
    for (int cx = 0; cx < VoxelMap::MAP_SIZE_X; ++cx)
        for (int cy = 0; cy < VoxelMap::MAP_SIZE_Y; ++cy)
            for (int cz = 0; cz < VoxelMap::MAP_SIZE_Z; ++cz) VoxelMap::Render(cx, cy, cz);
    GameObject* start = GameObject::Create("start");
    GameObject* goal = GameObject::Create("goal");
    goal->transform()->SetPosition(Vector3(1.5f, 1.2f, 1.5f));
    auto* astar = GameObject::Create("astar")->AddComponent<BotAStarMoving>();
    astar->m_StartPoint = start;
    astar->m_GoalPoint = goal;
    GameObject* target = GameObject::Create("target");
    GameObject* eye = GameObject::Create("eye");
    eye->transform()->SetPosition(Vector3(6.5f, 4, 2.5f));
    eye->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // looking down
    auto* ray = eye->AddComponent<BotAStarRaycaster>();
    ray->m_Target = target;
    Step(2);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_NEAR(target->transform()->position().y, 1, 1e-3f);

    engine::Input::QueueMouseDown(Vector2(10, 10), 0);
    Step();
    EXPECT_EQ(BotAStarMoving::m_Start, Vector3Int(6, 1, 2));
    EXPECT_TRUE(Logged("Set Start block: (6, 1, 2)"));

    // Looking up at the sky: the marker hides and nothing is picked.
    eye->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
    Step();
    EXPECT_FALSE(target->activeSelf());
}

}  // namespace
