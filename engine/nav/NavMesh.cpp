/*
 * Turns scene colliders into world-space triangles for a mesh build, and answers path and
 * nearest-point queries against built meshes. Geometry flows from the scene roots through
 * CollectTree and AddCollider into AddBox or AddMesh, which append to one shared NavMeshGeometry.
 * Queries take the last entry of the list held by NavSystem, first put their points on the mesh
 * with Nearest, and report failure through their return value. Adding and removing data edits that
 * same list, and removal detaches the agents before the list lets go of the data.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavInternal.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// A box in the collider's local space through its object's placement (rotation and scale).
void AddBox(NavMeshGeometry& out, const Matrix4x4& m, const Vector3& center, const Vector3& size) {
    // Bits 0, 1 and 2 of the corner index choose the positive side of x, y and z, so corner 5 is
    // (+x, -y, +z). The face table depends on this numbering.
    const Vector3 h = size * 0.5f;
    Vector3 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] =
            m.MultiplyPoint3x4(center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    // Faces wound clockwise seen from outside, as the engine's meshes are: (b - a) x (c - a) points
    // out of the box, which is how Recast tells a floor from a ceiling.
    static const int kFaces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {1, 3, 7, 5},
                                     {0, 4, 6, 2}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    // A negative determinant, as from a scale of (-1, 1, 1), reverses the winding of every
    // transformed face. Swapping the last two corners of each triangle turns it back, so floors
    // still face up.
    const bool mirrored = m.determinant() < 0;
    for (const auto& f : kFaces) {
        if (mirrored) {
            out.AddTriangle(c[f[0]], c[f[2]], c[f[1]]);
            out.AddTriangle(c[f[0]], c[f[3]], c[f[2]]);
        } else {
            out.AddTriangle(c[f[0]], c[f[1]], c[f[2]]);
            out.AddTriangle(c[f[0]], c[f[2]], c[f[3]]);
        }
    }
}

// Appends the mesh after whatever is already collected. Its indices count from its own first
// vertex, so each is shifted by the vertex count found on entry: with 8 vertices present, index 0
// becomes 8.
void AddMesh(NavMeshGeometry& out, const Matrix4x4& m, const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const std::vector<int> tris = mesh.triangles();
    const int base = static_cast<int>(out.vertices.size());
    out.vertices.reserve(out.vertices.size() + v.size());
    for (const Vector3& p : v) out.vertices.push_back(m.MultiplyPoint3x4(p));
    const bool mirrored = m.determinant() < 0;
    // Only whole triples are read: 7 indices give two triangles and the last index is dropped.
    // Writing the test as i + 2 also keeps the unsigned arithmetic from wrapping when the list is
    // empty.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        if (mirrored)
            out.triangles.insert(out.triangles.end(),
                                 {base + tris[i], base + tris[i + 2], base + tris[i + 1]});
        else
            out.triangles.insert(out.triangles.end(),
                                 {base + tris[i], base + tris[i + 1], base + tris[i + 2]});
    }
}

// Shapes are built in the collider's local space and placed by the full object matrix, so a
// non-uniform scale stretches the box standing in for a sphere or capsule too. A collider of
// another kind, or a mesh collider without a mesh, adds nothing.
void AddCollider(NavMeshGeometry& out, const Collider& c) {
    const Matrix4x4 m = c.transform()->localToWorldMatrix();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        AddBox(out, m, box->center, box->size);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        if (mesh->sharedMesh) AddMesh(out, m, *mesh->sharedMesh);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        const float d = sphere->radius * 2;
        AddBox(out, m, sphere->center, Vector3(d, d, d));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const float d = capsule->radius * 2;
        Vector3 size(d, d, d);
        // The direction is used as a vector index, so it is clamped to the three axes. The long
        // side is never less than the diameter: radius 0.5 and height 2 along y give a 1 x 2 x 1
        // box, while height 0.4 gives a unit cube.
        const int axis = std::clamp(capsule->direction, 0, 2);
        size[axis] = std::max(d, capsule->height);
        AddBox(out, m, capsule->center, size);
    }
}

void CollectTree(NavMeshGeometry& out, GameObject* root, int layerMask) {
    for (Collider* c : root->GetComponentsInChildren<Collider>(false)) {
        if (!c->isActiveAndEnabled() || c->isTrigger || c->IsDestroyPending()) continue;
        const int layer = c->gameObject()->layer;
        // The range test must come before the shift, because shifting a 32-bit value by a negative
        // amount or by 32 and more is undefined. Layer 3 is tested against bit value 8.
        if (layer < 0 || layer > 31 || !(static_cast<uint32_t>(layerMask) & (1u << layer))) continue;
        AddCollider(out, *c);
    }
}

// The pointer does not own the data; the list's shared pointer does. When the newest entry is
// removed, the one added before it becomes current.
NavMeshData* CurrentData() {
    auto& meshes = nav::NavSystem::Meshes();
    return meshes.empty() ? nullptr : meshes.back().get();
}

}  // namespace

namespace nav {

dtPolyRef MeshImpl::Nearest(const Vector3& p, const float* halfExtents, Vector3* nearest) const {
    dtPolyRef ref = 0;
    float pt[3];
    // Detour can report success and still find no polygon in the box, so the reference is tested
    // as well before the point is read.
    if (dtStatusFailed(query->findNearestPoly(Ptr(p), halfExtents, &filter, &ref, pt)) || !ref) return 0;
    if (nearest) *nearest = Vec(pt);
    return ref;
}

}  // namespace nav

NavMeshGeometry CollectColliderGeometry(int layerMask) {
    NavMeshGeometry out;
    World& w = World::Get();
    for (GameObject* root : w.activeScene().GetRootGameObjects()) CollectTree(out, root, layerMask);
    // The active scene may itself be the persistent one; without this test its colliders would be
    // collected twice.
    if (&w.persistentScene() != &w.activeScene())
        for (GameObject* root : w.persistentScene().GetRootGameObjects()) CollectTree(out, root, layerMask);
    return out;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    // Clearing first leaves the path empty and invalid on each early return below.
    path.ClearCorners();
    NavMeshData* data = CurrentData();
    if (!data || areaMask == 0) return false;
    nav::MeshImpl& m = data->impl();
    Vector3 start, end;
    const dtPolyRef startRef = m.Nearest(source, nav::kPlaceHalfExtents, &start);
    const dtPolyRef endRef = m.Nearest(target, nav::kPlaceHalfExtents, &end);
    if (!startRef || !endRef) return false;

    std::vector<dtPolyRef> polys(nav::kMaxPathPolys);
    int npolys = 0;
    const dtStatus st = m.query->findPath(startRef, endRef, nav::Ptr(start), nav::Ptr(end), &m.filter,
                                          polys.data(), &npolys, nav::kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // Detour flags a search that could not reach the end polygon. Comparing the last polygon with
    // the wanted one also catches a path cut short by the polygon buffer.
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    if (partial) {
        float closest[3];
        if (dtStatusFailed(
                m.query->closestPointOnPoly(polys[npolys - 1], nav::Ptr(target), closest, nullptr)))
            return false;
        // The end now lies on the last polygon reached, at its closest point to the requested
        // target, so the corners are not drawn towards a place outside the corridor.
        end = nav::Vec(closest);
    }
    std::vector<float> corners(nav::kMaxCorners * 3);
    int ncorners = 0;
    if (dtStatusFailed(m.query->findStraightPath(nav::Ptr(start), nav::Ptr(end), polys.data(), npolys,
                                                 corners.data(), nullptr, nullptr, &ncorners,
                                                 nav::kMaxCorners)) ||
        ncorners == 0)
        return false;
    // Corners are packed three floats each, so corner 2 starts at index 6.
    for (int i = 0; i < ncorners; ++i) path.corners.push_back(nav::Vec(&corners[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    NavMeshData* data = CurrentData();
    // The negated comparison rejects a NaN distance along with zero and negative ones.
    if (!data || areaMask == 0 || !(maxDistance > 0) || !std::isfinite(position.x) ||
        !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    // An infinite maxDistance is allowed; the cap keeps the search box finite.
    const float r = std::min(maxDistance, 1e6f);
    const float ext[3] = {r, r, r};
    Vector3 p;
    if (!data->impl().Nearest(position, ext, &p)) return false;
    const float d = Vector3::Distance(p, position);
    // The search box is a cube, which reaches further at its corners than the allowed radius. With
    // maxDistance 2, a point offset by (1.5, 0, 1.5) fits the box but is about 2.12 away and is
    // refused.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

void NavMesh::AddNavMeshData(const std::shared_ptr<NavMeshData>& data) {
    if (!data) return;
    auto& meshes = nav::NavSystem::Meshes();
    // Adding data that is already listed does not move it to the end, so it does not become
    // current again.
    if (std::find(meshes.begin(), meshes.end(), data) == meshes.end()) meshes.push_back(data);
}

void NavMesh::RemoveNavMeshData(const std::shared_ptr<NavMeshData>& data) {
    auto& meshes = nav::NavSystem::Meshes();
    auto it = std::find(meshes.begin(), meshes.end(), data);
    if (it == meshes.end()) return;
    // Agents must leave before the erase: leaving calls into this data's crowd, and the list may
    // hold the last reference to it.
    nav::NavSystem::MeshRemoved(data.get());
    meshes.erase(it);
}

NavMeshData* NavMesh::Current() {
    return CurrentData();
}

}  // namespace engine
