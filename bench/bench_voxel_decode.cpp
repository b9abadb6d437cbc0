// Chunk decoding: packed 16-block cubes inflated and stored into the world, next to a bare inflate
// of the same payloads as the baseline, with the inflater the client uses (libdeflate, one
// decompressor for every payload, into one buffer, nothing stored).
//
// Two paths: "file", the records of a map file read through the file reader (in the file layout,
// type and colour interleaved per cell, y fastest), and "stream", the payloads of the map stream
// messages (in the network layout, a plane of types then a plane of colours, z fastest, with
// player-clip blocks left out). Two maps each: the built-in "hills" map and a generated large map
// (the 256 x 64 x 256 block hills of the mesher benchmark, colours spread over the palette).
// Every pass decodes into a new, empty world in the normal engine mode (8-block chunks with
// glass); making the world is not timed.
//
// At the end: one line per map and path with the decode time per cube of both and their ratio,
// then "decode/inflate ratio: R", the largest of those ratios.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchLoopback.h"
#include "bench/BenchMaps.h"
#include "bench/BenchSummary.h"
#include "core/EngineSettings.h"
#include "engine/net/Gzip.h"
#include "engine/resources/Resources.h"
#include "net/NET.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace {

constexpr int kCube = VoxelMap::SERVER_CHUNK_SIZE;
constexpr int kPlane = kCube * kCube * kCube;

struct Payload {
    int cx = 0, cy = 0, cz = 0;
    std::vector<uint8_t> bytes;
};

struct MapCase {
    std::string name;
    int sx = 0, sy = 0, sz = 0;  // in 16-block units
    std::vector<uint8_t> file;   // the whole map file
    std::vector<Payload> fileCubes;
    std::vector<Payload> streamCubes;
};

void NewWorld(int sx, int sy, int sz) {
    VoxelMap::Clear();
    VoxelMap::Create(sx, sy, sz, "", engine::Vector3Int(0, 0, 0));
    VoxelMap::CreateGlass();
}

// The cubes of the current world in both layouts; colour indices from colourOf(x, y, z, type).
template <typename ColourOf>
void PackWorld(MapCase& m, ColourOf colourOf) {
    for (int cx = 0; cx < m.sx; ++cx)
        for (int cy = 0; cy < m.sy; ++cy)
            for (int cz = 0; cz < m.sz; ++cz) {
                std::vector<uint8_t> file(2 * kPlane), net(2 * kPlane);
                bool any = false;
                for (int x = 0; x < kCube; ++x)
                    for (int y = 0; y < kCube; ++y)
                        for (int z = 0; z < kCube; ++z) {
                            const int bx = cx * kCube + x, by = cy * kCube + y, bz = cz * kCube + z;
                            const int t = std::max(0, VoxelMap::GetBlock(bx, by, bz));
                            const uint8_t c = t ? colourOf(bx, by, bz, t) : 0;
                            any |= t != 0;
                            const size_t fo = 2 * static_cast<size_t>((x * kCube + z) * kCube + y);
                            file[fo] = static_cast<uint8_t>(t);
                            file[fo + 1] = c;
                            const size_t no = static_cast<size_t>((x * kCube + y) * kCube + z);
                            net[no] = static_cast<uint8_t>(t);
                            net[no + kPlane] = c;
                        }
                if (!any) continue;
                m.fileCubes.push_back({cx, cy, cz, engine::Gzip::Compress(file)});
                m.streamCubes.push_back({cx, cy, cz, engine::Gzip::Compress(net)});
            }
}

// A map file of the file-layout cubes, as the map writer lays it out.
void WriteFile(MapCase& m) {
    std::vector<CZChunk> list;
    int total = 0;
    for (const Payload& p : m.fileCubes) {
        list.push_back(CZChunk{p.cx, p.cy, p.cz, p.bytes});
        total += static_cast<int>(p.bytes.size());
    }
    std::vector<uint8_t> header(256);
    const int headerlen =
        VoxelMap::BuildHeader(header, 0, Vector3(0, 0, 0), static_cast<int>(list.size()), m.sx, m.sy, m.sz);
    m.file = VoxelMap::CopyData(total, static_cast<int>(list.size()), header, headerlen, list, {});
}

