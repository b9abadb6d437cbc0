// Unloading a voxel world: its chunk objects (see BenchChunks.h), all children of the world's one
// container, each destroyed on its own as the world releases them and gone at the end of the
// frame; next to destroying the same objects with no parent, as roots, the same way. Time per
// unload; the summary gives the ratio for 4,000 chunks and the time per chunk at 1,000 and 4,000,
// which stay alike when unloading is linear in the objects.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/GameSetup.h"
#include "bench/BenchChunks.h"
#include "bench/BenchLoopback.h"
#include "bench/BenchSummary.h"
#include "engine/io/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

std::unique_ptr<Engine> MakeEngine() {
    EngineOptions options;
    options.headless = true;
    options.noRender = true;
    options.manualClock = true;
    auto eng = std::make_unique<Engine>(options);
    Debug::SetMirrorToStderr(false);
    return eng;
}

void Unload(benchmark::State& state, bool underContainer) {
    auto eng = MakeEngine();
    const int count = static_cast<int>(state.range(0));
    GameObject* container = nullptr;
    if (underContainer) {
        container = GameObject::Create("Map");
        Object::DontDestroyOnLoad(container);
    }
    size_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> chunks =
            benchchunks::Field(count, container ? container->transform() : nullptr);
        eng->Frame();  // started and in the physics, as a loaded world's chunks are
        Physics::SyncTransforms();
        std::vector<Ref<GameObject>> refs(chunks.begin(), chunks.end());
        state.ResumeTiming();
        for (GameObject* go : chunks) Object::Destroy(go);
        eng->Frame();
        state.PauseTiming();
        for (auto& r : refs) left += r ? 1 : 0;
        state.ResumeTiming();
    }
    if (left) state.SkipWithError("chunk objects outlived the unload");
    state.counters["chunks"] = count;
    World::Get().Clear();
    Physics::Reset();
    eng.reset();
}

void BM_UnloadChunksUnderContainer(benchmark::State& state) {
    Unload(state, true);
}
void BM_UnloadChunksAsRoots(benchmark::State& state) {
    Unload(state, false);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterGame();
    for (int count : {1000, 4000}) {
        const std::string n = std::to_string(count);
        benchmark::RegisterBenchmark(("unload-under-container/" + n).c_str(), BM_UnloadChunksUnderContainer)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10)
            ->Repetitions(3);
        benchmark::RegisterBenchmark(("unload-as-roots/" + n).c_str(), BM_UnloadChunksAsRoots)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10)
            ->Repetitions(3);
    }
    benchsummary::Reporter reporter;
    if (!benchsummary::Run(argc, argv, reporter)) return 1;

    std::printf("\n%6s | %22s %14s\n", "chunks", "under container us/ch", "as roots us/ch");
    for (int count : {1000, 4000}) {
        const std::string n = std::to_string(count);
        const auto* a = reporter.Find("unload-under-container/" + n);
        const auto* b = reporter.Find("unload-as-roots/" + n);
        if (!a || !b) continue;
        std::printf("%6d | %22.2f %14.2f\n", count, a->seconds * 1e6 / count, b->seconds * 1e6 / count);
    }
    const auto* a = reporter.Find("unload-under-container/4000");
    const auto* b = reporter.Find("unload-as-roots/4000");
    if (a && b && b->seconds > 0)
        std::printf("unload 4000 chunks: %.2f\n", a->seconds / b->seconds);
    else
        std::printf("unload 4000 chunks: n/a\n");
    return 0;
}
