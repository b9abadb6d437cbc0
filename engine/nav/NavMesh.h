// Navigation meshes: built at run time from the colliders on a layer mask with Recast, queried with
// Detour. A built mesh is a NavMeshData; it takes part in queries and carries agents while it is
// added (NavMeshSurface adds the data it builds while it is enabled). Queries go to the newest
// added data. Everything runs on the main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

namespace nav {
struct MeshImpl;
}

// What the mesh is built for. Lengths in metres, the slope in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.75f;
    float agentSlope = 45.0f;
};

// Triangles in world space, as the build takes them.
struct NavMeshGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices each

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    bool empty() const { return triangles.empty(); }
};

// The geometry of every enabled, solid collider of an active object whose layer is in the mask, in
// the active scene and among the objects kept across loads. Boxes and meshes give their faces;
// spheres and capsules give the box around them.
NavMeshGeometry CollectColliderGeometry(int layerMask);

class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // None when the geometry holds nothing walkable or the settings cannot be built.
    static std::shared_ptr<NavMeshData> Build(const NavMeshGeometry& geometry,
                                              const NavMeshBuildSettings& settings);

    const NavMeshBuildSettings& settings() const { return m_settings; }
    int polygonCount() const;
    Bounds bounds() const { return m_bounds; }

    nav::MeshImpl& impl() { return *m_impl; }

private:
    NavMeshData() = default;
    NavMeshBuildSettings m_settings;
    Bounds m_bounds;
    std::unique_ptr<nav::MeshImpl> m_impl;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// The corners of a path, from its start to its end; a partial path ends at the point of the mesh
// nearest to the target that the start can reach.
struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavMeshHit {
    Vector3 position;
    float distance = Mathf::Infinity;
    bool hit = false;
};

class NavMesh {
public:
    static constexpr int kAllAreas = -1;

    // Paths between two points on or near the mesh. False (and an invalid path) when either end is
    // not near any mesh; a target that cannot be reached gives a partial path.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    // The point of the mesh nearest to `position` within maxDistance.
    static bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask);

    static void AddNavMeshData(const std::shared_ptr<NavMeshData>& data);
    static void RemoveNavMeshData(const std::shared_ptr<NavMeshData>& data);
    // The data queries and new agents use: the newest added one, or none.
    static NavMeshData* Current();
};

}  // namespace engine