std::vector<MapCase>& Maps() {
    static std::vector<MapCase> maps = [] {
        EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
        std::vector<MapCase> out;

        // The built-in map as it ships: its own records for the file path, its world repacked in the
        // network layout for the stream.
        MapCase builtin;
        builtin.name = "builtin";
        auto bytes = Resources::LoadBytes("Maps/hills");
        if (bytes) {
            builtin.file = *bytes;
            NET::BEGIN_READ(builtin.file, static_cast<int>(builtin.file.size()), 0);
            VoxelMap::FileHeader h;
            if (VoxelMap::ReadFileHeader(static_cast<int>(builtin.file.size()), h)) {
                builtin.sx = h.sx;
                builtin.sy = h.sy;
                builtin.sz = h.sz;
                NewWorld(h.sx, h.sy, h.sz);
                VoxelMap::ReadFileChunks(static_cast<int>(builtin.file.size()), h.chunkcount, 0, 0, 0);
                PackWorld(builtin, [](int, int, int, int) -> uint8_t {
                    return static_cast<uint8_t>(VoxelPalette::GetColor(VoxelMap::GetLastColor()));
                });
                out.push_back(std::move(builtin));
            }
        }

        MapCase large;
        large.name = "large";
        large.sx = 16;
        large.sy = 4;
        large.sz = 16;
        NewWorld(large.sx, large.sy, large.sz);
        benchmaps::GenerateHills();
        PackWorld(large, [](int x, int y, int z, int t) {
            return static_cast<uint8_t>((benchmaps::Hash(x / 5, y / 3, z / 4) % 24 + 7 * t) %
                                        VoxelPalette::kColorCount);
        });
        WriteFile(large);
        out.push_back(std::move(large));
        VoxelMap::Clear();
        return out;
    }();
    return maps;
}

using Clock = std::chrono::steady_clock;

// --- the decoders under test

// What the map loader does with a file's chunk records.
void DecodeFile(const MapCase& m) {
    NET::BEGIN_READ(m.file, static_cast<int>(m.file.size()), 0);
    VoxelMap::FileHeader h;
    if (!VoxelMap::ReadFileHeader(static_cast<int>(m.file.size()), h)) return;
    VoxelMap::ReadFileChunks(static_cast<int>(m.file.size()), h.chunkcount, 0, 0, 0);
}

// What the client does with each map stream message.
void DecodeStream(const MapCase& m) {
    for (const Payload& p : m.streamCubes) {
        VoxelMap::skipplayerclip = true;
        VoxelMap::UncompressAndSetBlock(p.bytes, p.cx * kCube, p.cy * kCube, p.cz * kCube, true);
        VoxelMap::skipplayerclip = false;
    }
}

void BM_Decode(benchmark::State& state, size_t map, bool stream) {
    const MapCase& m = Maps()[map];
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
    for (auto _ : state) {
        NewWorld(m.sx, m.sy, m.sz);
        const auto t0 = Clock::now();
        if (stream)
            DecodeStream(m);
        else
            DecodeFile(m);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    VoxelMap::Clear();
    state.counters["cubes"] = static_cast<double>((stream ? m.streamCubes : m.fileCubes).size());
}

// --- the baseline

void BM_Inflate(benchmark::State& state, size_t map, bool stream) {
    const MapCase& m = Maps()[map];
    const std::vector<Payload>& cubes = stream ? m.streamCubes : m.fileCubes;
    std::vector<uint8_t> out(2 * kPlane);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Payload& p : cubes) {
            size_t got = 0;
            benchmark::DoNotOptimize(
                libdeflate_gzip_decompress(d, p.bytes.data(), p.bytes.size(), out.data(), out.size(), &got));
            benchmark::DoNotOptimize(out.data());
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    libdeflate_free_decompressor(d);
    state.counters["cubes"] = static_cast<double>(cubes.size());
}

}  // namespace

int main(int argc, char** argv) {
    const char* paths[] = {"file", "stream"};
    for (size_t i = 0; i < Maps().size(); ++i)
        for (int s = 0; s < 2; ++s) {
            const std::string suffix = std::string(paths[s]) + "/" + Maps()[i].name;
            benchmark::RegisterBenchmark(("decode/" + suffix).c_str(), BM_Decode, i, s == 1)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("inflate/" + suffix).c_str(), BM_Inflate, i, s == 1)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    benchsummary::Reporter reporter;
    if (!benchsummary::Run(argc, argv, reporter)) return 1;

    std::printf("\n%-8s %-7s %6s | %14s %14s | %6s\n", "map", "path", "cubes", "decode us/cube",
                "inflate us/cube", "ratio");
    double worst = 0;
    bool any = false;
    for (const MapCase& m : Maps())
        for (const char* path : paths) {
            const std::string suffix = std::string(path) + "/" + m.name;
            const auto* d = reporter.Find("decode/" + suffix);
            const auto* b = reporter.Find("inflate/" + suffix);
            if (!d || !b || b->seconds <= 0) continue;
            const double cubes = d->counters.count("cubes") ? d->counters.at("cubes") : 0;
            if (cubes <= 0) continue;
            const double ratio = d->seconds / b->seconds;
            std::printf("%-8s %-7s %6.0f | %14.2f %14.2f | %6.2f\n", m.name.c_str(), path, cubes,
                        d->seconds * 1e6 / cubes, b->seconds * 1e6 / cubes, ratio);
            worst = std::max(worst, ratio);
            any = true;
        }
    if (any)
        std::printf("decode/inflate ratio: %.2f\n", worst);
    else
        std::printf("decode/inflate ratio: n/a\n");
    return 0;
}
