// The streaming radius: the square region's size from the settings, the columns it meshes, shows,
// hides and drops as the viewer moves, the strictly-less-than circle test, and the developer-only
// teleport key.
#include <gtest/gtest.h>

#include <vector>

#include "core/Main.h"
#include "tests/world/ChunkMeshFixture.h"
#include "world/VoxelRadiusUpdate.h"

using namespace chunkmesh;

namespace {

class VoxelRadiusUpdateTest : public ChunkMeshTest {
protected:
    // A viewer at p and a streaming component that has run its spawn routine.
    VoxelRadiusUpdate* Spawn(const Vector3& p, float visible = 500) {
        GameObject* viewer = GameObject::Create("viewer");
        viewer->transform()->SetPosition(p);
        Main::SetViewer(viewer->transform());
        auto* radius = GameObject::Create("radius")->AddComponent<VoxelRadiusUpdate>();
        radius->m_VisibleDistance = visible;
        StepSeconds(0.6f);
        EXPECT_TRUE(radius->m_Inited);
        return radius;
    }
    static void MoveViewer(const Vector3& p) { Main::Viewer->SetPosition(p); }
    static CChunk* Column(int cx, int cz) { return VoxelMap::chunks->Get(cx, 0, cz); }
    // One block in each chunk of the row cz.
    static void Row(int cz) {
        for (int cx = 0; cx < VoxelMap::MAP_SIZE_X; ++cx)
            VoxelMap::SetBlock(cx * VoxelMap::CHUNK_SIZE_X, 0, cz * VoxelMap::CHUNK_SIZE_Z, kWhite, 1);
    }
};

}  // namespace

