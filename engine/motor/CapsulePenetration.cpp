/*
 * Measures how deep a capsule sinks into one collider by running Bullet's closest-point algorithm
 * on that pair alone. The capsule becomes a temporary shape and object on the stack, the
 * collider's shape is taken at its body's current placement, and DeepestContact picks one result
 * out of the contacts reported. The outputs are written just when true is returned.
 */
#include "engine/motor/CapsulePenetration.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"

namespace engine::motor {

namespace {

using physics::FromBt;
using physics::ToBt;

// Keeps the deepest contact the collision algorithm reports (a mesh gives one per triangle).
struct DeepestContact : public btManifoldResult {
    DeepestContact(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3& normalOnB, const btVector3&, btScalar depth) override {
        // Bullet reports penetration as a negative distance, so lower is deeper, and starting from
        // 0 drops contacts that are apart or merely touching. Distances of -0.02, -0.05 and -0.01
        // leave -0.05.
        if (depth >= deepest) return;
        deepest = depth;
        normal = normalOnB;
    }
    btScalar deepest = 0;
    btVector3 normal{0, 1, 0};
};

}  // namespace

bool CapsulePenetration(const Vector3& point0, const Vector3& point1, float radius, const Collider* collider,
                        Vector3& direction, float& depth) {
    if (!collider || !physics::IsFinite(point0) || !physics::IsFinite(point1) || !(radius > 0)) return false;
    // The queries bring the world up to date; this runs right after one of them.
    physics::PhysicsWorld* w = physics::PhysicsWorld::Instance();
    if (!w) return false;
    const physics::ColliderState& st = physics::Access::Of(collider);
    if (!st.shape || !st.shape->collision || !st.body || !st.body->object) return false;
    btTransform shapeAt = st.body->ShapeTransform(static_cast<size_t>(std::max(st.child, 0)));

    Vector3 axis = point1 - point0;
    float length = axis.magnitude();
    // Bullet counts a capsule's height between its sphere centres, so the distance between the two
    // points fits as it is.
    btCapsuleShape capsule(radius, length);
    Quaternion rot = Quaternion::FromToRotation(Vector3::up(), length > 1e-6f ? axis : Vector3::up());
    btTransform capsuleAt(ToBt(rot), ToBt((point0 + point1) * 0.5f));

    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(capsuleAt);
    btCollisionObjectWrapper a(nullptr, &capsule, &probe, capsuleAt, -1, -1);
    btCollisionObjectWrapper b(nullptr, st.shape->collision, st.body->object.get(), shapeAt, -1, -1);
    btCollisionAlgorithm* algorithm =
        w->dispatcher().findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    DeepestContact result(&a, &b);
    algorithm->processCollision(&a, &b, w->dynamics().getDispatchInfo(), &result);
    // The dispatcher supplies raw memory for the algorithm, so its destructor is run by hand
    // before that memory goes back.
    algorithm->~btCollisionAlgorithm();
    w->dispatcher().freeCollisionAlgorithm(algorithm);
    if (!(result.deepest < 0)) return false;
    Vector3 n = FromBt(result.normal);
    float len = n.magnitude();
    if (!(len > 1e-6f) || !std::isfinite(len)) return false;
    direction = n / len;
    depth = static_cast<float>(-result.deepest);
    return true;
}

}  // namespace engine::motor
