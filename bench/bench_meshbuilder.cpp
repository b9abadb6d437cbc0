// The mesh builder on its hot path: every face of every cell of a full 16 x 16 x 16 chunk of one
// block type emitted as a merged face of one cell (24576 quads), against a baseline that writes the same
// quads inline into plain vectors sized once. Argument 1 also takes the mesh (ToMesh, or the same copies
// into a mesh for the baseline). A third case runs the one-block path over the same full chunk in a
// world, which samples neighbours and emits only the chunk's outer faces.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchLoopback.h"
#include "core/EngineSettings.h"
#include "match/Controll.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

namespace {

constexpr int kEdge = 16;
constexpr int kQuads = kEdge * kEdge * kEdge * 6;
const Color kColor{0.5f, 0.25f, 0.75f, 1.0f};
const engine::Vector4 kLit{1, 1, 1, 1};

void PrepareAtlas() {
    EngineSettings::ApplyEngineMode(EngineMode::Battleroyale);  // 16-block chunks, merged faces
    Controll::voxelplayer = true;
    VoxelAtlas::loaded = false;
    VoxelAtlas::Init();
}

void BM_BuilderFullChunk(benchmark::State& state) {
    PrepareAtlas();
    const bool take = state.range(0) != 0;
    for (auto _ : state) {
        _MeshBuilder::mesh.reset();
        _MeshBuilder::Create();
        for (int x = 0; x < kEdge; ++x)
            for (int y = 0; y < kEdge; ++y)
                for (int z = 0; z < kEdge; ++z) {
                    const Vector3 p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    for (int f = 0; f < 6; ++f)
                        _BlockBuilder::BuildFaceAO_NewVoxel(3, f, p, kColor, kLit, 1, 1);
                }
        if (take) benchmark::DoNotOptimize(_MeshBuilder::ToMesh());
        benchmark::DoNotOptimize(_MeshBuilder::GetVerticesCount());
    }
    _MeshBuilder::mesh.reset();
    state.SetItemsProcessed(state.iterations() * kQuads);
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_BuilderFullChunk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlainVectorsFullChunk(benchmark::State& state) {
    PrepareAtlas();
    const bool take = state.range(0) != 0;
    std::vector<Vector3> pos, nor;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<engine::Vector4> tan;
    std::vector<int> idx;
    // Sized once; each pass writes every element in place, the floor any accumulator is held to.
    pos.resize(kQuads * 4);
    nor.resize(kQuads * 4);
    uv.resize(kQuads * 4);
    col.resize(kQuads * 4);
    tan.resize(kQuads * 4);
    idx.resize(kQuads * 6);
    for (auto _ : state) {
        size_t q = 0;
        for (int x = 0; x < kEdge; ++x)
            for (int y = 0; y < kEdge; ++y)
                for (int z = 0; z < kEdge; ++z) {
                    const Vector3 p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    for (size_t f = 0; f < 6; ++f, ++q) {
                        const size_t v = q * 4;
                        const int c = static_cast<int>(v);
                        const int tri[6] = {c + 2, c + 1, c, c + 3, c + 2, c};
                        for (size_t i = 0; i < 6; ++i) idx[q * 6 + i] = tri[i];
                        const auto& t = VoxelAtlas::GetUV_NewVoxel(static_cast<int>(f), 3, 1, 1);
                        for (size_t k = 0; k < 4; ++k) {
                            pos[v + k] = p + _BlockBuilder::vertices[f][k];
                            nor[v + k] = _BlockBuilder::directions[f];
                            uv[v + k] = t[k];
                            col[v + k] = Color(kColor.r, kColor.g, kColor.b, 1);
                            tan[v + k] = engine::Vector4(0, 0, 1, 1);
                        }
                    }
                }
        if (take) {
            auto mesh = engine::Mesh::Create();
            mesh->SetVertices(pos);
            mesh->SetColors(col);
            mesh->SetNormals(nor);
            mesh->SetUV(uv);
            mesh->SetTangents(tan);
            mesh->SetSubMeshCount(1);
            mesh->SetTriangles(idx, 0);
            benchmark::DoNotOptimize(mesh);
        }
        benchmark::DoNotOptimize(pos.data());
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_PlainVectorsFullChunk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One-block path: a world of one full chunk; 256 faces on each of its six sides come out.
void BM_BuildBlocksFullChunk(benchmark::State& state) {
    PrepareAtlas();
    VoxelMap::Clear();
    VoxelMap::Create(1, 1, 1, "", engine::Vector3Int(0, 0, 0));
    for (int x = 0; x < kEdge; ++x)
        for (int y = 0; y < kEdge; ++y)
            for (int z = 0; z < kEdge; ++z) VoxelMap::SetBlock(x, y, z, kColor, 3);
    int quads = 0;
    for (auto _ : state) {
        _MeshBuilder::mesh.reset();
        _MeshBuilder::Create();
        for (int z = 0; z < kEdge; ++z)
            for (int y = 0; y < kEdge; ++y)
                for (int x = 0; x < kEdge; ++x) {
                    const Vector3 p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    _BlockBuilder::Build(3, p, p, kColor);
                }
        quads = _MeshBuilder::GetVerticesCount() / 4;
        benchmark::DoNotOptimize(_MeshBuilder::ToMesh());
    }
    _MeshBuilder::mesh.reset();
    VoxelMap::Clear();
    state.SetItemsProcessed(state.iterations() * kEdge * kEdge * kEdge);
    state.counters["quads"] = quads;
}
BENCHMARK(BM_BuildBlocksFullChunk)->Unit(benchmark::kMicrosecond);

}  // namespace
