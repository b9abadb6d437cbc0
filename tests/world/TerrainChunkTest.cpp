// Terrain chunks around the viewer on a headless engine: chunk counts and rounding, which chunks
// exist, LOD rows by distance, the 25-unit move threshold, result delivery per frame, the mesh
// budget, clearing hidden LODs, and the worker pool against the synchronous requester (same
// results; workers joined on teardown). Pool runs wait for the workers before each frame so that
// both modes see the same results frame by frame.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "core/Main.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"
#include "world/PlayerFallingTerrainActions.h"
#include "world/TerrainGenerator.h"
#include "world/ThreadedDataRequester.h"
#include "world/ThreadedDataUpdater.h"

using namespace TerrainBuildSystem;
using namespace engine;

namespace {

// Runs the terrain components frame by frame and checks which chunks exist and what they show.
// Make puts requester, updater and generator on one object; data requests go through the
// requester, which delivers waiting results during frames, and the updater applies queued mesh
// updates within its own budget. A chunk therefore shows its mesh some frames after it is created,
// which is why tests call Settle before looking at meshes but only Step before looking at chunk
// existence. The parameterised tests run once with 0 workers and once with 4.
class TerrainScene : public testsupport::EngineFixture {
protected:
    // Requester, updater and generator on one object (updated in that order), and a viewer.
    TerrainGenerator* Make(int workers, std::vector<LODInfo> rows, int chunkSizeIndex = 0,
                           Vector3 viewerAt = Vector3(0, 10, 0)) {
        GameObject* go = GameObject::Create("Terrain");
        requester = go->AddComponent<ThreadedDataRequester>();
        requester->workerCount = workers;
        updater = go->AddComponent<ThreadedDataUpdater>();
        generator = go->AddComponent<TerrainGenerator>();
        generator->detailLevels = std::move(rows);
        generator->meshSettings->m_ChunkSizeIndex = chunkSizeIndex;
        generator->mapMaterial = Material::Create("Unlit/VertexColor");
        generator->backgroundMaterial = Material::Create("Unlit/VertexColor");
        viewer = GameObject::Create("Viewer");
        viewer->transform()->SetPosition(viewerAt);
        Main::Viewer = viewer->transform();
        return generator;
    }

    void Frame() {
        if (requester) requester->WaitIdle();
        Step();
    }
    // Needs both a requester and an updater, so Settle is for scenes set up by Make; a test with
    // only a requester steps with Frame.
    bool Busy() const { return requester->QueuedCount() > 0 || updater->PendingCount() > 0; }
    // Frames until every result has been delivered and applied.
    int Settle() {
        int frames = 0;
        // At least one frame runs, since requests may only be made during that frame. The wait
        // inside the condition lets the workers finish before the counts are read. The limit of
        // 2000 frames ends the loop if the queues never empty.
        do {
            Frame();
            ++frames;
        } while ((requester->WaitIdle(), Busy()) && frames < 2000);
        return frames;
    }
    void MoveViewer(float x, float z) { viewer->transform()->SetPosition(Vector3(x, 10, z)); }

    ThreadedDataRequester* requester = nullptr;
    ThreadedDataUpdater* updater = nullptr;
    TerrainGenerator* generator = nullptr;
    GameObject* viewer = nullptr;
};

class TerrainChunks : public TerrainScene, public testing::WithParamInterface<int> {};

std::vector<LODInfo> Rows(std::initializer_list<std::pair<int, float>> rows) {
    std::vector<LODInfo> out;
    for (auto [lod, dst] : rows) out.push_back({lod, dst, false, false, false});
    return out;
}

}  // namespace

