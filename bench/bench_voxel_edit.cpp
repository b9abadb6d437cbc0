// Collecting the chunks of a large destruction: every block of a 255 x 128 x 255 box through the
// batch list, beside the plainest way to do the same work (a flag per chunk and a vector, inline).
// Loading a large, mostly empty map file (the largest world a map file can describe at 8-block
// chunks, with one cube of blocks), beside making that world and decoding its one cube.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/BenchLoopback.h"
#include "core/EngineSettings.h"
#include "engine/net/Gzip.h"
#include "world/VoxelMap.h"
#include "world/VoxelMapLight.h"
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

// A map file of 255 x 8 x 255 units holding one cube of stone at unit (3, 0, 5).
std::vector<uint8_t> LargeMostlyEmptyMap(std::vector<uint8_t>& cube) {
    std::vector<uint8_t> raw(16 * 16 * 16 * 2, 0);
    for (size_t i = 0; i < raw.size(); i += 2) raw[i] = 1;
    cube = engine::Gzip::Compress(raw);
    std::vector<uint8_t> header(256);
    const int headerlen = VoxelMap::BuildHeader(header, 0, Vector3(0, 0, 0), 1, 255, 8, 255);
    std::vector<CZChunk> list;
    list.push_back(CZChunk{3, 0, 5, cube});
    return VoxelMap::CopyData(static_cast<int>(cube.size()), 1, header, headerlen, list, {});
}

void BM_LoadLargeMostlyEmptyMap(benchmark::State& state) {
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
    std::vector<uint8_t> cube;
    const std::vector<uint8_t> file = LargeMostlyEmptyMap(cube);
    for (auto _ : state) {
        VoxelMap::LoadBin("not-built-in", "Map", engine::Vector3Int(0, 0, 0), &file,
                          static_cast<int>(file.size()));
        benchmark::DoNotOptimize(VoxelMap::chunks.get());
    }
    state.counters["blocks_x"] = VoxelMap::BLOCK_SIZE_X;
    VoxelMap::Clear();
}
// Ten loads each side (a load drops the world before it), so that one burst of page faults does not
// decide the ratio.
BENCHMARK(BM_LoadLargeMostlyEmptyMap)->Unit(benchmark::kMillisecond)->Iterations(10);

// The column heights of that world alone, beside zeroing a height grid of the same size.
void BM_HeightsOfLargeMostlyEmptyWorld(benchmark::State& state) {
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
    std::vector<uint8_t> cube;
    LargeMostlyEmptyMap(cube);
    VoxelMap::Clear();
    VoxelMap::Create(255, 8, 255, "Map", engine::Vector3Int(0, 0, 0));
    VoxelMap::zs = cube;
    VoxelMap::UncompressAndSetBlock(48, 0, 80, false);
    for (auto _ : state) {
        VoxelMapLight::GenerateLight();
        benchmark::DoNotOptimize(VoxelMapLight::data.data());
    }
    state.counters["height_at_cube"] = VoxelMapLight::GetData(50, 82);
    VoxelMapLight::ClearData();
    VoxelMap::Clear();
}
BENCHMARK(BM_HeightsOfLargeMostlyEmptyWorld)->Unit(benchmark::kMillisecond);

void BM_HeightsOfLargeMostlyEmptyWorldBaseline(benchmark::State& state) {
    std::vector<int> grid;
    for (auto _ : state) {
        grid.assign(size_t{4080} * 4080, 0);
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(BM_HeightsOfLargeMostlyEmptyWorldBaseline)->Unit(benchmark::kMillisecond);

// Baseline: the same world made and its one cube decoded, with no whole-world pass after it.
void BM_LoadLargeMostlyEmptyMapBaseline(benchmark::State& state) {
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
    std::vector<uint8_t> cube;
    LargeMostlyEmptyMap(cube);
    for (auto _ : state) {
        VoxelMap::Clear();
        VoxelMap::Create(255, 8, 255, "Map", engine::Vector3Int(0, 0, 0));
        VoxelMap::zs = cube;
        VoxelMap::UncompressAndSetBlock(48, 0, 80, false);
        benchmark::DoNotOptimize(VoxelMap::chunks.get());
    }
    VoxelMap::Clear();
}
BENCHMARK(BM_LoadLargeMostlyEmptyMapBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
