// Collider shapes as the physics holds them: the Bullet shape that collisions and sweeps use, and
// the exact description that ray casts use (boxes, spheres, capsules and hulls are hit where they
// are, not where Bullet's collision margins put them). Everything is in the collider's own frame:
// its centre at the origin, its object's rotation, its object's scale already applied.
// Internal to the physics; includes Bullet.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Mesh;
}

namespace engine::physics {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
// The engine's quaternions and Bullet's hold the same rotation of the same coordinates, so the
// components carry over unchanged.
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

bool IsFinite(const Vector3& v);
bool IsFinite(const Quaternion& q);

struct RayResult {
    float distance = 0;
    Vector3 normal;  // in the collider's frame
    int triangle = -1;
};

struct Shape {
    enum class Kind { Box, Sphere, Capsule, Convex, Mesh };
    Kind kind = Kind::Box;

    Vector3 halfExtents;          // box
    float radius = 0;             // sphere, capsule
    float halfLength = 0;         // capsule: half the distance between its end spheres' centres
    int axis = 1;                 // capsule
    std::vector<Vector4> planes;  // convex: inside where dot(n, p) <= w

    // Mesh: the triangles in the mesh's own space; `meshScale` takes them to the collider's frame.
    std::vector<float> vertices;
    std::vector<int> indices;
    std::shared_ptr<const Mesh> source;  // when Bullet reads the mesh's own arrays
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    Vector3 meshScale{1, 1, 1};

    std::unique_ptr<btCollisionShape> primary;  // box, sphere, capsule or hull shape; the scaled mesh
    btCollisionShape* collision = nullptr;      // what Bullet collides with

    Bounds bounds;  // in the collider's frame
    float volume = 0;

    // The first entry of the ray origin + direction * t, 0 <= t <= maxDistance, into the shape, with
    // origin and direction (unit length) in the collider's frame. Rays that start inside a solid
    // shape, and rays meeting the back of a mesh triangle, do not hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RayResult& out) const;
};

std::unique_ptr<Shape> MakeBox(const Vector3& halfExtents);
std::unique_ptr<Shape> MakeSphere(float radius);
// A capsule along `axis` (0 X, 1 Y, 2 Z) whose end spheres' centres are halfLength either side.
std::unique_ptr<Shape> MakeCapsule(float radius, float halfLength, int axis);
// The convex hull of the mesh's vertices, or its triangles, at the given scale; none when the mesh
// has nothing to collide with.
std::unique_ptr<Shape> MakeConvex(const Mesh& mesh, const Vector3& scale);
std::unique_ptr<Shape> MakeMesh(const Mesh& mesh, const Vector3& scale);
std::unique_ptr<Shape> MakeMesh(const std::shared_ptr<const Mesh>& mesh, const Vector3& scale);

}  // namespace engine::physics
