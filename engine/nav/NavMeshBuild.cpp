// The Recast build of a NavMeshData: the geometry is cut into square tiles, each tile is voxelised
// on its own (with a border so that tiles meet), turned into polygons and added to one Detour mesh.
//
// Cell sizes: across, a third of the agent radius; up, 1/32 m. Recast puts a floor at the cell
// above the one its height falls in, so a step counts as the difference of the two whole cell
// numbers: within one cell of its true height. At 1/32 m that keeps a 0.7 step (22.4 cells) within
// a climb of 0.75 (24 cells) and a 0.8 step (25.6 cells) beyond it, wherever the floors lie.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/io/Debug.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"

namespace engine {

namespace {

constexpr float kCellHeight = 1.0f / 32.0f;
// Tile width without its border. At an agent radius of 0.5 a cell is 0.1667 m, so a tile is about
// 10.67 m across.
constexpr int kTileCells = 64;
constexpr int kVertsPerPoly = 6;
// Detour numbers polygons in 22 bits shared between the tile and the polygon within it.
constexpr int kRefBits = 22;
// At the full 14 tile bits, 8 of the 22 are left, so a tile can number at most 256 polygons.
constexpr int kMaxTileBits = 14;
// Recast's spans are 13 bits high.
constexpr float kMaxHeightRange = ((1 << 13) - 2) * kCellHeight;
constexpr int kMaxGridCells = 1 << 14;

// One overload per Recast type, so every early return in BuildTile frees each object with its
// matching function.
struct RcDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RcPtr = std::unique_ptr<T, RcDeleter>;

int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds up: 8 gives 3, and so does 5. Build passes a power of two, for which it is exact.
int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) ++r;
    return r;
}

// The radius must be above zero because the cell size is a third of it and later divides. The
// slope need only be finite, since Build clamps it.
bool Finite(const NavMeshBuildSettings& s) {
    return std::isfinite(s.agentRadius) && std::isfinite(s.agentHeight) && std::isfinite(s.agentClimb) &&
           std::isfinite(s.agentSlope) && s.agentRadius > 0 && s.agentHeight > 0 && s.agentClimb >= 0;
}

// One tile's polygons as Detour data (owned by the caller, freed with dtFree), or none.
unsigned char* BuildTile(rcContext& ctx, const rcConfig& base, int tx, int ty, const float* verts, int nverts,
                         const std::vector<std::vector<int>>& buckets, int tilesX,
                         const std::vector<int>& tris, const std::vector<unsigned char>& areas,
                         const NavMeshBuildSettings& s, int* size) {
    // Only the horizontal bounds are the tile's own; the vertical ones stay those of the whole
    // mesh. At radius 0.5 the border is 6 cells, or 1 m, so tile 1 covers from 9.67 m to 22.33 m
    // past the origin.
    rcConfig cfg = base;
    const float tileWorld = kTileCells * cfg.cs;
    cfg.bmin[0] = base.bmin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[2] = base.bmin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = base.bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[2] = base.bmin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

    const std::vector<int>& mine = buckets[ty * tilesX + tx];
    if (mine.empty()) return nullptr;

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Triangles are copied per tile but keep their indices into the shared vertex array. The areas
    // must stay parallel to them, one for each three indices.
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    tileTris.reserve(mine.size() * 3);
    tileAreas.reserve(mine.size());
    for (int t : mine) {
        tileTris.insert(tileTris.end(), tris.begin() + t * 3, tris.begin() + t * 3 + 3);
        tileAreas.push_back(areas[t]);
    }
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tileTris.data(), tileAreas.data(),
                              static_cast<int>(tileAreas.size()), *solid, cfg.walkableClimb))
        return nullptr;
    // This pass can make spans walkable again, while the next two only take walkability away. Run
    // after them, it could restore spans they had rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return nullptr;
    solid.reset();
    if (chf->spanCount == 0) return nullptr;
    // Pulls the walkable area back from walls and edges by the agent's radius, so that a path for
    // the agent's centre needs no further clearance. It has to come before the regions, which are
    // cut from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return nullptr;
    if (cset->nconts == 0) return nullptr;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return nullptr;
    // Polygons hold 16-bit vertex indices in which 0xffff means no vertex, so a mesh that would
    // reach that number is refused.
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return nullptr;

    // Detour's query filter passes a polygon only when it has one of the included flags, so a
    // polygon left at 0 can't be walked on.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? nav::kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the cell counts of the same names in the Recast
    // configuration.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // The contour step has already taken the border off these bounds, so they are the tile's own
    // square. The bounds in cfg still include it and would misplace the tile.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    // The polygons are copied into one new block, so the Recast objects may be freed on return.
    if (!dtCreateNavMeshData(&params, &data, size)) return nullptr;
    return data;
}

}  // namespace

