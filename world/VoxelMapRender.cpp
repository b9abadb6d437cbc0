// Chunk meshes of the voxel world: the merged sweep with corner occlusion, the one-block path, the
// chunk objects with their renderer and collider, and the re-mesh entry points the edit paths and
// the streaming radius call. Main thread only; one chunk is meshed at a time through the shared
// mesh builder and the static work grids.
#include <fmt/format.h>

#include <cstring>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

std::vector<uint8_t> VoxelMap::m_SolidCells;

namespace {

// Level geometry: what the player walks on and shoots at.
constexpr int kChunkLayer = 9;

// The material every chunk renderer shares: the block atlas's. Before the atlas is set up (tests
// that mesh without it) the chunks draw their vertex colours (block colour times occlusion) lit.
std::shared_ptr<engine::Material> ChunkMaterial() {
    if (VoxelAtlas::mat) return VoxelAtlas::mat;
    return engine::Material::Load("materials/vertexcolorlit");
}

bool IsSolidType(int t) {
    return t >= 0 && t <= 255 && VoxelAtlas::BlockCategories[t] == BlockCategory::Standard;
}

// Exact comparisons: a rectangle only covers cells whose shading and colour are the same to the bit.
bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool SameAO(const engine::Vector4& a, const engine::Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Component of a vector along an axis of the sweep's cell position (0 = y, 1 = z, 2 = x).
float AxisComponent(const Vector3& v, int axis) {
    return axis == 0 ? v.y : axis == 1 ? v.z : v.x;
}

}  // namespace

// --- the solid-cell cache

bool VoxelMap::FillSolidCells(const CChunk& chunk, int C) {
    if (chunk.sizeX() != C || chunk.sizeY() != C || chunk.sizeZ() != C) return false;
    const int P = C + 2;
    const size_t cells = static_cast<size_t>(P) * P * P;
    if (m_SolidCells.size() != cells) m_SolidCells.assign(cells, 0);
    uint8_t* S = m_SolidCells.data();

    // The chunk itself.
    const uint8_t* block = chunk.block.data();
    for (int x = 0; x < C; ++x)
        for (int y = 0; y < C; ++y) {
            const uint8_t* src = block + (static_cast<size_t>(x) * C + y) * C;
            uint8_t* dst = S + (static_cast<size_t>(x + 1) * P + (y + 1)) * P + 1;
            for (int z = 0; z < C; ++z) dst[z] = IsSolidType(src[z]) ? 1 : 0;
        }

    // The layer around it, from the 26 neighbours (none outside the grid, so the world's edge and
    // missing chunks read as open).
    const CChunk* near[27];
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz)
                near[(dx + 1) * 9 + (dy + 1) * 3 + (dz + 1)] =
                    chunks ? chunks->Get(chunk.x + dx, chunk.y + dy, chunk.z + dz) : nullptr;
    auto split = [C, P](int p, int& d, int& l) {
        d = p == 0 ? -1 : p == P - 1 ? 1 : 0;
        l = p == 0 ? C - 1 : p == P - 1 ? 0 : p - 1;
    };
    auto shell = [&](int px, int py, int pz) {
        int dx, dy, dz, lx, ly, lz;
        split(px, dx, lx);
        split(py, dy, ly);
        split(pz, dz, lz);
        const CChunk* n = near[(dx + 1) * 9 + (dy + 1) * 3 + (dz + 1)];
        S[(static_cast<size_t>(px) * P + py) * P + pz] = n && IsSolidType(n->GetBlock(lx, ly, lz)) ? 1 : 0;
    };
    // Neighbour by neighbour, the box of the layer it covers: a whole row at a time from its arrays
    // when it has the world's edge, cell by cell otherwise.
    auto span = [C, P](int d, int& p0, int& p1, int& l0) {
        p0 = d < 0 ? 0 : d > 0 ? P - 1 : 1;
        p1 = d < 0 ? 1 : d > 0 ? P : P - 1;
        l0 = d < 0 ? C - 1 : 0;
    };
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                if (dx == 0 && dy == 0 && dz == 0) continue;
                const CChunk* n = near[(dx + 1) * 9 + (dy + 1) * 3 + (dz + 1)];
                int x0, x1, lx0, y0, y1, ly0, z0, z1, lz0;
                span(dx, x0, x1, lx0);
                span(dy, y0, y1, ly0);
                span(dz, z0, z1, lz0);
                const bool whole = n && n->sizeX() == C && n->sizeY() == C && n->sizeZ() == C;
                for (int px = x0; px < x1; ++px)
                    for (int py = y0; py < y1; ++py) {
                        uint8_t* dst = S + (static_cast<size_t>(px) * P + py) * P;
                        if (!n) {
                            for (int pz = z0; pz < z1; ++pz) dst[pz] = 0;
                        } else if (!whole) {
                            for (int pz = z0; pz < z1; ++pz) shell(px, py, pz);
                        } else {
                            const uint8_t* src = n->block.data() +
                                                 (static_cast<size_t>(lx0 + px - x0) * C +
                                                  static_cast<size_t>(ly0 + py - y0)) *
                                                     C +
                                                 lz0;
                            for (int pz = z0; pz < z1; ++pz) dst[pz] = IsSolidType(src[pz - z0]) ? 1 : 0;
                        }
                    }
            }
    return true;
}

