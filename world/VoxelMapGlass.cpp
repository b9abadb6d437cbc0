// Glass meshes of the voxel world: static glass swept over the whole world with equal faces merged
// into rectangles across chunk borders, and dynamic glass as one unit face per visible side of each
// listed block. Each kind is one map-wide object with the glass material and a mesh collider.
// Main thread only; the builds share the static mesh builder and must not interleave with a chunk
// re-mesh.
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "core/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

std::vector<uint8_t> VoxelMap::m_StaticGlassIgnoreFaces;
std::vector<uint8_t> VoxelMap::m_DynamicGlassIgnoreFaces;
int VoxelMap::m_GlobalArraySizeProxy[3] = {0, 0, 0};

namespace {

// A sub-mesh is closed once the running vertex count passes this.
constexpr int kStaticGlassSubMeshVertices = 65000;

std::shared_ptr<engine::Material> GlassMaterial() {
    if (VoxelAtlas::glass) return VoxelAtlas::glass;
    return engine::Material::Load("materials/glass");
}

bool IsCategory(int t, BlockCategory category) {
    return t >= 0 && t <= 255 && VoxelAtlas::BlockCategories[t] == category;
}

bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

void VoxelMap::TryRenderGlass() {
    if (!GlassSupport) return;
    if (m_NeedRenderStaticGlass) RenderGlass(StaticGlassChunk.get(), "static");
    if (m_NeedRenderDynamicGlass) RenderGlass(DynamicGlassChunk.get(), "dynamic");
}

void VoxelMap::RenderGlass(CChunk* glassChunk, std::string_view type) {
    if (!glassChunk) return;
    if (!glassChunk->go) {
        GameObject* go = GameObject::Create(fmt::format("glasschunk_{}", type));
        auto* mf = go->AddComponent<engine::MeshFilter>();
        auto* mr = go->AddComponent<engine::MeshRenderer>();
        auto* mc = go->AddComponent<engine::MeshCollider>();
        Object::DontDestroyOnLoad(go);
        go->layer = Layers::LevelCollision;
        Transform* t = go->transform();
        if (GameObject* container = goMap.get()) t->SetParent(container->transform(), false);
        t->SetLocalPosition(Vector3::zero());
        t->SetLocalRotation(Quaternion::identity());
        t->SetLocalScale(Vector3::one());
        mr->SetSharedMaterial(GlassMaterial());
        glassChunk->go = go;
        glassChunk->mf = mf;
        glassChunk->mr = mr;
        glassChunk->mc = mc;
    }

    if (type == "static")
        RenderStaticGlassMesh(*glassChunk);
    else if (type == "dynamic")
        RenderDynamicGlassMesh(*glassChunk);
    else
        Debug::LogError(fmt::format("Error! Unknown chunk type '{}'", type));

    RenderCollider(*glassChunk);
}

void VoxelMap::RenderStaticGlassMesh(CChunk& glassChunk) {
    m_NeedRenderStaticGlass = false;
    _MeshBuilder::Create();

    int* size = m_GlobalArraySizeProxy;
    size[0] = std::max(BLOCK_SIZE_Y, 0);
    size[1] = std::max(BLOCK_SIZE_Z, 0);
    size[2] = std::max(BLOCK_SIZE_X, 0);
    const int M = std::max({size[0], size[1], size[2]});
    const int C = CHUNK_SIZE_X;
    m_StaticGlassIgnoreFaces.assign(static_cast<size_t>(M) * M, 0);
    uint8_t* ignore = m_StaticGlassIgnoreFaces.data();

    int n = 0;
    int submesh = 0;
    if (chunks && M > 0 && C > 0 && CHUNK_SIZE_Y == C && CHUNK_SIZE_Z == C) {
        for (int f = 0; f < 6; ++f) {
            const int A = m_ArrayDirections[f][0], H = m_ArrayDirections[f][1], W = m_ArrayDirections[f][2];
            const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
            auto cell = [&](int s, int r, int c) {
                int pos[3];
                pos[A] = s;
                pos[H] = r;
                pos[W] = c;
                return Vector3(static_cast<float>(pos[2]), static_cast<float>(pos[0]),
                               static_cast<float>(pos[1]));
            };

            for (int s = 0; s < size[A]; ++s) {
                // Classify: a static glass face shows where the cell in front holds no static glass.
                for (int r = 0; r < size[H]; ++r) {
                    uint8_t* row = ignore + static_cast<size_t>(r) * M;
                    for (int c = 0; c < size[W];) {
                        const Vector3 p = cell(s, r, c);
                        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y),
                                  z = static_cast<int>(p.z);
                        CChunk* chunk = GetChunkByBlock(x, y, z);
                        if (!chunk || chunk->StaticGlassCount <= 0) {
                            // Runs start on chunk borders: skip the rest of this chunk's run.
                            const int end = std::min(size[W], (c / C + 1) * C);
                            std::memset(row + c, 1, static_cast<size_t>(end - c));
                            c = end;
                            continue;
                        }
                        const int t = chunk->GetBlock(x % C, y % C, z % C);
                        const bool hidden = !IsCategory(t, BlockCategory::GlassStatic) ||
                                            _BlockBuilder::IsNearBlockFaceVisible_NewVoxel(
                                                p + d, BlockCategory::GlassStatic) == 1;
                        row[c] = hidden ? 1 : 0;
                        ++c;
                    }
                }

                // Merge runs of equal faces into rectangles and emit them.
                for (int r = 0; r < size[H]; ++r) {
                    for (int c = 0; c < size[W]; ++c) {
                        const size_t i = static_cast<size_t>(r) * M + c;
                        if (ignore[i]) continue;
                        ignore[i] = 1;
                        const Vector3 first = cell(s, r, c);
                        Color k0;
                        const int t0 = GetBlock_NewVoxel(first, k0);
                        auto same = [&](int rr, int cc) {
                            if (ignore[static_cast<size_t>(rr) * M + cc]) return false;
                            Color k;
                            return GetBlock_NewVoxel(cell(s, rr, cc), k) == t0 && SameColor(k, k0);
                        };

                        int cEnd = c;
                        while (cEnd + 1 < size[W] && same(r, cEnd + 1)) {
                            ++cEnd;
                            ignore[static_cast<size_t>(r) * M + cEnd] = 1;
                        }
                        int rEnd = r;
                        while (rEnd + 1 < size[H]) {
                            const int rr = rEnd + 1;
                            bool all = true;
                            for (int cc = c; cc <= cEnd && all; ++cc) all = same(rr, cc);
                            if (!all) break;
                            std::memset(ignore + static_cast<size_t>(rr) * M + c, 1,
                                        static_cast<size_t>(cEnd - c + 1));
                            rEnd = rr;
                        }

                        if (n > kStaticGlassSubMeshVertices) {
                            ++submesh;
                            n = 4;
                        } else {
                            n += 4;
                        }
                        _BlockBuilder::BuildFaceGlass_NewVoxel(t0, f, first, k0, cEnd - c + 1, rEnd - r + 1,
                                                               submesh);
                    }
                }
            }
        }
    }