TEST_F(TerrainScene, ChunkSizesCountsAndViewDistanceRounding) {
    // Chunks across the map are 4096 over the edge, rounded: 81.92 to 82, 55.35 to 55 and 41.8 to
    // 42. Chunks in view are the last threshold over the edge, with halves going to the even
    // number: 125 / 50 = 2.5 gives 2, while 3.5 gives 4.
    struct Case {
        int sizeIndex;
        float lastThreshold;
        float edge;
        int chunks;
        int inView;
    } cases[] = {{0, 125, 50, 82, 2}, {1, 74 * 3.5f, 74, 55, 4}, {2, 98, 98, 42, 1}};
    for (const auto& c : cases) {
        StartEngine();
        auto* g = Make(0, Rows({{0, c.lastThreshold}}), c.sizeIndex);
        g->DrawMain = false;
        g->DrawWater = true;
        Step();
        EXPECT_EQ(g->m_MeshWorldSize, c.edge);
        EXPECT_EQ(g->m_MapSizeInChunks, c.chunks);
        EXPECT_EQ(g->m_MapWorldSize, c.edge * static_cast<float>(c.chunks));
        EXPECT_EQ(g->m_ChunksVisibleInViewDst, c.inView) << "half to even of " << c.lastThreshold / c.edge;
        // Make sets no height-map texture, so the size reads 0,0 and is logged as an error; the
        // water is still built.
        EXPECT_TRUE(Logged("Error HeightMap size 0,0 | MapSize 4096."));
        GameObject* water = g->m_MapWater.get();
        ASSERT_TRUE(water);
        EXPECT_EQ(water->name, "MapWater");
        EXPECT_EQ(water->transform()->position(), Vector3(0, 52.8f, 0));
        auto mesh = water->GetComponent<MeshFilter>()->sharedMesh;
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->vertexCount(), 4);
        EXPECT_EQ(mesh->bounds().size(), Vector3(4096, 0, 4096));
        auto* r = water->GetComponent<MeshRenderer>();
        EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::Off);
        EXPECT_EQ(r->sharedMaterial()->GetColor("_Color"), g->WaterColor);
    }
}

TEST_F(TerrainScene, UpdatesOnlyAfterTheViewerMovedMoreThan25Units) {
    // The viewer starts exactly 25 units from the origin, where viewerPositionOld begins, so two
    // frames change nothing.
    auto* g = Make(0, Rows({{0, 50}}), 0, Vector3(25, 10, 0));
    Step(2);
    EXPECT_EQ(g->viewerPositionOld, Vector2(0, 0));
    MoveViewer(25.01f, 0);
    Step();
    EXPECT_EQ(g->viewerPositionOld, Vector2(25.01f, 0));
    // Distance counts from the last accepted position: (40, 20) is 14.99 and 20 away from (25.01,
    // 0), about 24.99 in all, although it is much further from the origin.
    MoveViewer(40, 20);
    Step();
    EXPECT_EQ(g->viewerPositionOld, Vector2(25.01f, 0)) << "moved 25 exactly: not more";

    Main::Viewer = nullptr;  // without a viewer nothing moves
    MoveViewer(900, 900);
    Step();
    EXPECT_EQ(g->viewerPositionOld, Vector2(25.01f, 0));
}

