// The voxel world store: filling a whole world block by block (what the chunk decoder does for a
// streamed map), and the heap that a filled world and an empty large grid hold.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/BenchLoopback.h"
#include "core/EngineSettings.h"
#include "world/VoxelMap.h"

namespace {

size_t HeapInUse() {
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

EngineMode ModeOf(int64_t arg) {
    return static_cast<EngineMode>(arg);
}

// A world of 16 x 4 x 16 units (256 x 64 x 256 blocks), every cell set to a block.
void BM_FillWorld(benchmark::State& state) {
    EngineSettings::ApplyEngineMode(ModeOf(state.range(0)));
    const Color c{0.5f, 0.25f, 0.75f, 1.0f};
    size_t heap = 0;
    for (auto _ : state) {
        VoxelMap::Clear();
        size_t before = HeapInUse();
        VoxelMap::Create(16, 4, 16, "Map", engine::Vector3Int(0, 0, 0));
        for (int x = 0; x < VoxelMap::BLOCK_SIZE_X; ++x)
            for (int y = 0; y < VoxelMap::BLOCK_SIZE_Y; ++y)
                for (int z = 0; z < VoxelMap::BLOCK_SIZE_Z; ++z) VoxelMap::SetBlock(x, y, z, c, 1);
        heap = HeapInUse() - before;
    }
    state.counters["heap_MB"] = static_cast<double>(heap) / 1e6;
    state.counters["chunks"] = VoxelMap::MAP_SIZE_X * VoxelMap::MAP_SIZE_Y * VoxelMap::MAP_SIZE_Z;
    state.SetItemsProcessed(state.iterations() * 256 * 64 * 256);
    VoxelMap::Clear();
}
BENCHMARK(BM_FillWorld)
    ->Arg(static_cast<int>(EngineMode::ClassicWithOptimizationAndGlass))
    ->Arg(static_cast<int>(EngineMode::Battleroyale))
    ->Unit(benchmark::kMillisecond);

// The largest grid Create accepts from a map-info message at 8-block chunks: 255 x 8 x 255 units.
void BM_CreateLargeEmptyWorld(benchmark::State& state) {
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
    size_t heap = 0;
    for (auto _ : state) {
        VoxelMap::Clear();
        size_t before = HeapInUse();
        VoxelMap::Create(255, static_cast<int>(state.range(0)), 255, "Map", engine::Vector3Int(0, 0, 0));
        heap = HeapInUse() - before;
    }
    state.counters["heap_MB"] = static_cast<double>(heap) / 1e6;
    state.counters["cells"] =
        VoxelMap::chunks ? VoxelMap::MAP_SIZE_X * VoxelMap::MAP_SIZE_Y * VoxelMap::MAP_SIZE_Z : 0;
    VoxelMap::Clear();
}
BENCHMARK(BM_CreateLargeEmptyWorld)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
