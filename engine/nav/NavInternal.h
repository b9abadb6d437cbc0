// The navigation facility's own view of a built mesh (Detour objects) and of its registry of
// meshes and agents. Internal to engine/nav; includes Detour.
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavSystem.h"

namespace engine {

class NavMeshData;

namespace nav {

inline constexpr int kMaxAgents = 128;
inline constexpr int kMaxPathPolys = 2048;
inline constexpr int kMaxCorners = 256;
// How far from a point the mesh is looked for (half box), when a point is placed on the mesh.
inline constexpr float kPlaceHalfExtents[3] = {2.0f, 4.0f, 2.0f};

struct DetourDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

struct MeshImpl {
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    std::unique_ptr<dtCrowd, DetourDeleter> crowd;
    dtQueryFilter filter;
    float maxAgentRadius = 2.0f;

    // The polygon nearest to p within the half box, and the nearest point on it; 0 when none.
    dtPolyRef Nearest(const Vector3& p, const float* halfExtents, Vector3* nearest) const;
};

inline const float* Ptr(const Vector3& v) {
    return &v.x;
}
inline Vector3 Vec(const float* f) {
    return Vector3(f[0], f[1], f[2]);
}

// Areas of our meshes: everything walkable is one area, with flag 1 (Detour's default filter
// excludes polygons without flags).
inline constexpr unsigned short kWalkFlag = 1;

}  // namespace nav
}  // namespace engine
