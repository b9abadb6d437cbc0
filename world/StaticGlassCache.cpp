#include "world/StaticGlassCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/MeshFilter.h"
#include "world/CChunk.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

namespace {

using Rect = StaticGlassCache::Rect;

// A sub-mesh is closed once the running vertex count passes this.
constexpr int kSubMeshVertices = 65000;

// --- the state kept between rebuilds

// Per face direction, per slice along its axis: the rectangles in the order the sweep makes them
// (by first cell, row by row).
std::vector<std::vector<Rect>> g_slices[6];
bool g_valid = false;
// The world the rectangles were made for: sizes along y, z, x and the chunk edge.
int g_size[3] = {0, 0, 0};
int g_edge = 0;
// Cells changed since, as x, y, z triples; too many and the next rebuild sweeps everything.
std::vector<int> g_pending;
bool g_overflow = false;
// Region edges and regions along x, y, z; the records of all but the first, and which need a new
// mesh.
int g_edges[3] = {1, 1, 1};
int g_regions[3] = {0, 0, 0};
std::vector<std::unique_ptr<CChunk>> g_records;
std::vector<uint8_t> g_dirty;

bool IsStatic(int t) {
    return t >= 0 && t <= 255 && VoxelAtlas::BlockCategories[t] == BlockCategory::GlassStatic;
}

bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Loop axes of a face: slice, height, width, as indices into a cell position (0 = y, 1 = z, 2 = x).
struct Axes {
    int A, H, W;
};
Axes AxesOf(int f) {
    return {VoxelMap::m_ArrayDirections[f][0], VoxelMap::m_ArrayDirections[f][1],
            VoxelMap::m_ArrayDirections[f][2]};
}

void CellPos(const Axes& a, int s, int r, int c, int& x, int& y, int& z) {
    int pos[3];
    pos[a.A] = s;
    pos[a.H] = r;
    pos[a.W] = c;
    x = pos[2];
    y = pos[0];
    z = pos[1];
}

bool InsideWorld(int x, int y, int z) {
    return x >= 0 && y >= 0 && z >= 0 && x < VoxelMap::BLOCK_SIZE_X && y < VoxelMap::BLOCK_SIZE_Y &&
           z < VoxelMap::BLOCK_SIZE_Z;
}

// The type at a cell inside the world; 0 in a missing chunk.
int TypeAt(int x, int y, int z) {
    const int C = g_edge;
    const CChunk* chunk = VoxelMap::chunks->Get(x / C, y / C, z / C);
    return chunk ? chunk->GetBlock(x % C, y % C, z % C) : 0;
}

// Whether the cell (s, r, c) of face f's slices shows a static glass face, and with what type and
// colour: static glass looking onto a cell without static glass (the world's edge counts as open).
bool FaceAt(int f, int s, int r, int c, int& type, Color& color) {
    const Axes a = AxesOf(f);
    int x, y, z;
    CellPos(a, s, r, c, x, y, z);
    const int C = g_edge;
    const CChunk* chunk = VoxelMap::chunks->Get(x / C, y / C, z / C);
    if (!chunk || chunk->StaticGlassCount <= 0) return false;
    const int i = chunk->Index(x % C, y % C, z % C);
    if (i < 0 || !IsStatic(chunk->block[static_cast<size_t>(i)])) return false;
    const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
    const int fx = x + static_cast<int>(d.x), fy = y + static_cast<int>(d.y), fz = z + static_cast<int>(d.z);
    if (InsideWorld(fx, fy, fz) && IsStatic(TypeAt(fx, fy, fz))) return false;
    type = chunk->block[static_cast<size_t>(i)];
    color = chunk->color[static_cast<size_t>(i)];
    return true;
}

size_t RegionOf(int x, int y, int z) {
    const int rx = x / g_edges[0], ry = y / g_edges[1], rz = z / g_edges[2];
    return (static_cast<size_t>(rx) * g_regions[1] + ry) * g_regions[2] + rz;
}

bool Usable() {
    const int C = VoxelMap::CHUNK_SIZE_X;
    return VoxelMap::chunks && C > 0 && VoxelMap::CHUNK_SIZE_Y == C && VoxelMap::CHUNK_SIZE_Z == C &&
           VoxelMap::BLOCK_SIZE_X > 0 && VoxelMap::BLOCK_SIZE_Y > 0 && VoxelMap::BLOCK_SIZE_Z > 0;
}

// --- the sweep of one slice, as the whole-world sweep does it

// The type and colour of the cell (s, r, c) of face f's slices, known to hold static glass.
void CellKey(int f, int s, int r, int c, int& type, Color& color) {
    int x, y, z;
    CellPos(AxesOf(f), s, r, c, x, y, z);
    const int C = g_edge;
    const CChunk* chunk = VoxelMap::chunks->Get(x / C, y / C, z / C);
    const size_t i = static_cast<size_t>(chunk->Index(x % C, y % C, z % C));
    type = chunk->block[i];
    color = chunk->color[i];
}

// The face grid is VoxelMap's, as large as the world's largest face, kept between sweeps.
void SweepSlice(int f, int s, std::vector<Rect>& out) {
    const Axes a = AxesOf(f);
    const int rows = g_size[a.H], cols = g_size[a.W];
    uint8_t* shown = VoxelMap::m_StaticGlassIgnoreFaces.data();
    const int C = g_edge;

    // Classify; runs along the width start on chunk borders, so a chunk without static glass is
    // passed over whole.
    for (int r = 0; r < rows; ++r) {
        uint8_t* row = shown + static_cast<size_t>(r) * cols;
        for (int c = 0; c < cols;) {
            int x, y, z;
            CellPos(a, s, r, c, x, y, z);
            const CChunk* chunk = VoxelMap::chunks->Get(x / C, y / C, z / C);
            if (!chunk || chunk->StaticGlassCount <= 0) {
                const int end = std::min(cols, (c / C + 1) * C);
                std::memset(row + c, 0, static_cast<size_t>(end - c));
                c = end;
                continue;
            }
            int type;
            Color color;
            row[c] = FaceAt(f, s, r, c, type, color) ? 1 : 0;
            ++c;
        }
    }

    // Merge runs of equal faces into rectangles, widest first.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const size_t i = static_cast<size_t>(r) * cols + c;
            if (!shown[i]) continue;
            shown[i] = 0;
            int t0;
            Color k0;
            CellKey(f, s, r, c, t0, k0);
            auto same = [&](int rr, int cc) {
                if (!shown[static_cast<size_t>(rr) * cols + cc]) return false;
                int t;
                Color k;
                CellKey(f, s, rr, cc, t, k);
                return t == t0 && SameColor(k, k0);
            };
            int cEnd = c;
            while (cEnd + 1 < cols && same(r, cEnd + 1)) shown[static_cast<size_t>(r) * cols + ++cEnd] = 0;
            int rEnd = r;
            while (rEnd + 1 < rows) {
                const int rr = rEnd + 1;
                bool all = true;
                for (int cc = c; cc <= cEnd && all; ++cc) all = same(rr, cc);
                if (!all) break;
                std::memset(shown + static_cast<size_t>(rr) * cols + c, 0, static_cast<size_t>(cEnd - c + 1));
                rEnd = rr;
            }
            out.push_back({r, c, cEnd - c + 1, rEnd - r + 1, t0, k0});
        }
}