// Corners are stored anew for each triangle, even when shared. The build voxelises triangles one
// by one and doesn't need them joined.
void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

NavMeshData::~NavMeshData() = default;

int NavMeshData::polygonCount() const {
    int n = 0;
    const dtNavMesh* mesh = m_impl->mesh.get();
    // Walks slots rather than tiles: the slot count is rounded up to a power of two and tiles may
    // yield nothing, so slots without a header are passed over.
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

// Filters the input, derives the cell settings, sorts triangles into tiles, builds each tile, then
// sets up the query and crowd on the finished mesh. A tile that yields nothing leaves a gap; the
// result is null only when the input or limits are refused, no tile is added or a Detour object
// can't be set up.
std::shared_ptr<NavMeshData> NavMeshData::Build(const NavMeshGeometry& geometry,
                                                const NavMeshBuildSettings& s) {
    if (geometry.empty() || !Finite(s)) return nullptr;

    // Only finite vertices and triangles that refer to them take part.
    const int nverts = static_cast<int>(geometry.vertices.size());
    // Holds all vertices, unusable ones too, so that the triangle indices still fit; triangles
    // naming a bad vertex are dropped below.
    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    for (const Vector3& v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<int> tris;
    tris.reserve(geometry.triangles.size());
    for (size_t i = 0; i + 2 < geometry.triangles.size(); i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            const int idx = geometry.triangles[i + k];
            ok = ok && idx >= 0 && idx < nverts;
            // The vertex is read only once its index has passed the range check.
            if (ok) {
                const Vector3& v = geometry.vertices[idx];
                ok = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
            }
        }
        if (ok) tris.insert(tris.end(), geometry.triangles.begin() + i, geometry.triangles.begin() + i + 3);
    }
    const int ntris = static_cast<int>(tris.size() / 3);
    if (ntris == 0) return nullptr;

    // Taken over the kept triangles only, so a stray or non-finite vertex can't stretch the grid.
    Vector3 mn(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), mx = -mn;
    for (int t : tris) {
        mn = Vector3::Min(mn, geometry.vertices[t]);
        mx = Vector3::Max(mx, geometry.vertices[t]);
    }

    rcConfig cfg{};
    cfg.cs = s.agentRadius / 3.0f;
    cfg.ch = kCellHeight;
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.0f);
    // Height and radius round up and climb rounds down, so the mesh never promises more than the
    // agent can do. The 1e-4 absorbs float error: a radius of 3.0000002 cells stays 3 instead of
    // becoming 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch - 1e-4f));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch + 1e-4f));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Derived from metres so that the areas hold for any cell size: at radius 0.5 these are 36 and
    // 576 cells.
    cfg.minRegionArea = static_cast<int>(rcSqr(2.0f / cfg.cs) / 4);  // about a quarter of 2 m across
    cfg.mergeRegionArea = static_cast<int>(rcSqr(4.0f / cfg.cs));
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.tileSize = kTileCells;
    // Room for the erosion plus 3 cells, so that the false edge of the voxel field doesn't eat
    // into the tile. With a radius of 3 cells the border is 6 and the field 76 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = 0.2f;
    cfg.bmin[0] = std::floor(mn.x);
    cfg.bmin[1] = std::floor(mn.y);
    cfg.bmin[2] = std::floor(mn.z);
    cfg.bmax[0] = mx.x;
    cfg.bmax[1] = mx.y + s.agentHeight;
    cfg.bmax[2] = mx.z;
    // The limit is 8190 cells, or 255.9375 m, and the agent's height added above counts towards
    // it.
    if (cfg.bmax[1] - cfg.bmin[1] > kMaxHeightRange) {
        Debug::LogErrorf("navigation mesh: the geometry is {} m high, more than {} m",
                         cfg.bmax[1] - cfg.bmin[1], kMaxHeightRange);
        return nullptr;
    }
    int gw = 0, gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    // Checked before the tile counts are multiplied: at most 16384 tiles along each axis keeps the
    // product within an int.
    if (gw > kMaxGridCells * kTileCells || gh > kMaxGridCells * kTileCells) {
        Debug::LogErrorf("navigation mesh: the geometry is too wide ({} x {} cells)", gw, gh);
        return nullptr;
    }
    // Rounds up, so 65 cells take 2 tiles. Geometry with no width, such as an upright wall, still
    // gets one.
    const int tilesX = std::max(1, (gw + kTileCells - 1) / kTileCells);
    const int tilesY = std::max(1, (gh + kTileCells - 1) / kTileCells);
    const int tileBits = Log2(NextPow2(tilesX * tilesY));
    if (tileBits > kMaxTileBits) {
        Debug::LogErrorf("navigation mesh: the geometry needs {} x {} tiles, too many", tilesX, tilesY);
        return nullptr;
    }

    rcContext ctx(false);
    // Zero means not walkable; the call below marks only triangles that face up within the slope
    // limit, which makes their winding matter. The rest are still voxelised, as obstacles.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());

    // Each triangle goes to every tile its footprint (with the tile border) touches.
    std::vector<std::vector<int>> buckets(static_cast<size_t>(tilesX) * tilesY);
    const float tileWorld = kTileCells * cfg.cs;
    const float border = cfg.borderSize * cfg.cs;
    for (int t = 0; t < ntris; ++t) {
        float x0 = Mathf::Infinity, x1 = -Mathf::Infinity, z0 = Mathf::Infinity, z1 = -Mathf::Infinity;
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = geometry.vertices[tris[t * 3 + k]];
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            z0 = std::min(z0, v.z);
            z1 = std::max(z1, v.z);
        }
        // With 10.67 m tiles and a 1 m border, a triangle from 10 to 11 m goes to tiles 0 and 1.
        // The clamp catches the border reaching past the outer tiles.
        const int ax =
            std::clamp(static_cast<int>(std::floor((x0 - border - cfg.bmin[0]) / tileWorld)), 0, tilesX - 1);
        const int bx =
            std::clamp(static_cast<int>(std::floor((x1 + border - cfg.bmin[0]) / tileWorld)), 0, tilesX - 1);
        const int az =
            std::clamp(static_cast<int>(std::floor((z0 - border - cfg.bmin[2]) / tileWorld)), 0, tilesY - 1);
        const int bz =
            std::clamp(static_cast<int>(std::floor((z1 + border - cfg.bmin[2]) / tileWorld)), 0, tilesY - 1);
        for (int z = az; z <= bz; ++z)
            for (int x = ax; x <= bx; ++x) buckets[static_cast<size_t>(z) * tilesX + x].push_back(t);
    }

    auto impl = std::make_unique<nav::MeshImpl>();
    impl->mesh.reset(dtAllocNavMesh());
    if (!impl->mesh) return nullptr;
    // Origin and tile size must match those BuildTile uses, since tiles are found by their grid
    // position.
    dtNavMeshParams params{};
    rcVcopy(params.orig, cfg.bmin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    // 15 tiles round up to 16, or 4 bits, which leaves 18 bits: 262144 polygons a tile.
    params.maxPolys = 1 << (kRefBits - tileBits);
    if (dtStatusFailed(impl->mesh->init(&params))) return nullptr;

    int added = 0;
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            int size = 0;
            unsigned char* data =
                BuildTile(ctx, cfg, tx, ty, verts.data(), nverts, buckets, tilesX, tris, areas, s, &size);
            if (!data) continue;
            // The mesh takes ownership of the data only when this succeeds, so a refused tile is
            // freed here.
            if (dtStatusFailed(impl->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            ++added;
        }
    if (added == 0) return nullptr;

    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), 4096))) return nullptr;
    impl->crowd.reset(dtAllocCrowd());
    // The largest radius the crowd is set up for: 2 m for agents up to 1 m, twice the agent's
    // radius beyond that.
    impl->maxAgentRadius = std::max(2.0f, s.agentRadius * 2);
    if (!impl->crowd || !impl->crowd->init(nav::kMaxAgents, impl->maxAgentRadius, impl->mesh.get()))
        return nullptr;

    std::shared_ptr<NavMeshData> out(new NavMeshData());
    out->m_settings = s;
    // The minimum is the floored grid origin, while the maximum is the geometry's own, without the
    // agent height added for the build.
    out->m_bounds.SetMinMax(Vector3(cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]), mx);
    out->m_impl = std::move(impl);
    return out;
}

}  // namespace engine