// --- building a chunk's mesh

void VoxelMap::RenderMesh(CChunk& chunk) {
    _MeshBuilder::Create();
    if (MeshOptimization)
        RenderMeshMerged(chunk);
    else
        RenderMeshBlocks(chunk);

    if (_MeshBuilder::GetVerticesCount() == 0) {
        _MeshBuilder::mesh.reset();
        chunk.ReleaseObject();
        return;
    }
    std::shared_ptr<engine::Mesh> mesh = _MeshBuilder::ToMesh();
    // A chunk's mesh is drawn and collided with, rarely read back: keep its streams small.
    if (mesh) mesh->Pack();
    if (engine::MeshFilter* mf = chunk.mf.get()) mf->SetMesh(std::move(mesh));
}

void VoxelMap::RenderMeshMerged(CChunk& chunk) {
    const int C = CHUNK_SIZE_X;
    if (C < 1 || CHUNK_SIZE_Y != C || CHUNK_SIZE_Z != C || !FillSolidCells(chunk, C)) {
        Debug::LogErrorf("VoxelMap.RenderMesh: chunk {},{},{} does not have the world's edge of {}", chunk.x,
                         chunk.y, chunk.z, C);
        return;
    }
    const size_t slice = static_cast<size_t>(C) * C;
    if (m_IgnoreFaces.size() != slice) m_IgnoreFaces.assign(slice, 0);
    if (m_FacesAO.size() != slice) m_FacesAO.assign(slice, engine::Vector4());
    uint8_t* ignore = m_IgnoreFaces.data();
    engine::Vector4* facesAO = m_FacesAO.data();
    const uint8_t* S = m_SolidCells.data();
    const uint8_t* types = chunk.block.data();
    const uint16_t* colourIndex = chunk.color.indices();
    const Color* colourTable = VoxelColorTable::Data();

    // The occlusion rule for every combination of side1, side2 and corner.
    float aoValue[2][2][2];
    for (int s1 = 0; s1 < 2; ++s1)
        for (int s2 = 0; s2 < 2; ++s2)
            for (int k = 0; k < 2; ++k) aoValue[s1][s2][k] = _BlockBuilder::VertexAO_NewVoxel(s1, s2, k);

    // Steps by axis of the cell position (0 = y, 1 = z, 2 = x) in the padded solid grid and in the
    // chunk's arrays.
    const int P = C + 2;
    const int padStep[3] = {P, 1, P * P};
    const int chunkStep[3] = {C, 1, C * C};
    const int padBase = P * P + P + 1;

    for (int f = 0; f < 6; ++f) {
        const int A = m_ArrayDirections[f][0], H = m_ArrayDirections[f][1], W = m_ArrayDirections[f][2];
        const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
        const int front = static_cast<int>(d.x) * padStep[2] + static_cast<int>(d.y) * padStep[0] +
                          static_cast<int>(d.z) * padStep[1];
        // Per corner, the three cells of the layer in front: side1 (along the width), the diagonal,
        // side2 (along the height), with the signs read from the corner's place on the face.
        int probe[4][3];
        for (int k = 0; k < 4; ++k) {
            const Vector3& corner = _BlockBuilder::vertices[static_cast<size_t>(f)][static_cast<size_t>(k)];
            const int su = AxisComponent(corner, W) > 0.5f ? 1 : -1;
            const int sv = AxisComponent(corner, H) > 0.5f ? 1 : -1;
            probe[k][0] = front + su * padStep[W];
            probe[k][1] = front + su * padStep[W] + sv * padStep[H];
            probe[k][2] = front + sv * padStep[H];
        }

        for (int s = 0; s < C; ++s) {
            const int padSlice = padBase + s * padStep[A];
            const int chunkSlice = s * chunkStep[A];

            // Classify: a face shows where a solid cell looks onto a cell that is not solid.
            for (int r = 0; r < C; ++r) {
                int pi = padSlice + r * padStep[H];
                uint8_t* rowIgnore = ignore + static_cast<size_t>(r) * C;
                engine::Vector4* rowAO = facesAO + static_cast<size_t>(r) * C;
                for (int c = 0; c < C; ++c, pi += padStep[W]) {
                    if (!S[pi] || S[pi + front]) {
                        rowIgnore[c] = 1;
                        continue;
                    }
                    rowIgnore[c] = 0;
                    float a[4];
                    for (int k = 0; k < 4; ++k)
                        a[k] = aoValue[S[pi + probe[k][0]]][S[pi + probe[k][2]]][S[pi + probe[k][1]]];
                    rowAO[c] = engine::Vector4(a[0], a[1], a[2], a[3]);
                }
            }

            // Merge runs of equal faces into rectangles, widest first, and emit them.
            for (int r = 0; r < C; ++r) {
                for (int c = 0; c < C; ++c) {
                    const size_t i = static_cast<size_t>(r) * C + c;
                    if (ignore[i]) continue;
                    ignore[i] = 1;
                    const int ci = chunkSlice + r * chunkStep[H] + c * chunkStep[W];
                    const int t0 = types[ci];
                    const Color k0 = colourTable[colourIndex[ci]];
                    const engine::Vector4 q0 = facesAO[i];
                    auto same = [&](int rr, int cc) {
                        const size_t j = static_cast<size_t>(rr) * C + cc;
                        if (ignore[j]) return false;
                        const int cj = chunkSlice + rr * chunkStep[H] + cc * chunkStep[W];
                        return types[cj] == t0 && SameColor(colourTable[colourIndex[cj]], k0) &&
                               SameAO(facesAO[j], q0);
                    };

                    int cEnd = c;
                    while (cEnd + 1 < C && same(r, cEnd + 1)) {
                        ++cEnd;
                        ignore[static_cast<size_t>(r) * C + cEnd] = 1;
                    }
                    int rEnd = r;
                    while (rEnd + 1 < C) {
                        const int rr = rEnd + 1;
                        bool all = true;
                        for (int cc = c; cc <= cEnd && all; ++cc) all = same(rr, cc);
                        if (!all) break;
                        std::memset(ignore + static_cast<size_t>(rr) * C + c, 1,
                                    static_cast<size_t>(cEnd - c + 1));
                        rEnd = rr;
                    }

                    int pos[3];
                    pos[A] = s;
                    pos[H] = r;
                    pos[W] = c;
                    const Vector3 local(static_cast<float>(pos[2]), static_cast<float>(pos[0]),
                                        static_cast<float>(pos[1]));
                    _BlockBuilder::BuildFaceAO_NewVoxel(t0, f, local, k0, q0, cEnd - c + 1, rEnd - r + 1);
                }
            }
        }
    }
}