void ReleaseRegions() {
    for (auto& record : g_records)
        if (record) record->ReleaseObject();
    g_records.clear();
    g_dirty.clear();
}

}  // namespace

// --- life cycle

void StaticGlassCache::ResetStatic() {
    Invalidate();
    g_records.clear();
    g_dirty.clear();
    std::fill(std::begin(g_size), std::end(g_size), 0);
    std::fill(std::begin(g_edges), std::end(g_edges), 1);
    std::fill(std::begin(g_regions), std::end(g_regions), 0);
    g_edge = 0;
}

void StaticGlassCache::Invalidate() {
    g_valid = false;
    g_pending.clear();
    g_overflow = false;
    for (auto& slices : g_slices) slices.clear();
}

void StaticGlassCache::Release() {
    Invalidate();
    ReleaseRegions();
}

void StaticGlassCache::NoteEdit(int x, int y, int z) {
    if (!g_valid || g_overflow) return;
    if (g_pending.size() / 3 >= kMaxPendingEdits) {
        g_overflow = true;
        g_pending.clear();
        return;
    }
    g_pending.insert(g_pending.end(), {x, y, z});
}

const std::vector<StaticGlassCache::Rect>& StaticGlassCache::Slice(int face, int slice) {
    static const std::vector<Rect> none;
    if (face < 0 || face >= 6 || slice < 0 || static_cast<size_t>(slice) >= g_slices[face].size())
        return none;
    return g_slices[face][static_cast<size_t>(slice)];
}

std::vector<CChunk*> StaticGlassCache::Records(CChunk& first) {
    std::vector<CChunk*> out{&first};
    for (size_t i = 1; i < g_records.size(); ++i)
        if (g_records[i]) out.push_back(g_records[i].get());
    return out;
}