TEST_F(VoxelRadiusUpdateTest, TheRegionSizeFollowsTheChunkEdge) {
    struct Case {
        EngineMode mode;
        int half, max;
        float maxDistance;
    };
    const Case cases[] = {
        {EngineMode::ClassicWithOptimizationAndGlass, 61, 63, 504},
        {EngineMode::Battleroyale, 30, 32, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        UseMode(c.mode);
        NewWorld();
        log.clear();
        auto* radius = Spawn({8, 0, 8});
        EXPECT_EQ(radius->m_ChunkVisibleDistance, c.half);
        EXPECT_EQ(radius->m_ChunkMaxDistance, c.max);
        EXPECT_FLOAT_EQ(radius->m_MaxDistance, c.maxDistance);
        EXPECT_TRUE(Logged(fmt::format("m_ChunkVisibleDistance {}, m_ChunkMaxDistance {}, m_MaxDistance {}",
                                       c.half, c.max, c.maxDistance)));
        Object::DestroyImmediate(radius->gameObject());
    }
}

TEST_F(VoxelRadiusUpdateTest, SixteenBlockChunksShowASquareOf61Columns) {
    UseMode(EngineMode::Battleroyale);
    NewWorld(64, 1, 1);  // 64 x 1 columns of 16-block chunks
    Row(0);
    Spawn({32 * 16 + 8, 0, 8});
    std::vector<int> shown;
    for (int cx = 0; cx < 64; ++cx)
        if (Column(cx, 0)->go) shown.push_back(cx);
    ASSERT_EQ(shown.size(), 61u);
    EXPECT_EQ(shown.front(), 2);
    EXPECT_EQ(shown.back(), 62);
}

TEST_F(VoxelRadiusUpdateTest, TheCentreTrailsTheViewerByTheBorder) {
    NewWorld(16, 1, 1);  // 32 x 2 columns of 8-block chunks
    Row(0);
    // A visible circle of 40 blocks: half side 4 chunks.
    auto* radius = Spawn({10 * 8 + 4, 0, 4}, 40);
    ASSERT_EQ(radius->m_ChunkVisibleDistance, 4);
    for (int cx = 0; cx < 32; ++cx)
        EXPECT_EQ(static_cast<bool>(Column(cx, 0)->go), cx >= 6 && cx <= 14) << cx;

    // Two chunks along: the centre stays; the far column leaves the circle and is only hidden.
    MoveViewer({12 * 8 + 4, 0, 4});
    Step();
    EXPECT_EQ(radius->m_ViewerRegionCenter, engine::Vector2Int(10, 0));
    ASSERT_TRUE(Column(6, 0)->go);
    EXPECT_FALSE(Column(6, 0)->go->activeSelf());
    EXPECT_TRUE(Column(6, 0)->mf->sharedMesh) << "a hidden column keeps its mesh";
    EXPECT_TRUE(Column(14, 0)->go->activeSelf());

    // Three chunks along: the centre moves to the viewer's chunk minus the border.
    MoveViewer({13 * 8 + 4, 0, 4});
    Step();
    EXPECT_EQ(radius->m_ViewerRegionCenter, engine::Vector2Int(11, 0));
    EXPECT_FALSE(Column(6, 0)->go) << "out of the square: the mesh goes";
    EXPECT_TRUE(Column(7, 0)->go);
    ASSERT_TRUE(Column(15, 0)->go);
    EXPECT_TRUE(Column(15, 0)->go->activeSelf());
    EXPECT_FALSE(Column(16, 0)->go);
}

TEST_F(VoxelRadiusUpdateTest, AColumnExactly500BlocksAwayIsHidden) {
    NewWorld(21, 1, 27);  // 42 x 54 columns of 8-block chunks
    VoxelMap::SetBlock(40 * 8, 0, 52 * 8, kWhite, 1);
    VoxelMap::SetBlock(40 * 8, 0, 51 * 8, kWhite, 1);
    // Column (40, 52) has its centre at (324, 420): 300 and 400 from the viewer, 500 in all.
    Spawn({24, 0, 20});
    EXPECT_FALSE(Column(40, 52)->go);
    EXPECT_TRUE(Column(40, 51)->go);
}

TEST_F(VoxelRadiusUpdateTest, TheTeleportKeyWorksOnlyInDeveloperMode) {
    struct Case {
        const char* name;
        bool hasMain;
        bool developer;
        bool moves;
    };
    const Case cases[] = {
        {"no start-up component", false, false, false},
        {"normal start", true, false, false},
        {"developer start", true, true, true},
    };
    NewWorld();
    Spawn({8, 0, 8});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main::goCore.reset();
        if (c.hasMain) {
            // Kept inactive so that the start-up itself does not run.
            GameObject* core = GameObject::Create("Core");
            core->SetActive(false);
            core->AddComponent<Main>()->m_DeveloperMode = c.developer;
            Main::goCore = core;
        }
        MoveViewer({8, 0, 8});
        PressKey(engine::KeyCode::T);
        Step();
        ReleaseKey(engine::KeyCode::T);
        Step();
        const Vector3 want = c.moves ? Vector3(1936, 54, 2523) : Vector3(8, 0, 8);
        EXPECT_EQ(Main::Viewer->position(), want);
    }
}

TEST_F(VoxelRadiusUpdateTest, AViewerThatArrivesAfterTheSpawnGetsItsRegionCentredOnIt) {
    NewWorld(16, 1, 1);
    Row(0);
    auto* radius = GameObject::Create("radius")->AddComponent<VoxelRadiusUpdate>();
    radius->m_VisibleDistance = 40;
    StepSeconds(0.6f);
    ASSERT_TRUE(radius->m_Inited);
    EXPECT_FALSE(Column(0, 0)->go) << "nothing without a viewer";

    GameObject* viewer = GameObject::Create("viewer");
    viewer->transform()->SetPosition({20 * 8 + 4, 0, 4});
    Main::SetViewer(viewer->transform());
    Step();
    EXPECT_EQ(radius->m_ViewerRegionCenter, engine::Vector2Int(20, 0));
    EXPECT_TRUE(Column(20, 0)->go);
    EXPECT_FALSE(Column(0, 0)->go);
}