    // The face grid keeps its capacity for the next pass (a large world's is many megabytes);
    // VoxelMap::Clear gives it back.
    if (_MeshBuilder::GetVerticesCount() == 0) {
        _MeshBuilder::mesh.reset();
        glassChunk.ReleaseObject();
        return;
    }
    std::shared_ptr<engine::Mesh> mesh = _MeshBuilder::ToMesh();
    const int subMeshes = mesh ? mesh->subMeshCount() : 1;
    if (engine::MeshFilter* mf = glassChunk.mf.get()) mf->SetMesh(std::move(mesh));
    if (engine::MeshRenderer* mr = glassChunk.mr.get())
        mr->SetSharedMaterials(
            std::vector<std::shared_ptr<engine::Material>>(static_cast<size_t>(subMeshes), GlassMaterial()));
}

void VoxelMap::RenderDynamicGlassMesh(CChunk& glassChunk) {
    m_NeedRenderDynamicGlass = false;
    m_DynamicGlassIgnoreFaces.assign(DynamicGlassBlocks.size(), 0);
    _MeshBuilder::Create();

    for (int f = 0; f < 6; ++f) {
        const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
        for (size_t i = 0; i < DynamicGlassBlocks.size(); ++i) {
            const GlassBlock& g = DynamicGlassBlocks[i];
            const Vector3 p(static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.Z));
            m_DynamicGlassIgnoreFaces[i] =
                _BlockBuilder::IsNearBlockFaceVisible_NewVoxel(p + d, BlockCategory::GlassDynamic) == 1 ? 1
                                                                                                        : 0;
        }
        for (size_t i = 0; i < DynamicGlassBlocks.size(); ++i) {
            if (m_DynamicGlassIgnoreFaces[i]) continue;
            const GlassBlock& g = DynamicGlassBlocks[i];
            const Vector3 p(static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.Z));
            _BlockBuilder::BuildFaceGlass_NewVoxel(g.Id, f, p, g.Color, 1, 1, 0);
        }
    }

    if (_MeshBuilder::GetVerticesCount() == 0) {
        _MeshBuilder::mesh.reset();
        glassChunk.ReleaseObject();
        return;
    }
    std::shared_ptr<engine::Mesh> mesh = _MeshBuilder::ToMesh();
    if (engine::MeshFilter* mf = glassChunk.mf.get()) mf->SetMesh(std::move(mesh));
}