// --- bringing the rectangles up to date

void StaticGlassCache::SweepAll() {
    for (auto& slices : g_slices) slices.clear();
    g_size[0] = std::max(VoxelMap::BLOCK_SIZE_Y, 0);
    g_size[1] = std::max(VoxelMap::BLOCK_SIZE_Z, 0);
    g_size[2] = std::max(VoxelMap::BLOCK_SIZE_X, 0);
    g_edge = VoxelMap::CHUNK_SIZE_X;
    const bool one = g_size[2] <= kOneRegionX && g_size[0] <= kOneRegionY && g_size[1] <= kOneRegionZ;
    g_edges[0] = one ? std::max(1, g_size[2]) : kRegionX;
    g_edges[1] = one ? std::max(1, g_size[0]) : kRegionY;
    g_edges[2] = one ? std::max(1, g_size[1]) : kRegionZ;
    // At least one region along each axis, so that an empty world still has its first record.
    const int regions[3] = {std::max(1, (g_size[2] + g_edges[0] - 1) / g_edges[0]),
                            std::max(1, (g_size[0] + g_edges[1] - 1) / g_edges[1]),
                            std::max(1, (g_size[1] + g_edges[2] - 1) / g_edges[2])};
    const size_t count = static_cast<size_t>(regions[0]) * regions[1] * regions[2];
    if (count != g_records.size()) {
        ReleaseRegions();
        g_records.resize(count);
    }
    std::copy(regions, regions + 3, g_regions);
    // Regions to build: the first (it always has its record), those with an object to bring up to
    // date, and those that get rectangles below. A large world's empty regions cost nothing.
    g_dirty.assign(count, 0);
    g_dirty[0] = 1;
    for (size_t i = 1; i < g_records.size(); ++i)
        if (g_records[i] && g_records[i]->go) g_dirty[i] = 1;
    if (Usable()) {
        // The chunk layers along each axis (y, z, x) that hold static glass. A slice through a layer
        // without any has no faces, so a large, mostly empty world is not swept cell by cell.
        std::vector<uint8_t> layers[3];
        layers[0].assign(static_cast<size_t>(std::max(VoxelMap::MAP_SIZE_Y, 0)), 0);
        layers[1].assign(static_cast<size_t>(std::max(VoxelMap::MAP_SIZE_Z, 0)), 0);
        layers[2].assign(static_cast<size_t>(std::max(VoxelMap::MAP_SIZE_X, 0)), 0);
        VoxelMap::chunks->ForEach([&](const CChunk& chunk) {
            if (chunk.StaticGlassCount <= 0 || static_cast<size_t>(chunk.y) >= layers[0].size() ||
                static_cast<size_t>(chunk.z) >= layers[1].size() ||
                static_cast<size_t>(chunk.x) >= layers[2].size())
                return;
            layers[0][static_cast<size_t>(chunk.y)] = 1;
            layers[1][static_cast<size_t>(chunk.z)] = 1;
            layers[2][static_cast<size_t>(chunk.x)] = 1;
        });
        // The face grid of a slice's sweep, only when some chunk holds static glass.
        if (std::find(layers[0].begin(), layers[0].end(), 1) != layers[0].end()) {
            const size_t M = static_cast<size_t>(std::max({g_size[0], g_size[1], g_size[2]}));
            if (VoxelMap::m_StaticGlassIgnoreFaces.size() != M * M)
                VoxelMap::m_StaticGlassIgnoreFaces.assign(M * M, 0);
        }
        for (int f = 0; f < 6; ++f) {
            const Axes a = AxesOf(f);
            g_slices[f].resize(static_cast<size_t>(g_size[a.A]));
            const std::vector<uint8_t>& layer = layers[a.A];
            for (int s = 0; s < g_size[a.A]; ++s) {
                const size_t l = g_edge > 0 ? static_cast<size_t>(s / g_edge) : 0;
                if (l < layer.size() && !layer[l]) continue;  // cleared above, stays empty
                SweepSlice(f, s, g_slices[f][static_cast<size_t>(s)]);
                for (const Rect& q : g_slices[f][static_cast<size_t>(s)]) MarkOwner(f, s, q);
            }
        }
    }
    g_valid = Usable();
}

void StaticGlassCache::MarkOwner(int face, int slice, const Rect& rect) {
    int x, y, z;
    CellPos(AxesOf(face), slice, rect.r, rect.c, x, y, z);
    g_dirty[RegionOf(x, y, z)] = 1;
}

