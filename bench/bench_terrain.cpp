// Background terrain: the mesh data of one LOD-0 chunk (53 vertices a line, smooth normals over
// the border ring), built on a worker thread next to the same work on the calling thread as the
// baseline; and the frames until a full view is delivered after the viewer teleports to the map's
// centre (17 x 17 chunks in view, LOD rows at 100 / 200 / 400), with the workers keeping up
// (waited for before each frame) and with free-running frames.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchLoopback.h"
#include "core/Main.h"
#include "engine/io/Debug.h"
#include "engine/render/Material.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "world/HeightMapGenerator.h"
#include "world/MeshGenerator.h"
#include "world/TerrainGenerator.h"
#include "world/ThreadedDataRequester.h"
#include "world/ThreadedDataUpdater.h"

namespace {

using namespace TerrainBuildSystem;

ByteGrid Hills(int n) {
    ByteGrid g(n, n);
    for (int x = 0; x < n; ++x)
        for (int z = 0; z < n; ++z)
            g.Set(x, z, static_cast<uint8_t>(60 + 50 * std::sin(x * 0.15f) * std::cos(z * 0.12f)));
    return g;
}

std::shared_ptr<MeshDataT> Lod0(const ByteGrid& h, const TextureData& t) {
    return MeshGenerator::GenerateTerrainMesh(h, nullptr, 0, 53, false, false, false, t, Vector2(40, 40), 50,
                                              52.8f, false);
}

TextureData Layers() {
    TextureData t;
    t.layers = {{Color(0.3f, 0.6f, 0.2f, 1)}, {Color(0.5f, 0.4f, 0.3f, 1)}};
    t.layers[1].startHeight = 0.5f;
    t.Init(0, 120);
    return t;
}

void BM_Lod0ChunkMeshData_CallingThread(benchmark::State& state) {
    ByteGrid h = Hills(53);
    TextureData t = Layers();
    for (auto _ : state) benchmark::DoNotOptimize(Lod0(h, t));
}
BENCHMARK(BM_Lod0ChunkMeshData_CallingThread)->Unit(benchmark::kMicrosecond);

// One request through the terrain's worker pool: handed to a worker, built there, queued for the
// main thread, waited for.
void BM_Lod0ChunkMeshData_Worker(benchmark::State& state) {
    engine::EngineOptions options;
    options.headless = true;
    options.noRender = true;
    options.manualClock = true;
    auto eng = std::make_unique<engine::Engine>(options);
    engine::Debug::SetMirrorToStderr(false);
    auto* requester = GameObject::Create("r")->AddComponent<ThreadedDataRequester>();
    requester->workerCount = 4;
    ByteGrid h = Hills(53);
    TextureData t = Layers();
    int delivered = 0;
    for (auto _ : state) {
        ThreadedDataRequester::RequestData([&] { return std::any(Lod0(h, t)); },
                                           [&](const std::any&) { ++delivered; });
        requester->WaitIdle();
        requester->Update();
    }
    benchmark::DoNotOptimize(delivered);
    eng.reset();
}
BENCHMARK(BM_Lod0ChunkMeshData_Worker)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Every chunk in view shows the LOD row its distance asks for.
bool Settled(const TerrainGenerator& g) {
    Vector2 viewer = ViewerPositionXZ();
    for (const auto& [coord, chunk] : g.terrainChunkDictionary) {
        float d = chunk->DistanceTo(viewer);
        if (d > chunk->maxViewDst) continue;
        int want = static_cast<int>(chunk->detailLevels.size()) - 1;
        for (int i = 0; i < want; ++i)
            if (d <= chunk->detailLevels[static_cast<size_t>(i)].visibleDstThreshold) {
                want = i;
                break;
            }
        if (!chunk->IsVisible() || chunk->previousLODIndex != want) return false;
    }
    return true;
}

void BM_FramesToFullViewAfterTeleport(benchmark::State& state) {
    const bool waitForWorkers = state.range(0) != 0;
    double frames = 0, chunks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineOptions options;
        options.headless = true;
        options.noRender = true;
        options.manualClock = true;
        auto eng = std::make_unique<engine::Engine>(options);
        engine::Debug::SetMirrorToStderr(false);
        GameObject* go = GameObject::Create("Terrain");
        auto* requester = go->AddComponent<ThreadedDataRequester>();
        auto* updater = go->AddComponent<ThreadedDataUpdater>();
        auto* g = go->AddComponent<TerrainGenerator>();
        g->detailLevels = {
            {0, 100, false, false, false}, {1, 200, false, false, false}, {2, 400, false, false, false}};
        g->mapMaterial = engine::Material::Create("Unlit/VertexColor");
        GameObject* viewer = GameObject::Create("Viewer");
        Main::Viewer = viewer->transform();
        auto frame = [&] {
            if (waitForWorkers) requester->WaitIdle();
            engine::Time::AdvanceManualClock(1.0 / 60.0);
            eng->Frame();
        };
        frame();  // set up at (0, 0)
        for (int i = 0;
             i < 2000 && (requester->WaitIdle(), requester->QueuedCount() + updater->PendingCount() > 0); ++i)
            frame();
        state.ResumeTiming();

        viewer->transform()->SetPosition(Vector3(2048, 10, 2048));
        int n = 0;
        do {
            frame();
            ++n;
        } while (n < 5000 && !Settled(*g));
        frames += n;
        chunks = static_cast<double>(g->visibleTerrainChunks.size());

        state.PauseTiming();
        Main::Viewer = nullptr;
        eng.reset();
        HeightMapGenerator::Reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["chunks"] = chunks;
}

BENCHMARK(BM_FramesToFullViewAfterTeleport)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("waitForWorkers")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
