// Static glass edits: one static glass block removed or put back and the glass rebuilt
// (SetBlock then TryRenderGlass), next to re-meshing the chunk that holds the block (its mesh and
// collider handed to its object) as the baseline, on the two generated maps of the mesher
// benchmark in the normal engine mode (8-block chunks with glass). Both maps are meshed once with
// every chunk and glass object before the timing starts, in a headless engine without rendering.
//
// The edits cycle over a spread of the map's static glass blocks; each iteration removes one and
// puts it back, and the chunk baseline re-meshes that block's chunk twice, so both count two
// operations per iteration. At the end: per map the microseconds of one glass edit and of one
// chunk re-mesh and their ratio, then "glass-edit/chunk-remesh ratio: R", the larger ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "bench/BenchLoopback.h"
#include "bench/BenchMaps.h"
#include "bench/BenchSummary.h"
#include "core/EngineSettings.h"
#include "engine/scene/Engine.h"
#include "match/Controll.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"

namespace {

enum class MapKind { Hills, Town };

struct Site {
    int x, y, z;
    Color color;
};

struct World {
    MapKind kind = MapKind::Hills;
    bool made = false;
    std::vector<Site> sites;
};

std::unique_ptr<engine::Engine> g_engine;

World& Current(MapKind kind) {
    static World world;
    if (world.made && world.kind == kind) return world;
    if (!g_engine) {
        engine::EngineOptions options;
        options.headless = true;
        options.noRender = true;
        options.manualClock = true;
        options.userDir = std::filesystem::temp_directory_path() / "bench_glass_user";
        g_engine = std::make_unique<engine::Engine>(options);
    }
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
    Controll::voxelplayer = true;
    VoxelAtlas::loaded = false;
    VoxelAtlas::Init();
    VoxelMap::Clear();
    VoxelMap::Create(16, 4, 16, "", engine::Vector3Int(0, 0, 0));
    if (kind == MapKind::Town)
        benchmaps::GenerateTown();
    else
        benchmaps::GenerateHills();
    VoxelMap::RenderAll();

    // Every 97th static glass block, in grid order: spread over the whole map.
    world.sites.clear();
    int seen = 0;
    for (int x = 0; x < VoxelMap::BLOCK_SIZE_X; ++x)
        for (int y = 0; y < VoxelMap::BLOCK_SIZE_Y; ++y)
            for (int z = 0; z < VoxelMap::BLOCK_SIZE_Z; ++z)
                if (VoxelMap::GetBlock(x, y, z) == VoxelAtlas::FlagGlassStatic && seen++ % 97 == 0)
                    world.sites.push_back({x, y, z, VoxelMap::GetLastColor()});
    world.kind = kind;
    world.made = true;
    return world;
}

void BM_GlassEdit(benchmark::State& state, MapKind kind) {
    World& w = Current(kind);
    size_t i = 0;
    for (auto _ : state) {
        const Site& s = w.sites[i++ % w.sites.size()];
        VoxelMap::SetBlock(s.x, s.y, s.z, Color::white(), 0);
        VoxelMap::TryRenderGlass();
        VoxelMap::SetBlock(s.x, s.y, s.z, s.color, VoxelAtlas::FlagGlassStatic);
        VoxelMap::TryRenderGlass();
    }
    state.counters["sites"] = static_cast<double>(w.sites.size());
}

void BM_ChunkRemesh(benchmark::State& state, MapKind kind) {
    World& w = Current(kind);
    size_t i = 0;
    for (auto _ : state) {
        const Site& s = w.sites[i++ % w.sites.size()];
        const int cx = s.x / VoxelMap::CHUNK_SIZE_X, cy = s.y / VoxelMap::CHUNK_SIZE_Y,
                  cz = s.z / VoxelMap::CHUNK_SIZE_Z;
        VoxelMap::RenderBlockNear(cx, cy, cz);
        VoxelMap::RenderBlockNear(cx, cy, cz);
    }
    state.counters["sites"] = static_cast<double>(w.sites.size());
}

}  // namespace

int main(int argc, char** argv) {
    RegisterGame();
    struct Map {
        const char* name;
        MapKind kind;
    } maps[] = {{"hills", MapKind::Hills}, {"town", MapKind::Town}};
    for (const Map& m : maps) {
        benchmark::RegisterBenchmark((std::string("glass-edit/") + m.name).c_str(), BM_GlassEdit, m.kind)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("chunk-remesh/") + m.name).c_str(), BM_ChunkRemesh, m.kind)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchsummary::Reporter reporter;
    if (!benchsummary::Run(argc, argv, reporter)) return 1;

    std::printf("\n%-6s %6s | %14s %16s | %7s\n", "map", "sites", "glass edit us", "chunk remesh us",
                "ratio");
    double worst = 0;
    bool any = false;
    for (const Map& m : maps) {
        const auto* g = reporter.Find(std::string("glass-edit/") + m.name);
        const auto* c = reporter.Find(std::string("chunk-remesh/") + m.name);
        if (!g || !c || c->seconds <= 0) continue;
        const double ratio = g->seconds / c->seconds;
        std::printf("%-6s %6.0f | %14.2f %16.2f | %7.2f\n", m.name,
                    g->counters.count("sites") ? g->counters.at("sites") : 0, g->seconds * 1e6 / 2,
                    c->seconds * 1e6 / 2, ratio);
        worst = std::max(worst, ratio);
        any = true;
    }
    if (any)
        std::printf("glass-edit/chunk-remesh ratio: %.2f\n", worst);
    else
        std::printf("glass-edit/chunk-remesh ratio: n/a\n");
    VoxelMap::Clear();
    g_engine.reset();
    return 0;
}
