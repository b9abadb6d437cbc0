// Scene queries and settings of the physics world: ray, line, sphere, capsule and box casts,
// overlaps, the layer collision matrix, gravity. Every query takes a layer mask (tested against the
// layer of each collider's object) and a trigger interaction. Queries see the colliders where their
// transforms are now: moved transforms, and colliders enabled, disabled, added or destroyed, are
// caught up before a query runs. Edits of fields (a collider's size, a body's isKinematic, an
// object's layer) are looked for at every fixed step and once a frame; SyncTransforms applies
// them at once.
//
// Shared rules of the casts:
//   - direction need not be unit length; a zero direction, a negative or NaN distance hit nothing;
//   - a ray that starts inside a box, sphere, capsule or convex collider does not hit it, and rays
//     hit only the front faces of a (non-convex) mesh collider;
//   - the single-hit sphere, capsule and box casts skip colliders they overlap at the start; the
//     NonAlloc variants report them with distance 0, point zero and the normal against the sweep;
//   - RaycastAll and the NonAlloc casts give at most one hit per collider, nearest first.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    // The body the collider belongs to, and its transform (the collider's own without a body).
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
    // The triangle of a mesh collider, numbered across its mesh's sub-meshes; -1 for other shapes.
    int triangleIndex = -1;
};

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    using QTI = QueryTriggerInteraction;

    // Ray casts: the nearest hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QTI triggers = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QTI triggers = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QTI triggers = QTI::UseGlobal);
    // A ray from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = kDefaultRaycastLayers,
                         QTI triggers = QTI::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);

    // Sweeps of a sphere, a capsule (the centres of its two end spheres) and an oriented box.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QTI triggers = QTI::UseGlobal);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = kInfinity,
                                  int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                            int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static int CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                   const Vector3& direction, std::span<RaycastHit> results,
                                   float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                   QTI triggers = QTI::UseGlobal);
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RaycastHit& hit, const Quaternion& orientation = Quaternion::identity(),
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QTI triggers = QTI::UseGlobal);

    // Colliders overlapping a volume, at most results.size() of them; returns how many were stored.
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                     int layerMask = kAllLayers, QTI triggers = QTI::UseGlobal);
    static int OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                      std::span<Ref<Collider>> results, int layerMask = kAllLayers,
                                      QTI triggers = QTI::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                  std::span<Ref<Collider>> results,
                                  const Quaternion& orientation = Quaternion::identity(),
                                  int layerMask = kAllLayers, QTI triggers = QTI::UseGlobal);
    // Whether anything overlaps a volume.
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = kDefaultRaycastLayers,
                            QTI triggers = QTI::UseGlobal);
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             int layerMask = kDefaultRaycastLayers, QTI triggers = QTI::UseGlobal);

    // Pairs of layers whose colliders neither collide nor report contacts (queries are not affected).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Whether queries that say UseGlobal hit trigger colliders (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Brings the physics up to date with every transform and field now.
    static void SyncTransforms();

    // How many times a sync has looked at every collider at once since start-up (for benchmarks:
    // a steady frame should cause none).
    static uint64_t ColliderWalkCount();

    // Drops the physics world and puts every setting back to its default (engine shutdown, after
    // the objects are gone). Colliders still alive leave the physics until they are enabled again.
    static void Reset();
};

}  // namespace engine
