// Collecting the chunks of a large destruction: every block of a 255 x 128 x 255 box through the
// batch list, beside the plainest way to do the same work (a flag per chunk and a vector, inline).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/EngineSettings.h"
#include "world/VoxelMap.h"
#include "world/VoxelMultList.h"

namespace {

constexpr int kBoxX = 255, kBoxY = 128, kBoxZ = 255;

void MakeWorld() {
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
    VoxelMap::Clear();
    VoxelMap::Create(16, 8, 16, "Map", engine::Vector3Int(0, 0, 0));
}

void BM_BatchListLargeBox(benchmark::State& state) {
    MakeWorld();
    for (auto _ : state) {
        VoxelMultList::Begin();
        for (int x = 0; x < kBoxX; ++x)
            for (int z = 0; z < kBoxZ; ++z)
                for (int y = 0; y < kBoxY; ++y) VoxelMultList::Add(x, y, z);
        benchmark::DoNotOptimize(VoxelMultList::rlist.data());
    }
    state.SetItemsProcessed(state.iterations() * kBoxX * kBoxY * kBoxZ);
    VoxelMap::Clear();
}
BENCHMARK(BM_BatchListLargeBox)->Unit(benchmark::kMillisecond);

// Baseline: the same chunks and neighbours, marked in a local flag array.
void BM_BatchListLargeBoxBaseline(benchmark::State& state) {
    MakeWorld();
    const int sx = VoxelMap::CHUNK_SIZE_X, sy = VoxelMap::CHUNK_SIZE_Y, sz = VoxelMap::CHUNK_SIZE_Z;
    const int mx = VoxelMap::MAP_SIZE_X, my = VoxelMap::MAP_SIZE_Y, mz = VoxelMap::MAP_SIZE_Z;
    std::vector<uint8_t> flag(static_cast<size_t>(mx * my * mz));
    std::vector<ChunkMultRender> list;
    auto add = [&](int cx, int cy, int cz) {
        if (cx < 0 || cy < 0 || cz < 0 || cx >= mx || cy >= my || cz >= mz) return;
        uint8_t& f = flag[static_cast<size_t>((cx * my + cy) * mz + cz)];
        if (f) return;
        f = 1;
        list.push_back({cx, cy, cz});
    };
    for (auto _ : state) {
        std::fill(flag.begin(), flag.end(), 0);
        list.clear();
        for (int x = 0; x < kBoxX; ++x)
            for (int z = 0; z < kBoxZ; ++z)
                for (int y = 0; y < kBoxY; ++y) {
                    const int cx = x / sx, cy = y / sy, cz = z / sz;
                    add(cx, cy, cz);
                    const int lx = x % sx, ly = y % sy, lz = z % sz;
                    if (lx == 0) add(cx - 1, cy, cz);
                    if (ly == 0) add(cx, cy - 1, cz);
                    if (lz == 0) add(cx, cy, cz - 1);
                    if (lx == sx - 1) add(cx + 1, cy, cz);
                    if (ly == sy - 1) add(cx, cy + 1, cz);
                    if (lz == sz - 1) add(cx, cy, cz + 1);
                }
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * kBoxX * kBoxY * kBoxZ);
    VoxelMap::Clear();
}
BENCHMARK(BM_BatchListLargeBoxBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