void StaticGlassCache::ApplyEdits() {
    // A changed cell can change its own face in each direction and the face of the cell behind it.
    std::map<std::pair<int, int>, std::vector<int>> touched;
    for (size_t i = 0; i + 2 < g_pending.size(); i += 3) {
        const int x = g_pending[i], y = g_pending[i + 1], z = g_pending[i + 2];
        for (int f = 0; f < 6; ++f) {
            const Axes a = AxesOf(f);
            const Vector3& d = _BlockBuilder::directions[static_cast<size_t>(f)];
            const int cells[2][3] = {
                {x, y, z}, {x - static_cast<int>(d.x), y - static_cast<int>(d.y), z - static_cast<int>(d.z)}};
            for (const auto& p : cells) {
                if (!InsideWorld(p[0], p[1], p[2])) continue;
                const int pos[3] = {p[1], p[2], p[0]};
                touched[{f, pos[a.A]}].push_back(pos[a.H] * g_size[a.W] + pos[a.W]);
            }
        }
    }
    for (auto& [key, cells] : touched) {
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        UpdateSlice(key.first, key.second, cells);
    }
}

void StaticGlassCache::UpdateSlice(int f, int s, const std::vector<int>& changed) {
    const Axes a = AxesOf(f);
    const int rows = g_size[a.H], cols = g_size[a.W];
    std::vector<Rect>& list = g_slices[f][static_cast<size_t>(s)];

    struct Key {
        int type = 0;
        Color color;
        bool operator==(const Key& o) const { return type == o.type && SameColor(color, o.color); }
    };
    // What the changed cells showed before: the rectangle over them, if any.
    std::unordered_map<int, std::optional<Key>> before;
    for (int cell : changed) {
        const int r = cell / cols, c = cell % cols;
        std::optional<Key> k;
        for (const Rect& q : list)
            if (r >= q.r && r < q.r + q.h && c >= q.c && c < q.c + q.w) {
                k = Key{q.type, q.color};
                break;
            }
        before[cell] = k;
    }
    std::unordered_map<int, std::optional<Key>> now;
    auto keyNow = [&](int cell) -> std::optional<Key> {
        auto it = now.find(cell);
        if (it != now.end()) return it->second;
        Key k;
        std::optional<Key> v;
        if (FaceAt(f, s, cell / cols, cell % cols, k.type, k.color)) v = k;
        now[cell] = v;
        return v;
    };
    auto keyBefore = [&](int cell) -> std::optional<Key> {
        auto it = before.find(cell);
        return it != before.end() ? it->second : keyNow(cell);
    };
    // The run of equal faces a cell belongs to: every face reachable through neighbours of the same
    // type and colour. Rectangles never leave their run, so runs are merged independently.
    auto run = [&](int start, auto keyOf, std::unordered_set<int>& into) {
        const std::optional<Key> k = keyOf(start);
        if (!k || into.count(start)) return;
        std::vector<int> todo{start};
        into.insert(start);
        while (!todo.empty()) {
            const int cell = todo.back();
            todo.pop_back();
            const int r = cell / cols, c = cell % cols;
            const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= rows || n[1] >= cols) continue;
                const int j = n[0] * cols + n[1];
                if (into.count(j)) continue;
                const std::optional<Key> kj = keyOf(j);
                if (!kj || !(*kj == *k)) continue;
                into.insert(j);
                todo.push_back(j);
            }
        }
    };
    // The runs through the changed cells before the edits, then every run now through those cells.
    std::unordered_set<int> old, fresh;
    for (int cell : changed) run(cell, keyBefore, old);
    for (int cell : changed) run(cell, keyNow, fresh);
    for (int cell : old) run(cell, keyNow, fresh);

    // Drop the rectangles of the old runs and of the runs now joined to them.
    std::vector<Rect> kept;
    kept.reserve(list.size());
    for (const Rect& q : list) {
        const int first = q.r * cols + q.c;
        if (old.count(first) || fresh.count(first))
            MarkOwner(f, s, q);
        else
            kept.push_back(q);
    }

    // Merge the runs of now again, in sweep order.
    std::vector<int> order(fresh.begin(), fresh.end());
    std::sort(order.begin(), order.end());
    std::unordered_set<int> covered;
    std::vector<Rect> made;
    for (int cell : order) {
        if (covered.count(cell)) continue;
        covered.insert(cell);
        const int r = cell / cols, c = cell % cols;
        const Key k0 = *keyNow(cell);
        auto same = [&](int rr, int cc) {
            const int j = rr * cols + cc;
            if (!fresh.count(j) || covered.count(j)) return false;
            const std::optional<Key> k = keyNow(j);
            return k && *k == k0;
        };
        int cEnd = c;
        while (cEnd + 1 < cols && same(r, cEnd + 1)) covered.insert(r * cols + ++cEnd);
        int rEnd = r;
        while (rEnd + 1 < rows) {
            const int rr = rEnd + 1;
            bool all = true;
            for (int cc = c; cc <= cEnd && all; ++cc) all = same(rr, cc);
            if (!all) break;
            for (int cc = c; cc <= cEnd; ++cc) covered.insert(rr * cols + cc);
            rEnd = rr;
        }
        made.push_back({r, c, cEnd - c + 1, rEnd - r + 1, k0.type, k0.color});
        MarkOwner(f, s, made.back());
    }

    list.clear();
    std::merge(kept.begin(), kept.end(), made.begin(), made.end(), std::back_inserter(list),
               [](const Rect& p, const Rect& q) { return p.r != q.r ? p.r < q.r : p.c < q.c; });
}

