// Navigation mesh builds with the bots' agent (height 1.95, climb 0.75): the classic map
// ("map_yard", its level collision and breakables) and a large height field (256 x 256 m, 131,072
// triangles). The baseline of each is the first step any voxel build has to take: the same
// triangles rasterised into one Recast height field at the same cell sizes, with nothing after it.
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Layers.h"
#include "engine/io/Debug.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "match/CFuncBreakable.h"

namespace {

using namespace engine;

// Times full navigation mesh builds against a bare Recast rasterisation of the same triangles, on
// two inputs: the loaded classic map and a generated height field. Both sides of a pair take their
// agent settings from one function, so their cell size and slope limit agree. For the classic map
// the geometry is collected from the live scene's colliders by layer inside the timed loop; the
// height field is made once before timing. The build benchmarks report the polygon count of their
// last pass.
NavMeshBuildSettings BotAgent() {
    NavMeshBuildSettings s;
    s.agentHeight = 1.95f;
    s.agentClimb = 0.75f;
    return s;
}

// Cells per side, one unit each; the vertices run to kGrid inclusive, so a row holds 257 of them.
constexpr int kGrid = 256;

NavMeshGeometry HeightField() {
    NavMeshGeometry g;
    for (int z = 0; z <= kGrid; ++z)
        for (int x = 0; x <= kGrid; ++x)
            g.vertices.emplace_back(
                static_cast<float>(x),
                3.0f * std::sin(x * 0.11f) * std::cos(z * 0.07f) + 0.5f * std::sin(x * z * 0.01f),
                static_cast<float>(z));
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x) {
            // Corners of one cell in the row-by-row vertex order: for x = 0, z = 0 they are a = 0,
            // b = 1, d = 257, c = 258.
            int a = z * (kGrid + 1) + x, b = a + 1, d = a + kGrid + 1, c = d + 1;
            // Both triangles wind so that their normals point up (+y). Recast judges slope by that
            // normal, so the reverse order would leave the whole field unwalkable.
            g.triangles.insert(g.triangles.end(), {a, d, b, b, d, c});
        }
    return g;
}

// The classic map's level collision as the bots' build sees it.
class ClassicMap {
public:
    ClassicMap() {
        EngineOptions options;
        options.headless = true;
        options.noRender = true;
        options.manualClock = true;
        options.resources = CLIENT_RESOURCES_DIR;
        m_engine = std::make_unique<Engine>(options);
        Debug::SetMirrorToStderr(false);
        SceneManager::LoadSceneNow("map_yard");
        m_engine->Frame();
        // Geometry is collected by layer mask, so the world object and the breakables below have
        // to be on this layer to be part of the build.
        if (GameObject* world = GameObject::Find("solid_group_world")) world->layer = Layers::LevelCollision;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            for (CFuncBreakable* b : root->GetComponentsInChildren<CFuncBreakable>(true))
                b->gameObject()->layer = Layers::LevelCollision;
    }
    ~ClassicMap() { m_engine.reset(); }

private:
    std::unique_ptr<Engine> m_engine;
};

// Only rasterising: one height field over the whole geometry, cell sizes as the build uses them.
void Rasterise(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
    // rcCalcBounds starts from the first vertex, so there has to be one.
    if (g.empty()) return;
    std::vector<float> verts;
    verts.reserve(g.vertices.size() * 3);
    for (const Vector3& v : g.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    const int nv = static_cast<int>(g.vertices.size()), nt = static_cast<int>(g.triangles.size() / 3);
    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), nv, bmin, bmax);
    // Headroom for an agent standing on the highest point.
    bmax[1] += s.agentHeight;
    const float cs = s.agentRadius / 3, ch = 1.0f / 32;
    int w = 0, h = 0;
    rcCalcGridSize(bmin, bmax, cs, &w, &h);
    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, w, h, bmin, bmax, cs, ch);
    // Zero is Recast's null area: the marking below only changes triangles within the slope limit,
    // and the steeper ones are still rasterised, as unwalkable.
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, s.agentSlope, verts.data(), nv, g.triangles.data(), nt, areas.data());
    // The last argument is a height in cells: 24 / 32 = 0.75, the climb set in BotAgent, so the
    // two have to change together.
    rcRasterizeTriangles(&ctx, verts.data(), nv, g.triangles.data(), areas.data(), nt, *hf, 24);
    benchmark::DoNotOptimize(hf->spans);
    rcFreeHeightField(hf);
}

void BM_NavBuild_ClassicMap(benchmark::State& state) {
    // Made before the loop, so loading the scene is not timed, and kept alive through it because
    // each pass reads the scene's colliders.
    ClassicMap map;
    int polys = 0;
    for (auto _ : state) {
        auto data = NavMeshData::Build(CollectColliderGeometry(1 << Layers::LevelCollision), BotAgent());
        // A build that returns nothing counts as 0 polygons.
        polys = data ? data->polygonCount() : 0;
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_NavBuild_ClassicMap)->Unit(benchmark::kMillisecond);

void BM_NavBuild_ClassicMap_RasteriseOnly(benchmark::State& state) {
    ClassicMap map;
    size_t triangles = 0;
    for (auto _ : state) {
        // Collected anew in each pass, as in the full build, so that both timings carry this cost.
        NavMeshGeometry g = CollectColliderGeometry(1 << Layers::LevelCollision);
        triangles = g.triangles.size() / 3;
        Rasterise(g, BotAgent());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_NavBuild_ClassicMap_RasteriseOnly)->Unit(benchmark::kMillisecond);

void BM_NavBuild_HeightField(benchmark::State& state) {
    const NavMeshGeometry g = HeightField();
    int polys = 0;
    for (auto _ : state) {
        auto data = NavMeshData::Build(g, BotAgent());
        polys = data ? data->polygonCount() : 0;
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_NavBuild_HeightField)->Unit(benchmark::kMillisecond);

void BM_NavBuild_HeightField_RasteriseOnly(benchmark::State& state) {
    const NavMeshGeometry g = HeightField();
    for (auto _ : state) Rasterise(g, BotAgent());
}
BENCHMARK(BM_NavBuild_HeightField_RasteriseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