TEST_F(TerrainScene, BudgetAppliesFinestLodFirst) {
    auto* u = GameObject::Create("u")->AddComponent<ThreadedDataUpdater>();
    std::vector<int> applied;
    auto queue = [&](int count, const std::set<int>& lod0) {
        for (int i = 0; i < count; ++i)
            ThreadedDataUpdater::AddUpdateQueue(lod0.count(i) ? 0 : 1 + i % 3, nullptr,
                                                [&applied, i](const auto&) { applied.push_back(i); });
    };
    queue(25, {4, 10, 20});
    Step();
    // The three LOD 0 items overtake the rest; the others keep their queue order whatever their
    // LOD. One frame applies 11 of the 25, LOD 0 items included, so 14 wait.
    EXPECT_EQ(applied, (std::vector<int>{4, 10, 20, 0, 1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(u->PendingCount(), 14);
    EXPECT_EQ(u->lodsUpdated, 11);

    // AddUpdateQueue is static and names no updater, so the first one is removed before the second
    // is added. The counts below also show that its 14 waiting items are gone.
    Object::DestroyImmediate(u->gameObject());
    u = GameObject::Create("u")->AddComponent<ThreadedDataUpdater>();
    // A quarter per frame means one item every fourth frame: three frames are skipped, the fourth
    // applies one item, and the next follows on the eighth.
    u->SetLODsPerFrame(0.25f);
    EXPECT_EQ(u->m_SkipFramesLimit, 3);
    applied.clear();
    queue(3, {});
    std::vector<size_t> perFrame;
    for (int f = 0; f < 8; ++f) {
        Step();
        perFrame.push_back(applied.size());
    }
    EXPECT_EQ(perFrame, (std::vector<size_t>{0, 0, 0, 1, 1, 1, 1, 2}));
}

TEST_F(TerrainScene, FallingViewerBendsTheTerrain) {
    auto* g = Make(0, Rows({{0, 50}}));
    g->DrawMain = false;
    auto* bend = generator->gameObject()->AddComponent<PlayerFallingTerrainActions>();
    bend->m_TerrainGenerator = g;
    // Above 100 the map offset sinks with height, to -50 at 225 and -100 at 400, while the
    // background stays at 1. Below 100 the map rests at 0 and the background value drops, to 0.5
    // at 75 and 0 at 20. When inactive, the resting values 0 and 1 apply even at 400.
    struct Case {
        float y;
        bool active;
        float map, background;
    } cases[] = {{400, true, -100, 1}, {225, true, -50, 1}, {100, true, 0, 1},
                 {75, true, 0, 0.5f},  {20, true, 0, 0},    {400, false, 0, 1}};
    for (const auto& c : cases) {
        bend->SetActive(c.active);
        viewer->transform()->SetPosition(Vector3(0, c.y, 0));
        Step();
        EXPECT_NEAR(g->mapMaterial->GetFloat("heightOffset"), c.map, 1e-4f) << c.y;
        EXPECT_NEAR(g->backgroundMaterial->GetFloat("heightOffset"), c.background, 1e-4f) << c.y;
    }
}

TEST_P(TerrainChunks, ChunksAroundTheViewerInsideTheMap) {
    auto* g = Make(GetParam(), Rows({{0, 100}}), 0, Vector3(2048, 10, 2048));
    Step();  // start at (0, 0), then the first move
    EXPECT_TRUE(g->FindChunk(0, 0));
    EXPECT_TRUE(g->FindChunk(2, 2));
    EXPECT_FALSE(g->FindChunk(-1, 0)) << "no chunk outside the map";
    EXPECT_FALSE(g->FindChunk(3, 0));
    // A threshold of 100 over an edge of 50 is two chunks each way around chunk 40, so 38 and 42
    // exist while 37 and 43 do not.
    for (auto [x, y, exists] :
         {std::tuple{40, 40, true}, {38, 38, true}, {42, 42, true}, {43, 40, false}, {40, 37, false}})
        EXPECT_EQ(g->FindChunk(x, y) != nullptr, exists) << x << "," << y;
    TerrainChunk* centre = g->FindChunk(40, 40);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->meshObject->name, "TerrainChunk_40_40");
    EXPECT_EQ(centre->meshObject->transform()->parent(), g->transform());
    // 40 edges of 50 plus half an edge: the position is the chunk's centre.
    EXPECT_EQ(centre->meshObject->transform()->position(), Vector3(2025, 0, 2025));
    Settle();
    EXPECT_TRUE(centre->IsVisible());
    ASSERT_TRUE(centre->ShownMesh());
    EXPECT_EQ(centre->ShownMesh()->vertexCount(), 2601);

    MoveViewer(4090, 4090);
    Step();
    // The map has 82 chunks a side, so 81 is the last index even where the view reaches further.
    EXPECT_TRUE(g->FindChunk(81, 81));
    EXPECT_FALSE(g->FindChunk(82, 81));
}

TEST_P(TerrainChunks, LodRowByDistance) {
    // Edge 98: chunk (20, 20) covers 1960..2058.
    auto* g = Make(GetParam(), Rows({{0, 100}, {1, 200}, {2, 400}}), 2, Vector3(2000, 10, 2000));
    Settle();
    TerrainChunk* chunk = g->FindChunk(20, 20);
    ASSERT_TRUE(chunk);
    // Distance runs from the chunk's edge at x = 2058, since z = 2000 lies inside its span. A
    // threshold still belongs to its own row, so 100 gives row 0 and 100.5 gives row 1; past the
    // last threshold the chunk hides.
    struct Case {
        float dist;
        int row;  // -1: hidden
    } cases[] = {{0, 0}, {150, 1}, {400, 2}, {401, -1}, {100, 0}, {100.5f, 1}};
    for (const auto& c : cases) {
        MoveViewer(2058 + c.dist, 2000);
        // Called directly because some moves, such as 100 to 100.5, are shorter than the 25 units
        // that make the generator update its chunks.
        chunk->UpdateTerrainChunk();
        Settle();
        EXPECT_EQ(chunk->IsVisible(), c.row >= 0) << c.dist;
        if (c.row < 0) continue;
        EXPECT_EQ(chunk->previousLODIndex, c.row) << c.dist;
        EXPECT_EQ(chunk->ShownMesh(), chunk->lodMeshes[static_cast<size_t>(c.row)]->Mesh) << c.dist;
        EXPECT_EQ(chunk->meshObject->GetComponent<MeshCollider>()->sharedMesh, chunk->ShownMesh());
    }
    EXPECT_LT(chunk->lodMeshes[2]->Mesh->vertexCount(), chunk->lodMeshes[0]->Mesh->vertexCount());
}

TEST_P(TerrainChunks, HiddenChunkDropsItsFinerLods) {
    auto* g = Make(GetParam(), Rows({{0, 60}, {2, 300}}), 2, Vector3(2000, 10, 2000));
    g->m_ClearInvisibleLOD = true;
    Settle();
    TerrainChunk* chunk = g->FindChunk(20, 20);
    ASSERT_TRUE(chunk);
    auto place = [&](float dist) {
        MoveViewer(2058 + dist, 2000);
        chunk->UpdateTerrainChunk();
        Settle();
    };
    place(100);  // coarse first, then fine
    place(0);
    ASSERT_EQ(chunk->previousLODIndex, 0);
    auto fine = chunk->lodMeshes[0]->Mesh;
    place(1000);
    EXPECT_FALSE(chunk->IsVisible());
    EXPECT_FALSE(chunk->lodMeshes[0]->HasMesh);
    // The request mark has to go together with the mesh, or coming back would not ask for the mesh
    // again.
    EXPECT_FALSE(chunk->lodMeshes[0]->HasRequestedMesh);
    EXPECT_TRUE(chunk->lodMeshes[1]->HasMesh) << "the coarsest LOD stays";
    place(100);
    EXPECT_TRUE(chunk->IsVisible());
    EXPECT_EQ(chunk->ShownMesh(), chunk->lodMeshes[1]->Mesh);
    place(0);
    EXPECT_TRUE(chunk->lodMeshes[0]->HasMesh) << "requested again";
    EXPECT_NE(chunk->lodMeshes[0]->Mesh, fine);
    EXPECT_EQ(chunk->ShownMesh(), chunk->lodMeshes[0]->Mesh);
}

TEST_P(TerrainChunks, DeliversHalfTheWaitingResultsPerFrame) {
    auto* r = GameObject::Create("r")->AddComponent<ThreadedDataRequester>();
    r->workerCount = GetParam();
    requester = r;
    std::vector<int> delivered;
    for (int i = 0; i < 9; ++i)
        ThreadedDataRequester::RequestData(
            [i] { return std::any(i); },
            [&](const std::any& v) { delivered.push_back(std::any_cast<int>(v)); });
    std::vector<size_t> perFrame;
    for (int f = 0; f < 5; ++f) {
        Frame();
        perFrame.push_back(delivered.size());
    }
    // Half of what waits is delivered, rounded up: 9 gives 5, the 4 left give 2, then 1 and 1.
    // Rounding down would leave the last result waiting for ever.
    EXPECT_EQ(perFrame, (std::vector<size_t>{5, 7, 8, 9, 9}));
    // Workers may finish in any order, so the exact order is checked only without them.
    if (GetParam() == 0) {
        EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    }
    ThreadedDataRequester::RequestData([] { return std::any(1); },
                                       [&](const std::any&) { delivered.push_back(-1); });
    Frame();
    EXPECT_EQ(delivered.size(), 10u) << "one waiting result is delivered at once";
}

INSTANTIATE_TEST_SUITE_P(Requesters, TerrainChunks, testing::Values(0, 4),
                         [](const testing::TestParamInfo<int>& p) {
                             return p.param == 0 ? std::string("Synchronous") : std::string("Pool");
                         });

TEST_F(TerrainScene, PoolGivesTheSameTerrainAsTheSynchronousRequester) {
    using State = std::map<std::pair<int, int>, std::tuple<bool, int, int>>;
    auto run = [&](int workers) {
        StartEngine();
        auto* g =
            Make(workers, {{0, 100, false, false, false}, {2, 250, true, true, true}}, 0, Vector3(0, 10, 0));
        g->m_UseTerrainTexture = false;  // height maps from the workers too
        g->DrawBackground = true;
        Settle();
        MoveViewer(2048, 2048);
        Settle();
        State s;
        for (auto& [coord, chunk] : g->terrainChunkDictionary) {
            auto mesh = chunk->ShownMesh();
            // Vertex counts stand in for the meshes, because each run has its own mesh objects. -1
            // marks a chunk that shows none.
            s[coord] = {chunk->IsVisible(), chunk->previousLODIndex, mesh ? mesh->vertexCount() : -1};
        }
        auto bg = g->m_BackgroundChunk->meshObject->GetComponent<MeshFilter>()->sharedMesh;
        EXPECT_TRUE(bg && bg->vertexCount() == 106 * 106) << "background with " << workers << " workers";
        EXPECT_EQ(g->m_BackgroundChunk->meshObject->transform()->position(), Vector3(2048, 0, 2048));
        return std::make_pair(s, g->visibleTerrainChunks.size());
    };
    auto sync = run(0);
    auto pool = run(4);
    EXPECT_EQ(sync.first, pool.first);
    EXPECT_EQ(sync.second, pool.second);
    // Round 2048 - 25 over 50: chunk 40, and 5 chunks either way (250 / 50).
    auto it = sync.first.find({40, 40});
    ASSERT_NE(it, sync.first.end());
    EXPECT_EQ(it->second, std::make_tuple(true, 0, 2601));
    // This chunk begins at x = 2250, 202 units from the viewer: past 100 and within 250, hence row
    // 1. The quad's two triangles share no vertices, which makes 6.
    auto far = sync.first.find({45, 40});
    ASSERT_NE(far, sync.first.end());
    EXPECT_EQ(far->second, std::make_tuple(true, 1, 6)) << "a flat coarse chunk is one flat-shaded quad";
}

TEST_F(TerrainScene, PoolIsBoundedAndJoinedBeforeTeardown) {
    std::atomic<int> running{0}, most{0}, finished{0};
    std::atomic<bool> delivered{false};
    auto work = [&] {
        int now = ++running;
        int seen = most.load();
        // Raises most to now when now is larger. A failed exchange loads the current value into
        // seen, so the loop ends once another thread has stored as much or more.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // The pause makes jobs overlap and keeps work in flight at teardown: 200 jobs of 2 ms on 4
        // workers take at least 100 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --running;
        ++finished;
        return std::any(0);
    };
    for (int round = 0; round < 2; ++round) {
        StartEngine();
        auto* r = GameObject::Create("r")->AddComponent<ThreadedDataRequester>();
        r->workerCount = 4;
        for (int i = 0; i < 200; ++i)
            ThreadedDataRequester::RequestData(work, [&](const std::any&) { delivered = true; });
        EXPECT_LE(r->RunningThreads(), 4);
        if (round == 0)
            Object::DestroyImmediate(r->gameObject());  // component destroyed with work in flight
        else
            StopEngine();  // engine shut down with work in flight
        // The count is read right after teardown and again 20 ms later, which is ten job lengths.
        // A worker that outlived the teardown would raise it, and would also be writing to locals
        // of this test.
        int after = finished.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(finished.load(), after) << "no worker runs after teardown";
        EXPECT_LT(after, 200) << "requests not started are dropped";
        EXPECT_FALSE(delivered.load());
        EXPECT_EQ(ThreadedDataRequester::Instance, nullptr);
        finished = 0;
    }
    EXPECT_LE(most.load(), 4);
    // The second round shut the engine down, so a new one is started, this time without a
    // requester component.
    StartEngine();
    ThreadedDataRequester::RequestData(work, [](const std::any&) {});
    EXPECT_TRUE(Logged("no requester in the scene"));
}
