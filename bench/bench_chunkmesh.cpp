// The chunk mesher over every chunk of whole maps, next to a bare exposed-face pass over the same
// chunks as the baseline: the same emitter and builder, one unit face per visible side, no corner
// occlusion and no merging. Both take the finished mesh (ToMesh) of every chunk.
//
// Maps (generated; the game ships no map files yet): "hills", 256 x 64 x 256 blocks of rolling
// terrain (grass, earth, stone) with caves under it and glass greenhouses on it; "town", the same
// size of flat ground with walled buildings, floors, roofs and glass windows. Both in 8-block chunks
// with glass (the normal engine mode); "hills" once more in 16-block chunks (battle-royale mode,
// where glass is plain block) as a side figure.
//
// Reported per map: microseconds per chunk and quads per second of each pass; at the end the ratio
// of the mesher's time to the bare pass's, per map and over both maps, the last line reading
// "mesher/bare ratio: R". With --benchmark_repetitions the fastest repetition of each counts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchLoopback.h"
#include "core/EngineSettings.h"
#include "match/Controll.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

namespace {

// --- map generation

uint32_t Hash(int x, int y, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

Color Shade(float r, float g, float b, int variant) {
    float k = 1.0f - 0.06f * static_cast<float>(variant);
    return {r * k, g * k, b * k, 1.0f};
}

void Set(int x, int y, int z, const Color& c, int type) {
    VoxelMap::SetBlock(x, y, z, c, type);
}

void GenerateHills() {
    constexpr int N = 256, H = 64;
    for (int x = 0; x < N; ++x)
        for (int z = 0; z < N; ++z) {
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            int top = static_cast<int>(24.0f + 11.0f * std::sin(fx * 0.045f) * std::cos(fz * 0.038f) +
                                       6.0f * std::sin((fx + fz) * 0.09f) +
                                       3.0f * std::cos(fx * 0.21f - fz * 0.13f));
            top = std::max(2, std::min(H - 8, top));
            // Patches of a few grass shades, so faces merge in places and not everywhere.
            const int patch = static_cast<int>(Hash(x / 9, 0, z / 7) % 3);
            for (int y = 0; y <= top; ++y) {
                if (y == top)
                    Set(x, y, z, Shade(0.35f, 0.7f, 0.25f, patch), 1);
                else if (y > top - 4)
                    Set(x, y, z, Shade(0.55f, 0.4f, 0.25f, 0), 2);
                else
                    Set(x, y, z, Shade(0.5f, 0.5f, 0.5f, (y / 6) % 2), 5);
            }
        }
    // Caves: winding sheets carved out of the stone, never breaking the surface.
    for (int x = 0; x < N; ++x)
        for (int z = 0; z < N; ++z)
            for (int y = 1; y < 30; ++y) {
                if (VoxelMap::GetBlock(x, y + 4, z) <= 0) continue;
                const float fx = static_cast<float>(x), fy = static_cast<float>(y),
                            fz = static_cast<float>(z);
                float f = std::sin(fx * 0.11f + std::sin(fz * 0.05f) * 2.0f) + std::sin(fy * 0.35f) +
                          std::sin(fz * 0.13f + fy * 0.07f);
                if (std::fabs(f) < 0.22f) Set(x, y, z, Color::white(), 0);
            }
    // Greenhouses: static glass walls and roof, a row of dynamic glass panes.
    for (int gx = 10; gx + 8 < N; gx += 37)
        for (int gz = 14; gz + 8 < N; gz += 41) {
            // On the surface: the highest block of the middle column (caves lie below it).
            int base = H - 1;
            while (base > 0 && VoxelMap::GetBlock(gx + 3, base, gz + 3) <= 0) --base;
            const int top = std::min(H - 1, base + 5);
            for (int x = gx; x < gx + 7; ++x)
                for (int z = gz; z < gz + 7; ++z)
                    for (int y = base + 1; y <= top; ++y) {
                        const bool wall = x == gx || x == gx + 6 || z == gz || z == gz + 6;
                        if (y == top || wall)
                            Set(x, y, z, Color(0.8f, 0.9f, 1.0f, 0.5f),
                                y == base + 3 && wall ? VoxelAtlas::FlagGlassDynamic
                                                      : VoxelAtlas::FlagGlassStatic);
                        else
                            Set(x, y, z, Color::white(), 0);
                    }
        }
}

void GenerateTown() {
    constexpr int N = 256, H = 64;
    for (int x = 0; x < N; ++x)
        for (int z = 0; z < N; ++z) {
            for (int y = 0; y < 3; ++y) Set(x, y, z, Shade(0.5f, 0.5f, 0.5f, 0), 5);
            const bool road = x % 32 < 4 || z % 32 < 4;
            Set(x, 3, z, road ? Shade(0.3f, 0.3f, 0.32f, 0) : Shade(0.35f, 0.7f, 0.25f, 0), road ? 6 : 1);
        }
    for (int bx = 0; bx < N / 32; ++bx)
        for (int bz = 0; bz < N / 32; ++bz) {
            const uint32_t h = Hash(bx, 1, bz);
            const int w = 12 + static_cast<int>(h % 14), d = 12 + static_cast<int>((h >> 8) % 14);
            const int floors = 2 + static_cast<int>((h >> 16) % 8);
            const int x0 = bx * 32 + 6, z0 = bz * 32 + 6;
            const int top = std::min(H - 2, 4 + floors * 5);
            const Color brick = Shade(0.7f, 0.35f, 0.25f, static_cast<int>((h >> 24) % 3));
            const Color roof = Shade(0.4f, 0.2f, 0.15f, 0);
            for (int x = x0; x < x0 + w; ++x)
                for (int z = z0; z < z0 + d; ++z)
                    for (int y = 4; y <= top; ++y) {
                        const bool wall = x == x0 || x == x0 + w - 1 || z == z0 || z == z0 + d - 1;
                        const bool floor = (y - 4) % 5 == 0;
                        if (y == top) {
                            Set(x, y, z, roof, 12);
                        } else if (wall) {
                            const int along = (x == x0 || x == x0 + w - 1) ? z - z0 : x - x0;
                            const bool window =
                                (y - 4) % 5 >= 2 && (y - 4) % 5 <= 3 && along % 4 >= 1 && along % 4 <= 2;
                            if (window)
                                Set(x, y, z, Color(0.8f, 0.9f, 1.0f, 0.5f), VoxelAtlas::FlagGlassStatic);
                            else
                                Set(x, y, z, brick, 10);
                        } else if (floor) {
                            Set(x, y, z, Shade(0.6f, 0.55f, 0.45f, 0), 11);
                        }
                    }
        }
}

// --- the world under test

enum class MapKind { Hills, Town, Hills16 };

struct World {
    MapKind kind;
    std::vector<CChunk*> chunks;
};

// What each map held when it was made, for the summary.
struct Contents {
    int64_t blocks = 0, glass = 0;
};
std::map<MapKind, Contents> contents;

World& Current(MapKind kind) {
    static World world{MapKind::Hills, {}};
    static bool made = false;
    if (made && world.kind == kind) return world;
    EngineSettings::ApplyEngineMode(kind == MapKind::Hills16 ? EngineMode::Battleroyale
                                                             : EngineMode::ClassicWithOptimizationAndGlass);
    Controll::voxelplayer = true;
    VoxelAtlas::loaded = false;
    VoxelAtlas::Init();
    VoxelMap::Clear();
    VoxelMap::Create(16, 4, 16, "", engine::Vector3Int(0, 0, 0));
    if (kind == MapKind::Town)
        GenerateTown();
    else
        GenerateHills();
    world.kind = kind;
    world.chunks.clear();
    for (int x = 0; x < VoxelMap::MAP_SIZE_X; ++x)
        for (int y = 0; y < VoxelMap::MAP_SIZE_Y; ++y)
            for (int z = 0; z < VoxelMap::MAP_SIZE_Z; ++z)
                if (CChunk* c = VoxelMap::chunks->Get(x, y, z)) world.chunks.push_back(c);
    Contents& held = contents[kind];
    held = {};
    for (const CChunk* c : world.chunks) {
        held.blocks += c->count;
        for (uint8_t t : c->block) held.glass += VoxelAtlas::BlockCategories[t] >= BlockCategory::GlassStatic;
    }
    made = true;
    return world;
}

// --- the two passes

void Finish(int64_t& quads) {
    quads += _MeshBuilder::GetVerticesCount() / 4;
    if (_MeshBuilder::GetVerticesCount() == 0)
        _MeshBuilder::mesh.reset();
    else
        benchmark::DoNotOptimize(_MeshBuilder::ToMesh());
}

bool Solid(int t) {
    return VoxelAtlas::BlockCategories[t] == BlockCategory::Standard;
}

// Every side of a solid block that looks onto a cell that is not solid, as one lit unit face.
void BarePass(const CChunk& chunk) {
    const int C = VoxelMap::CHUNK_SIZE_X;
    const CChunk* across[6];
    for (int f = 0; f < 6; ++f) {
        const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
        across[f] = VoxelMap::chunks->Get(chunk.x + static_cast<int>(d.x), chunk.y + static_cast<int>(d.y),
                                          chunk.z + static_cast<int>(d.z));
    }
    const engine::Vector4 lit(1, 1, 1, 1);
    for (int x = 0; x < C; ++x)
        for (int y = 0; y < C; ++y)
            for (int z = 0; z < C; ++z) {
                const int i = (x * C + y) * C + z;
                const int t = chunk.block[static_cast<size_t>(i)];
                if (!Solid(t)) continue;
                for (int f = 0; f < 6; ++f) {
                    const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
                    int nx = x + static_cast<int>(d.x), ny = y + static_cast<int>(d.y),
                        nz = z + static_cast<int>(d.z);
                    int nt;
                    if (nx >= 0 && ny >= 0 && nz >= 0 && nx < C && ny < C && nz < C) {
                        nt = chunk.block[static_cast<size_t>((nx * C + ny) * C + nz)];
                    } else {
                        const CChunk* n = across[f];
                        nt = n ? n->GetBlock((nx + C) % C, (ny + C) % C, (nz + C) % C) : 0;
                    }
                    if (nt > 0 && Solid(nt)) continue;
                    _BlockBuilder::BuildFaceAO_NewVoxel(
                        t, f, Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)),
                        chunk.color[static_cast<size_t>(i)], lit, 1, 1);
                }
            }
}