void VoxelMap::RenderMeshBlocks(CChunk& chunk) {
    const int ox = chunk.x * CHUNK_SIZE_X, oy = chunk.y * CHUNK_SIZE_Y, oz = chunk.z * CHUNK_SIZE_Z;
    for (int z = 0; z < chunk.sizeZ(); ++z)
        for (int y = 0; y < chunk.sizeY(); ++y)
            for (int x = 0; x < chunk.sizeX(); ++x) {
                const int type = chunk.GetBlock(x, y, z);
                if (type <= 0) continue;
                const Vector3 local(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                const Vector3 world(static_cast<float>(ox + x), static_cast<float>(oy + y),
                                    static_cast<float>(oz + z));
                _BlockBuilder::Build(type, local, world, chunk.GetColor(x, y, z));
            }
}

void VoxelMap::RenderCollider(CChunk& chunk) {
    if (!chunk.go) return;
    engine::MeshCollider* mc = chunk.mc.get();
    engine::MeshFilter* mf = chunk.mf.get();
    if (mc && mf) mc->sharedMesh = mf->sharedMesh;
}

// --- chunk objects

void VoxelMap::Render(int x, int y, int z) {
    if (!chunks) return;
    CChunk* chunk = chunks->Get(x, y, z);
    if (!chunk) return;
    // A second object for the same chunk would stay in the scene, drawn and collided, with nothing
    // pointing at it.
    if (chunk->go) chunk->ReleaseObject();

    GameObject* go = GameObject::Create(fmt::format("chunk_{}_{}_{}", x, y, z));
    auto* mf = go->AddComponent<engine::MeshFilter>();
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    auto* mc = go->AddComponent<engine::MeshCollider>();
    Object::DontDestroyOnLoad(go);
    go->layer = kChunkLayer;
    if (!goMap && !m_MapLookedUp) goMap = GameObject::Find("Map");
    Transform* t = go->transform();
    if (GameObject* container = goMap.get()) t->SetParent(container->transform(), false);
    t->SetLocalPosition(Vector3(static_cast<float>(x * CHUNK_SIZE_X), static_cast<float>(y * CHUNK_SIZE_Y),
                                static_cast<float>(z * CHUNK_SIZE_Z)) *
                        _BlockBuilder::SCALE);
    t->SetLocalRotation(Quaternion::identity());
    t->SetLocalScale(Vector3::one());
    mr->SetSharedMaterial(ChunkMaterial());

    chunk->go = go;
    chunk->mf = mf;
    chunk->mr = mr;
    chunk->mc = mc;
    RenderMesh(*chunk);
    RenderCollider(*chunk);
}

bool VoxelMap::BuildsPending() {
    return m_RenderQueueNext < m_RenderQueue.size() || m_RenderQueueGlass;
}

// --- re-meshing after edits

void VoxelMap::ReMesh(CChunk& chunk) {
    if (chunk.count == 0) {
        chunk.ReleaseObject();
        return;
    }
    if (!chunk.go) {
        Render(chunk.x, chunk.y, chunk.z);
    } else {
        RenderMesh(chunk);
        RenderCollider(chunk);
    }
}

void VoxelMap::RenderDirty() {
    if (!chunks) return;
    chunks->ForEach([](CChunk& chunk) {
        if (!chunk.dirty) return;
        ReMesh(chunk);
        chunk.dirty = false;
    });
}

void VoxelMap::RenderBlock(int x, int y, int z) {
    // Division truncates toward zero, so a negative coordinate would land in chunk 0.
    if (!chunks || x < 0 || y < 0 || z < 0) return;
    const int ccx = x / CHUNK_SIZE_X, ccy = y / CHUNK_SIZE_Y, ccz = z / CHUNK_SIZE_Z;
    if (ccx >= MAP_SIZE_X || ccy >= MAP_SIZE_Y || ccz >= MAP_SIZE_Z) return;
    CChunk* chunk = chunks->Get(ccx, ccy, ccz);
    if (!chunk || !chunk->dirty) return;
    ReMesh(*chunk);
    chunk->dirty = false;

    const int lx = x % CHUNK_SIZE_X, ly = y % CHUNK_SIZE_Y, lz = z % CHUNK_SIZE_Z;
    if (lx == 0) RenderBlockNear(ccx - 1, ccy, ccz);
    if (ly == 0) RenderBlockNear(ccx, ccy - 1, ccz);
    if (lz == 0) RenderBlockNear(ccx, ccy, ccz - 1);
    if (lx == CHUNK_SIZE_X - 1) RenderBlockNear(ccx + 1, ccy, ccz);
    if (ly == CHUNK_SIZE_Y - 1) RenderBlockNear(ccx, ccy + 1, ccz);
    if (lz == CHUNK_SIZE_Z - 1) RenderBlockNear(ccx, ccy, ccz + 1);
}

void VoxelMap::RenderBlockNear(int x, int y, int z) {
    if (!chunks) return;
    if (CChunk* chunk = chunks->Get(x, y, z)) ReMesh(*chunk);
}

// --- columns of the streaming radius

void VoxelMap::ClearChunksMeshes(int x, int z) {
    if (!chunks) return;
    for (int y = 0; y < MAP_SIZE_Y; ++y)
        if (CChunk* chunk = chunks->Get(x, y, z)) chunk->ReleaseObject();
}

void VoxelMap::SetActiveChunks(int x, int z, bool active) {
    if (!chunks) return;
    for (int y = 0; y < MAP_SIZE_Y; ++y) {
        CChunk* chunk = chunks->Get(x, y, z);
        if (!chunk) continue;
        GameObject* go = chunk->go.get();
        if (active && !go) {
            ReMesh(*chunk);
            chunk->dirty = false;
        } else if (go) {
            go->SetActive(active);
        }
    }
}
