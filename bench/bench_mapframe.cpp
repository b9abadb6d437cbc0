// The client's own frame with a voxel map loaded, headless and with rendering off, on a small map
// (64 x 16 x 64 blocks) next to a large one (256 x 64 x 256, about 4,000 chunk objects): the small
// map is the baseline, so the ratio shows how much of the frame grows with the map. The client runs
// its real start scene (menus, GUI, canvases) on the manual clock, as the game does before a match.
//
// Each side is measured four times, alternating with the other; the best median counts.
//
// Also measured: the load of the large map from its file, from the frame that asks for it to the
// frame after which every chunk has its mesh and its collider in the physics, frame by frame; and
// the peak resident memory of the whole run.
//
// The maps are generated here (rolling hills over earth and stone with caves under them, in the
// palette's colours), written with the map writer and loaded from those bytes.
//
// The last lines read "large/small frame ratio: R", "load max-frame/total ratio: R" and "peak MB: M".
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "core/EngineSettings.h"
#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "match/Controll.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// --- the maps

uint32_t Hash(int x, int y, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

Color Near(int r, int g, int b) {
    return VoxelPalette::GetColor(VoxelPalette::GetColorNear(r, g, b));
}

// Hills over a world of units x 16 blocks across and height x 16 blocks high.
void GenerateHills(int units, int height) {
    VoxelMap::Create(units, height, units, "Map", engine::Vector3Int(0, 0, 0));
    const int n = units * VoxelMap::SERVER_CHUNK_SIZE, h = height * VoxelMap::SERVER_CHUNK_SIZE;
    const float k = 256.0f / static_cast<float>(n);  // the same hills, squeezed on a small map
    const float hk = static_cast<float>(h) / 64.0f;
    const Color grass[3] = {Near(89, 178, 64), Near(80, 165, 58), Near(98, 190, 70)};
    const Color earth = Near(140, 102, 64), stone[2] = {Near(128, 128, 128), Near(112, 112, 112)};
    for (int x = 0; x < n; ++x)
        for (int z = 0; z < n; ++z) {
            const float fx = static_cast<float>(x) * k, fz = static_cast<float>(z) * k;
            int top = static_cast<int>(hk * (24.0f + 11.0f * std::sin(fx * 0.045f) * std::cos(fz * 0.038f) +
                                             6.0f * std::sin((fx + fz) * 0.09f) +
                                             3.0f * std::cos(fx * 0.21f - fz * 0.13f)));
            top = std::max(2, std::min(h - 4, top));
            const int patch = static_cast<int>(Hash(x / 9, 0, z / 7) % 3);
            for (int y = 0; y <= top; ++y) {
                if (y == top)
                    VoxelMap::SetBlock(x, y, z, grass[patch], 1);
                else if (y > top - 4)
                    VoxelMap::SetBlock(x, y, z, earth, 2);
                else
                    VoxelMap::SetBlock(x, y, z, stone[(y / 6) % 2], 5);
            }
        }
    // Caves: winding sheets carved out of the stone, never breaking the surface.
    const int caveTop = h * 30 / 64;
    for (int x = 0; x < n; ++x)
        for (int z = 0; z < n; ++z)
            for (int y = 1; y < caveTop; ++y) {
                if (VoxelMap::GetBlock(x, y + 4, z) <= 0) continue;
                const float fx = static_cast<float>(x) * k, fy = static_cast<float>(y) / hk,
                            fz = static_cast<float>(z) * k;
                const float f = std::sin(fx * 0.11f + std::sin(fz * 0.05f) * 2.0f) + std::sin(fy * 0.35f) +
                                std::sin(fz * 0.13f + fy * 0.07f);
                if (std::fabs(f) < 0.22f) VoxelMap::SetBlock(x, y, z, Color::white(), 0);
            }
}

std::vector<uint8_t> MapFile(const std::string& name, int units, int height) {
    GenerateHills(units, height);
    std::vector<uint8_t> bytes;
    if (VoxelMap::SaveBin(name)) {
        std::ifstream in(engine::Application::persistentDataPath() / "Maps" / name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    VoxelMap::Clear();
    return bytes;
}

// --- the client

struct Client {
    std::unique_ptr<engine::Engine> engine;
    std::vector<uint8_t> small, large;
    const std::vector<uint8_t>* loaded = nullptr;

    void Frame() {
        engine::Time::AdvanceManualClock(1.0 / 60.0);
        engine->Frame();
    }

    // Frame times (microseconds) of a load: the first frame asks for the map, the last one leaves
    // every chunk meshed and in the physics.
    std::vector<double> Load(const std::vector<uint8_t>& file) {
        std::vector<double> frames;
        auto t0 = Clock::now();
        VoxelMap::LoadBin("bench-map", "Map", engine::Vector3Int(0, 0, 0), &file,
                          static_cast<int>(file.size()));
        Frame();
        frames.push_back(Micros(Clock::now() - t0));
        for (int guard = 0; guard < 100000 && VoxelMap::BuildsPending(); ++guard) {
            t0 = Clock::now();
            Frame();
            frames.push_back(Micros(Clock::now() - t0));
        }
        // The frames that take the last colliders into the physics (a frame may have no fixed step).
        for (int i = 0; i < 2; ++i) {
            t0 = Clock::now();
            Frame();
            frames.push_back(Micros(Clock::now() - t0));
        }
        loaded = &file;
        return frames;
    }
};

Client& TheClient() {
    static Client c;
    return c;
}

struct Figures {
    double frame[2] = {0, 0};  // best median of a run of frames: small, large
    double loadTotal = 0, loadMax = 0;
    int loadFrames = 0;
    double firstFrame = 0;
    std::vector<double> longest;  // the longest frames of the load, longest first
    int chunks = 0;
} g_figures;

int ChunkObjects() {
    int n = 0;
    if (!VoxelMap::chunks) return 0;
    for (int x = 0; x < VoxelMap::chunks->sizeX(); ++x)
        for (int y = 0; y < VoxelMap::chunks->sizeY(); ++y)
            for (int z = 0; z < VoxelMap::chunks->sizeZ(); ++z)
                if (CChunk* c = VoxelMap::chunks->Get(x, y, z); c && c->go) ++n;
    return n;
}

void BM_Frame(benchmark::State& state, int which) {
    Client& c = TheClient();
    const std::vector<uint8_t>& file = which == 0 ? c.small : c.large;
    if (c.loaded != &file) c.Load(file);
    for (int i = 0; i < 60; ++i) c.Frame();
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = Clock::now();
        c.Frame();
        const double us = Micros(Clock::now() - t0);
        times.push_back(us);
        state.SetIterationTime(us * 1e-6);
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    double& best = g_figures.frame[which];
    if (best == 0 || median < best) best = median;
    state.counters["median_us"] = median;
    state.counters["chunks"] = ChunkObjects();
}

void BM_Load(benchmark::State& state) {
    Client& c = TheClient();
    for (auto _ : state) {
        std::vector<double> frames = c.Load(c.large);
        double total = 0, worst = 0;
        for (double f : frames) {
            total += f;
            worst = std::max(worst, f);
        }
        state.SetIterationTime(total * 1e-6);
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["max_frame_ms"] = worst / 1000;
        // The run with the best total counts.
        if (g_figures.loadTotal == 0 || total < g_figures.loadTotal) {
            g_figures.loadTotal = total;
            g_figures.loadMax = worst;
            g_figures.loadFrames = static_cast<int>(frames.size());
            g_figures.firstFrame = frames.front();
            std::sort(frames.begin(), frames.end(), std::greater<>());
            frames.resize(std::min<size_t>(frames.size(), 5));
            g_figures.longest = frames;
        }
        g_figures.chunks = ChunkObjects();
    }
}

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
    RegisterGame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    char dirTemplate[] = "/tmp/bench_mapframe_XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) return 1;
    engine::EngineOptions options;
    options.headless = true;
    options.noRender = true;
    options.manualClock = true;
    options.userDir = dir;
    options.resources = CLIENT_RESOURCES_DIR;
    Client& c = TheClient();
    c.engine = std::make_unique<engine::Engine>(options);
    engine::Debug::SetMirrorToStderr(getenv("BENCH_LOG") != nullptr);
    if (!c.engine->LoadStartScene()) return 1;
    for (int i = 0; i < 300; ++i) c.Frame();
    // As the console's map command does, in the normal engine mode (8-block chunks with glass).
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
    Controll::voxelplayer = true;
    VoxelPalette::Init(false);
    VoxelAtlas::loaded = false;
    VoxelAtlas::Init();
    c.small = MapFile("bench-small", 4, 1);
    c.large = MapFile("bench-large", 16, 4);

    benchmark::RegisterBenchmark("frame/small", BM_Frame, 0)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(3000);
    benchmark::RegisterBenchmark("load/large", BM_Load)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("frame/large", BM_Frame, 1)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(3000);
    // Both maps three times more, alternating, so that both sides have seen the same machine (a
    // frame of a few microseconds moves with whatever else runs); the best median counts.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("frame/small", BM_Frame, 0)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(3000);
        benchmark::RegisterBenchmark("frame/large", BM_Frame, 1)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(3000);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Figures& f = g_figures;
    std::printf("\nframe, median of 3000: small %.1f us, large %.1f us (%d chunk objects)\n", f.frame[0],
                f.frame[1], f.chunks);
    std::printf("load of the large map: %.1f ms in %d frames, longest frame %.1f ms\n", f.loadTotal / 1000,
                f.loadFrames, f.loadMax / 1000);
    std::printf("load: first frame (file read and decoded) %.1f ms; longest frames", f.firstFrame / 1000);
    for (double ms : f.longest) std::printf(" %.1f", ms / 1000);
    std::printf(" ms\n");
    std::printf("large/small frame ratio: %.2f\n", f.frame[0] > 0 ? f.frame[1] / f.frame[0] : 0.0);
    std::printf("load max-frame/total ratio: %.3f\n", f.loadTotal > 0 ? f.loadMax / f.loadTotal : 0.0);
    std::printf("peak MB: %.0f\n", PeakMB());
    c.engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
