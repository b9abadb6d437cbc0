// The chunk mesher over every chunk of whole maps, next to a bare exposed-face pass over the same
// chunks as the baseline: one unit face per visible side, no corner occlusion and no merging,
// written straight into arrays sized once (no mesh builder), the tightest plain way to make the
// faces. Both hand a finished mesh over for every chunk.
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
#include "bench/BenchMaps.h"
#include "core/EngineSettings.h"
#include "match/Controll.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

using benchmaps::GenerateHills;
using benchmaps::GenerateTown;

namespace {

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

// The baseline's output, sized once for the most faces a chunk can show; each pass writes what it
// needs in place.
struct TightArrays {
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<engine::Vector4> tan;
    std::vector<int> idx;
    void Size(int edge) {
        const size_t quads = 6 * static_cast<size_t>(edge) * edge * edge;
        if (pos.size() >= quads * 4) return;
        pos.resize(quads * 4);
        nor.resize(quads * 4);
        uv.resize(quads * 4);
        col.resize(quads * 4);
        tan.resize(quads * 4);
        idx.resize(quads * 6);
    }
};

// Every side of a solid block that looks onto a cell that is not solid, as one lit unit face with
// the attributes the mesher writes (corners, normal, atlas coordinates, colour, tangent, two
// triangles), straight into the arrays; then the same hand-over into a mesh the mesher makes.
// Returns the quads.
int64_t BarePass(const CChunk& chunk, TightArrays& a) {
    const int C = VoxelMap::CHUNK_SIZE_X;
    a.Size(C);
    bool solid[256];
    for (int t = 0; t < 256; ++t) solid[t] = VoxelAtlas::BlockCategories[t] == BlockCategory::Standard;
    const CChunk* across[6];
    int step[6];
    for (int f = 0; f < 6; ++f) {
        const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
        across[f] = VoxelMap::chunks->Get(chunk.x + static_cast<int>(d.x), chunk.y + static_cast<int>(d.y),
                                          chunk.z + static_cast<int>(d.z));
        step[f] = (static_cast<int>(d.x) * C + static_cast<int>(d.y)) * C + static_cast<int>(d.z);
    }
    const int stride[3] = {C * C, C, 1};
    const uint8_t* block = chunk.block.data();
    size_t q = 0;
    for (int x = 0; x < C; ++x)
        for (int y = 0; y < C; ++y)
            for (int z = 0; z < C; ++z) {
                const int i = (x * C + y) * C + z;
                const int t = block[i];
                if (!solid[t]) continue;
                const int at[3] = {x, y, z};
                for (int f = 0; f < 6; ++f) {
                    const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
                    const int axis = d.x != 0 ? 0 : d.y != 0 ? 1 : 2;
                    const int sign = static_cast<int>(d.x + d.y + d.z);
                    const int n = at[axis] + sign;
                    int nt;
                    if (n >= 0 && n < C) {
                        nt = block[i + step[f]];
                    } else {
                        // The same cell of the chunk across, one chunk edge back.
                        const CChunk* nc = across[f];
                        nt = nc ? nc->block[static_cast<size_t>(i + step[f] - sign * C * stride[axis])] : 0;
                    }
                    if (solid[nt]) continue;
                    const size_t v = q * 4;
                    const int c = static_cast<int>(v);
                    int* tri = &a.idx[q * 6];
                    tri[0] = c + 2;
                    tri[1] = c + 1;
                    tri[2] = c;
                    tri[3] = c + 3;
                    tri[4] = c + 2;
                    tri[5] = c;
                    const Vector3 p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    const auto& corners = _BlockBuilder::vertices[static_cast<size_t>(f)];
                    const auto& tex = VoxelAtlas::GetUV_NewVoxel(f, t, 1, 1);
                    const Color& k = chunk.color[static_cast<size_t>(i)];
                    for (size_t j = 0; j < 4; ++j) {
                        a.pos[v + j] = p + corners[j];
                        a.nor[v + j] = d;
                        a.uv[v + j] = tex[j];
                        a.col[v + j] = Color(k.r, k.g, k.b, 1.0f);
                        a.tan[v + j] = _MeshBuilder::m_TangentsNewVoxel;
                    }
                    ++q;
                }
            }
    if (q > 0) {
        auto mesh = engine::Mesh::Create();
        const auto nv = static_cast<std::ptrdiff_t>(q * 4);
        mesh->SetVertices(std::vector<Vector3>(a.pos.begin(), a.pos.begin() + nv));
        mesh->SetColors(std::vector<Color>(a.col.begin(), a.col.begin() + nv));
        mesh->SetNormals(std::vector<Vector3>(a.nor.begin(), a.nor.begin() + nv));
        mesh->SetUV(std::vector<Vector2>(a.uv.begin(), a.uv.begin() + nv));
        mesh->SetTangents(std::vector<engine::Vector4>(a.tan.begin(), a.tan.begin() + nv));
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(
            std::vector<int>(a.idx.begin(), a.idx.begin() + static_cast<std::ptrdiff_t>(q * 6)), 0);
        benchmark::DoNotOptimize(mesh);
    }
    return static_cast<int64_t>(q);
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
    TightArrays arrays;
    int64_t quads = 0;
    for (auto _ : state) {
        quads = 0;
        for (CChunk* c : w.chunks) quads += BarePass(*c, arrays);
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