void Report(benchmark::State& state, size_t chunks, int64_t quadsPerPass) {
    const double n = static_cast<double>(chunks);
    state.counters["chunks"] = n;
    state.counters["quads"] = static_cast<double>(quadsPerPass);
    state.counters["time/chunk"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["quads/s"] =
        benchmark::Counter(static_cast<double>(quadsPerPass), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Mesher(benchmark::State& state, MapKind kind) {
    World& w = Current(kind);
    int64_t quads = 0;
    for (auto _ : state) {
        quads = 0;
        for (CChunk* c : w.chunks) {
            VoxelMap::RenderMesh(*c);
            quads += _MeshBuilder::GetVerticesCount() / 4;
        }
    }
    Report(state, w.chunks.size(), quads);
}

void BM_Bare(benchmark::State& state, MapKind kind) {
    World& w = Current(kind);
    int64_t quads = 0;
    for (auto _ : state) {
        quads = 0;
        for (CChunk* c : w.chunks) {
            _MeshBuilder::Create();
            BarePass(*c);
            Finish(quads);
        }
    }
    Report(state, w.chunks.size(), quads);
}

// --- the summary after the table

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double secondsPerPass = 0, chunks = 0, quads = 0;
    };
    std::map<std::string, Figures> runs;

    // Colours only on a terminal.
    SummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            Figures f;
            f.secondsPerPass = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            f.chunks = r.counters.count("chunks") ? r.counters.at("chunks").value : 0;
            f.quads = r.counters.count("quads") ? r.counters.at("quads").value : 0;
            // With repetitions the fastest one counts: the others only add the machine's noise.
            auto it = runs.find(r.benchmark_name());
            if (it == runs.end() || f.secondsPerPass < it->second.secondsPerPass)
                runs[r.benchmark_name()] = f;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    struct Map {
        const char* name;
        MapKind kind;
        bool inTotal;
    } maps[] = {
        {"hills", MapKind::Hills, true}, {"town", MapKind::Town, true}, {"hills16", MapKind::Hills16, false}};
    for (const Map& m : maps) {
        benchmark::RegisterBenchmark((std::string("mesher/") + m.name).c_str(), BM_Mesher, m.kind)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("bare/") + m.name).c_str(), BM_Bare, m.kind)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-8s %8s %9s %6s | %12s %14s | %12s %14s | %6s\n", "map", "chunks", "blocks", "glass",
                "mesher us/ch", "mesher quads/s", "bare us/ch", "bare quads/s", "ratio");
    double mesherTotal = 0, bareTotal = 0;
    for (const Map& m : maps) {
        auto a = reporter.runs.find(std::string("mesher/") + m.name + "/real_time");
        auto b = reporter.runs.find(std::string("bare/") + m.name + "/real_time");
        if (a == reporter.runs.end() || b == reporter.runs.end() || a->second.chunks <= 0) continue;
        const auto& ms = a->second;
        const auto& bs = b->second;
        const Contents& held = contents[m.kind];
        std::printf("%-8s %8.0f %9lld %6lld | %12.2f %14.3g | %12.2f %14.3g | %6.2f\n", m.name, ms.chunks,
                    static_cast<long long>(held.blocks), static_cast<long long>(held.glass),
                    ms.secondsPerPass * 1e6 / ms.chunks, ms.quads / ms.secondsPerPass,
                    bs.secondsPerPass * 1e6 / bs.chunks, bs.quads / bs.secondsPerPass,
                    ms.secondsPerPass / bs.secondsPerPass);
        if (m.inTotal) {
            mesherTotal += ms.secondsPerPass;
            bareTotal += bs.secondsPerPass;
        }
    }
    if (bareTotal > 0)
        std::printf("mesher/bare ratio: %.2f\n", mesherTotal / bareTotal);
    else
        std::printf("mesher/bare ratio: n/a\n");
    return 0;
}