// --- meshes

void StaticGlassCache::BuildRegion(size_t region, CChunk& record) {
    _MeshBuilder::Create();
    // The region's block range along y, z, x.
    const size_t rx = region / (static_cast<size_t>(g_regions[1]) * g_regions[2]);
    const size_t ry = (region / g_regions[2]) % g_regions[1];
    const size_t rz = region % g_regions[2];
    const int lo[3] = {static_cast<int>(ry) * g_edges[1], static_cast<int>(rz) * g_edges[2],
                       static_cast<int>(rx) * g_edges[0]};
    const int hi[3] = {std::min(g_size[0], lo[0] + g_edges[1]), std::min(g_size[1], lo[1] + g_edges[2]),
                       std::min(g_size[2], lo[2] + g_edges[0])};
    int n = 0;
    int submesh = 0;
    for (int f = 0; f < 6; ++f) {
        const Axes a = AxesOf(f);
        for (int s = lo[a.A]; s < hi[a.A] && static_cast<size_t>(s) < g_slices[f].size(); ++s) {
            const std::vector<Rect>& list = g_slices[f][static_cast<size_t>(s)];
            auto it = std::lower_bound(list.begin(), list.end(), lo[a.H],
                                       [](const Rect& q, int r) { return q.r < r; });
            for (; it != list.end() && it->r < hi[a.H]; ++it) {
                if (it->c < lo[a.W] || it->c >= hi[a.W]) continue;
                int x, y, z;
                CellPos(a, s, it->r, it->c, x, y, z);
                if (n > kSubMeshVertices) {
                    ++submesh;
                    n = 4;
                } else {
                    n += 4;
                }
                _BlockBuilder::BuildFaceGlass_NewVoxel(
                    it->type, f, Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)),
                    it->color, it->w, it->h, submesh);
            }
        }
    }
    if (_MeshBuilder::GetVerticesCount() > 0 && !record.go)
        VoxelMap::MakeGlassObject(record, fmt::format("glasschunk_static_{}_{}_{}", rx, ry, rz));
    VoxelMap::TakeStaticGlassMesh(record);
}

void StaticGlassCache::Render(CChunk& first) {
    const bool sameWorld = g_size[0] == VoxelMap::BLOCK_SIZE_Y && g_size[1] == VoxelMap::BLOCK_SIZE_Z &&
                           g_size[2] == VoxelMap::BLOCK_SIZE_X && g_edge == VoxelMap::CHUNK_SIZE_X;
    // A rebuild asked for without an edit (a freshly filled world) sweeps everything, as does a
    // world that changed under the rectangles.
    if (!g_valid || g_overflow || g_pending.empty() || !sameWorld || !Usable())
        SweepAll();
    else
        ApplyEdits();
    g_pending.clear();
    g_overflow = false;

    // A record whose object was just made has no mesh yet.
    if (!first.mf || !first.mf->sharedMesh) g_dirty[0] = 1;
    for (size_t i = 0; i < g_dirty.size(); ++i) {
        if (!g_dirty[i]) continue;
        g_dirty[i] = 0;
        if (i == 0) {
            BuildRegion(0, first);
            continue;
        }
        if (!g_records[i]) g_records[i] = std::make_unique<CChunk>(0, 0, 0);
        BuildRegion(i, *g_records[i]);
        VoxelMap::RenderCollider(*g_records[i]);
    }
}
