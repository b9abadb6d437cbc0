/*
 * Builds collider shapes from sizes or meshes and answers exact ray casts against them. A Make
 * function fills a Shape twice over: once with a Bullet shape for collisions, and once with the
 * numbers that Shape::Raycast picks by kind. Sizes and scales are cleaned before they are stored,
 * which lets the ray code divide by them. Primitives and hulls end in FinishPrimitive, which needs
 * the Bullet shape and the bounds already set; meshes end in FinishMesh, which hands Bullet
 * pointers to arrays that the Shape must keep alive.
 */
#include "engine/physics/Shape.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>

#include "engine/io/Debug.h"
#include "engine/render/Mesh.h"

namespace engine::physics {

namespace {

// Bullet's collision margin, kept well inside small shapes.
constexpr float kMargin = 0.04f;
// Floor for sizes and for the magnitude of mesh scales, so that 1 / scale stays finite (at most
// 10000).
constexpr float kMinSize = 1e-4f;
// Quantised mesh trees number triangles in 21 bits.
constexpr int kMaxQuantizedTriangles = 1 << 21;

// Takes the magnitude, so a negative size gives the same shape as its positive twin: -2 becomes 2,
// while 0 and NaN become 0.0001.
float Clean(float v) {
    return std::isfinite(v) ? std::max(std::fabs(v), kMinSize) : kMinSize;
}

// Solves |oc + d * t| = r for t; d must be unit length, because the quadratic's leading
// coefficient is taken as 1. From (0, 0, -5) along +Z at a unit sphere on the origin: b = -5, cc =
// 24, disc = 1, so t = 5 - 1 = 4.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float maxT, RayResult& out) {
    Vector3 oc = o - c;
    float b = Vector3::Dot(oc, d);
    float cc = Vector3::Dot(oc, oc) - r * r;
    if (cc <= 0) return false;  // starts inside
    float disc = b * b - cc;
    if (disc < 0) return false;
    // The nearer root is the entry. With the origin outside, both roots share a sign, so a
    // negative one means the sphere lies behind the ray.
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxT) return false;
    out.distance = t;
    out.normal = ((o + d * t) - c).normalized();
    return true;
}

// Slab test: the ray is inside the box while it is between all three pairs of faces, so the entry
// is the latest t0 and the exit is the earliest t1. The axis with the latest entry names the face
// that was hit.
bool RayBox(const Vector3& o, const Vector3& d, const Vector3& he, float maxT, RayResult& out) {
    if (std::fabs(o.x) <= he.x && std::fabs(o.y) <= he.y && std::fabs(o.z) <= he.z) return false;
    float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero. It misses if it runs
        // outside them; otherwise this axis sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > he[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-he[i] - o[i]) * inv, t1 = (he[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // The strict comparison gives a ray through an exact edge or corner the normal of the
        // lower axis.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxT) return false;
    out.distance = tEnter;
    out.normal = Vector3::zero();
    // The normal faces back along the ray: moving towards +X enters through the -X face, so the
    // normal is -X.
    out.normal[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    return true;
}

Vector3 AxisVector(int axis) {
    Vector3 u = Vector3::zero();
    u[axis] = 1;
    return u;
}

// Treats the capsule as a cylinder side cut to |y| <= h plus two end spheres, and keeps the
// nearest entry among them.
bool RayCapsule(const Vector3& o, const Vector3& d, float r, float h, int axis, float maxT, RayResult& out) {
    Vector3 u = AxisVector(axis);
    // The closest point of the core segment to the origin; being within r of it is being inside
    // the capsule.
    float along = std::clamp(Vector3::Dot(o, u), -h, h);
    if ((o - u * along).sqrMagnitude() <= r * r) return false;  // starts inside
    bool hit = false;
    RayResult best;
    best.distance = maxT;
    // Removing the part along the axis turns the side into a circle in a plane. The flattened
    // direction is no longer unit length, so this quadratic has to keep its leading coefficient a.
    Vector3 op = o - u * Vector3::Dot(o, u), dp = d - u * Vector3::Dot(d, u);
    float a = dp.sqrMagnitude();
    // A ray along the axis cannot enter through the side and is left to the end spheres.
    if (a > 1e-12f) {
        float b = Vector3::Dot(op, dp), c = op.sqrMagnitude() - r * r;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            Vector3 p = o + d * t;
            float y = Vector3::Dot(p, u);
            if (t >= 0 && t <= best.distance && std::fabs(y) <= h) {
                best.distance = t;
                best.normal = (p - u * y).normalized();
                hit = true;
            }
        }
    }
    // A ray that crosses the side beyond h can still enter by an end, and these spheres catch it.
    // Passing best.distance as the limit means a sphere replaces an earlier hit only when it is no
    // farther away.
    for (float end : {-h, h}) {
        RayResult r2;
        if (RaySphere(o, d, u * end, r, best.distance, r2)) {
            best = r2;
            hit = true;
        }
    }
    if (hit) out = best;
    return hit;
}

// Clips the ray against each plane in turn: planes it heads into raise tEnter, planes it leaves
// lower tExit. For the plane x <= 1 and a ray from x = 3 along -X, denom = -1 and dist = -2, so it
// enters at t = 2.
bool RayConvex(const Vector3& o, const Vector3& d, const std::vector<Vector4>& planes, float maxT,
               RayResult& out) {
    // A hull whose faces were all too thin to give a normal has no planes, and rays pass through
    // it.
    if (planes.empty()) return false;
    bool inside = true;
    for (const Vector4& p : planes)
        if (p.x * o.x + p.y * o.y + p.z * o.z > p.w) inside = false;
    if (inside) return false;
    float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
    Vector3 n;
    for (const Vector4& p : planes) {
        float denom = p.x * d.x + p.y * d.y + p.z * d.z;
        float dist = p.w - (p.x * o.x + p.y * o.y + p.z * o.z);  // positive on the inside
        if (std::fabs(denom) < 1e-12f) {
            // Parallel to this plane and outside it, the ray can never get inside the hull.
            if (dist < 0) return false;
            continue;
        }
        float t = dist / denom;
        if (denom < 0) {
            if (t > tEnter) {
                tEnter = t;
                n = Vector3(p.x, p.y, p.z);
            }
        } else {
            tExit = std::min(tExit, t);
        }
        if (tEnter > tExit) return false;
    }
    if (tEnter < 0 || tEnter > maxT) return false;
    out.distance = tEnter;
    out.normal = n;
    return true;
}

// Keeps the nearest front-facing triangle. Bullet takes the value returned by reportHit as its new
// limit, so returning the fraction lets it drop triangles farther away.
struct MeshRayCallback : public btTriangleRaycastCallback {
    MeshRayCallback(const btVector3& from, const btVector3& to)
        : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int triangleIndex) override {
        if (fraction < best) {
            best = fraction;
            bestNormal = normal;
            triangle = triangleIndex;
        }
        return fraction;
    }
    // Above Bullet's range of 0 to 1, so the first reported hit is always taken.
    btScalar best = 2;
    btVector3 bestNormal{0, 1, 0};
    int triangle = -1;
};

// Cuts the ray to the tree's box first, because Bullet needs a segment with two finite ends while
// maxT may be infinite. The short segment also keeps the hit fraction precise.
bool RayMesh(const Shape& s, const Vector3& o, const Vector3& d, float maxT, RayResult& out) {
    if (!s.bvh) return false;
    // In the mesh's own space the ray is o' + d' * t with the same t as in the collider's frame.
    Vector3 inv(1.0f / s.meshScale.x, 1.0f / s.meshScale.y, 1.0f / s.meshScale.z);
    Vector3 ol = Vector3::Scale(o, inv), dl = Vector3::Scale(d, inv);
    Vector3 mn = FromBt(s.bvh->getLocalAabbMin()), mx = FromBt(s.bvh->getLocalAabbMax());
    // Flat meshes have a box of no thickness: widen it so a ray through it has a length.
    Vector3 pad = (mx - mn) * 1e-4f + Vector3::one() * 1e-3f;
    mn -= pad;
    mx += pad;
    float t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dl[i]) < 1e-20f) {
            if (ol[i] < mn[i] || ol[i] > mx[i]) return false;
            continue;
        }
        float a = (mn[i] - ol[i]) / dl[i], b = (mx[i] - ol[i]) / dl[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    // An unlimited ray with no direction on any axis is never cut by the box, and no end point can
    // be made from an infinite t1.
    if (!std::isfinite(t1)) return false;
    btVector3 from = ToBt(ol + dl * t0), to = ToBt(ol + dl * t1);
    MeshRayCallback cb(from, to);
    s.bvh->performRaycast(&cb, from, to);
    if (cb.triangle < 0) return false;
    // The fraction runs along the clipped segment, so it is mapped back to the ray: with t0 = 2,
    // t1 = 6 and a fraction of 0.25 the distance is 3.
    out.distance = t0 + static_cast<float>(cb.best) * (t1 - t0);
    // Normals scale by the inverse so that they stay perpendicular to the stretched surface: at
    // scale (2, 1, 1), a normal along (1, 1, 0) turns to (0.5, 1, 0) before it is normalised.
    out.normal = Vector3::Scale(FromBt(cb.bestNormal), inv).normalized();
    out.triangle = cb.triangle;
    return true;
}

// The margin is a tenth of the thinnest side, up to kMargin: a box 0.2 thick gets 0.02, and from
// 0.4 upwards it stays at 0.04. Spheres and capsules are left alone because Bullet uses their
// radius as the margin.
void FinishPrimitive(Shape& s) {
    if (auto* convex = dynamic_cast<btConvexInternalShape*>(s.primary.get())) {
        Vector3 size = s.bounds.size();
        float smallest = std::min({size.x, size.y, size.z});
        if (s.kind == Shape::Kind::Box || s.kind == Shape::Kind::Convex)
            convex->setMargin(std::min(kMargin, smallest * 0.1f));
    }
    s.collision = s.primary.get();
}

}  // namespace

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Resets the triangle first, since only the mesh path sets one and `out` may be reused. On a miss
// the distance and normal keep their old values, so read them only after a true result.
bool Shape::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                    RayResult& out) const {
    out.triangle = -1;
    switch (kind) {
        case Kind::Box:
            return RayBox(origin, direction, halfExtents, maxDistance, out);
        case Kind::Sphere:
            return RaySphere(origin, direction, Vector3::zero(), radius, maxDistance, out);
        case Kind::Capsule:
            return RayCapsule(origin, direction, radius, halfLength, axis, maxDistance, out);
        case Kind::Convex:
            return RayConvex(origin, direction, planes, maxDistance, out);
        case Kind::Mesh:
            return RayMesh(*this, origin, direction, maxDistance, out);
    }
    return false;
}

std::unique_ptr<Shape> MakeBox(const Vector3& halfExtents) {
    auto s = std::make_unique<Shape>();
    s->kind = Shape::Kind::Box;
    s->halfExtents = Vector3(Clean(halfExtents.x), Clean(halfExtents.y), Clean(halfExtents.z));
    s->primary = std::make_unique<btBoxShape>(ToBt(s->halfExtents));
    // Bounds takes a full size, while btBoxShape takes half extents.
    s->bounds = Bounds(Vector3::zero(), s->halfExtents * 2.0f);
    s->volume = 8.0f * s->halfExtents.x * s->halfExtents.y * s->halfExtents.z;
    FinishPrimitive(*s);
    return s;
}

std::unique_ptr<Shape> MakeSphere(float radius) {
    auto s = std::make_unique<Shape>();
    s->kind = Shape::Kind::Sphere;
    s->radius = Clean(radius);
    s->primary = std::make_unique<btSphereShape>(s->radius);
    s->bounds = Bounds(Vector3::zero(), Vector3::one() * (2.0f * s->radius));
    // 4.18879 is 4/3 of pi.
    s->volume = 4.18879f * s->radius * s->radius * s->radius;
    FinishPrimitive(*s);
    return s;
}

// A negative or non-finite halfLength becomes 0, which leaves a sphere, and an axis outside 0 to 2
// is clamped.
std::unique_ptr<Shape> MakeCapsule(float radius, float halfLength, int axis) {
    auto s = std::make_unique<Shape>();
    s->kind = Shape::Kind::Capsule;
    s->radius = Clean(radius);
    s->halfLength = std::isfinite(halfLength) ? std::max(halfLength, 0.0f) : 0.0f;
    s->axis = std::clamp(axis, 0, 2);
    // Bullet's capsule height is the distance between the end spheres' centres, without the caps.
    float height = 2.0f * s->halfLength;
    if (s->axis == 0)
        s->primary = std::make_unique<btCapsuleShapeX>(s->radius, height);
    else if (s->axis == 2)
        s->primary = std::make_unique<btCapsuleShapeZ>(s->radius, height);
    else
        s->primary = std::make_unique<btCapsuleShape>(s->radius, height);
    // The caps add a radius at each end: radius 0.5 and halfLength 0.5 along Y give a size of (1,
    // 2, 1).
    Vector3 size = Vector3::one() * (2.0f * s->radius);
    size[s->axis] += height;
    s->bounds = Bounds(Vector3::zero(), size);
    // Cylinder plus whole sphere, with pi * r * r taken out of both terms.
    s->volume = 3.14159265f * s->radius * s->radius * (height + 1.3333333f * s->radius);
    FinishPrimitive(*s);
    return s;
}

namespace {

Vector3 CleanScale(const Vector3& scale) {
    auto one = [](float v) {
        if (!std::isfinite(v)) return 1.0f;
        if (std::fabs(v) < kMinSize) return v < 0 ? -kMinSize : kMinSize;
        return v;
    };
    return Vector3(one(scale.x), one(scale.y), one(scale.z));
}

// The mesh's vertices with anything not finite replaced, and every triangle of every sub-mesh in
// order (so a triangle's number is the mesh's own); triangles touching a bad vertex are flattened
// to a point, which nothing can hit, so the numbering stays.
void CopyTriangles(const Mesh& mesh, std::vector<float>& vertices, std::vector<int>& indices) {
    const auto& src = mesh.vertices();
    vertices.resize(src.size() * 3);
    std::vector<bool> bad(src.size(), false);
    for (size_t i = 0; i < src.size(); ++i) {
        bool ok = IsFinite(src[i]);
        bad[i] = !ok;
        vertices[i * 3 + 0] = ok ? src[i].x : 0.0f;
        vertices[i * 3 + 1] = ok ? src[i].y : 0.0f;
        vertices[i * 3 + 2] = ok ? src[i].z : 0.0f;
    }
    indices = mesh.triangles();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto at = [&](size_t k) { return static_cast<size_t>(indices[i + k]); };
        // For example (4, 7, 9) with vertex 7 bad becomes (4, 4, 4).
        if (bad[at(0)] || bad[at(1)] || bad[at(2)]) indices[i + 1] = indices[i + 2] = indices[i];
    }
}

}  // namespace

namespace {

// The Bullet side of a mesh shape over triangles that stay where they are while the shape lives.
std::unique_ptr<Shape> FinishMesh(std::unique_ptr<Shape> s, const float* vertices, int vertexCount,
                                  const int* indices, int triangles, const Vector3& scale) {
    // Callers must expect null for a mesh with nothing in it.
    if (triangles == 0 || vertexCount == 0) return nullptr;
    btIndexedMesh part;
    part.m_numTriangles = triangles;
    // Bullet keeps these base pointers and copies nothing, so resizing the arrays later would
    // leave it reading freed memory.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices);
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
    part.m_numVertices = vertexCount;
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices);
    part.m_vertexStride = 3 * static_cast<int>(sizeof(float));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    s->meshData = std::make_unique<btTriangleIndexVertexArray>();
    s->meshData->addIndexedMesh(part, PHY_INTEGER);
    s->bvh = std::make_unique<btBvhTriangleMeshShape>(s->meshData.get(), triangles < kMaxQuantizedTriangles);
    s->meshScale = CleanScale(scale);
    // The tree itself is never scaled; a scale only wraps it in a second shape. RayMesh relies on
    // this when it casts in the mesh's own space.
    if (s->meshScale.x == 1.0f && s->meshScale.y == 1.0f && s->meshScale.z == 1.0f) {
        s->collision = s->bvh.get();
    } else {
        s->primary = std::make_unique<btScaledBvhTriangleMeshShape>(s->bvh.get(), ToBt(s->meshScale));
        s->collision = s->primary.get();
    }
    btVector3 mn, mx;
    s->collision->getAabb(btTransform::getIdentity(), mn, mx);
    s->bounds.SetMinMax(FromBt(mn), FromBt(mx));
    Vector3 size = s->bounds.size();
    // The volume of the bounding box, not of the enclosed space, which an open mesh does not have.
    // The floor keeps a flat mesh above zero.
    s->volume = std::max(size.x, kMinSize) * std::max(size.y, kMinSize) * std::max(size.z, kMinSize);
    return s;
}

}  // namespace

std::unique_ptr<Shape> MakeMesh(const Mesh& mesh, const Vector3& scale) {
    auto s = std::make_unique<Shape>();
    s->kind = Shape::Kind::Mesh;
    CopyTriangles(mesh, s->vertices, s->indices);
    // Taken before the move, which empties `s`. The Shape stays at the same heap address, so the
    // pointers remain valid.
    const float* v = s->vertices.data();
    const int* i = s->indices.data();
    const int vertexCount = static_cast<int>(s->vertices.size() / 3);
    const int triangles = static_cast<int>(s->indices.size() / 3);
    return FinishMesh(std::move(s), v, vertexCount, i, triangles, scale);
}

std::unique_ptr<Shape> MakeMesh(const std::shared_ptr<const Mesh>& mesh, const Vector3& scale) {
    // A mesh of one sub-mesh and finite vertices (map chunks) is read where it is, with the mesh
    // kept alive by the shape: no copy of its triangles. An edit of the mesh rebuilds the shape
    // before the next step or query (the physics marks the meshes its shapes use).
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    const auto& vertices = mesh->vertices();
    // Several sub-meshes need the joined copy, because Bullet is given a single index array here.
    bool direct = mesh->subMeshCount() == 1;
    for (size_t k = 0; direct && k < vertices.size(); ++k) direct = IsFinite(vertices[k]);
    const std::vector<int>& indices = mesh->GetTriangles(0);
    // Triangles set before the vertices were cut down may point past them.
    const int vertexCount = static_cast<int>(vertices.size());
    for (size_t k = 0; direct && k < indices.size(); ++k)
        direct = indices[k] >= 0 && indices[k] < vertexCount;
    if (!direct) return MakeMesh(*mesh, scale);
    auto s = std::make_unique<Shape>();
    s->kind = Shape::Kind::Mesh;
    s->source = mesh;
    return FinishMesh(std::move(s), reinterpret_cast<const float*>(vertices.data()),
                      static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size() / 3),
                      scale);
}

// Bakes the scale into the points, so planes and Bullet hull are both in the collider's frame and
// meshScale stays unused. Vertices that are not finite are dropped.
std::unique_ptr<Shape> MakeConvex(const Mesh& mesh, const Vector3& scale) {
    Vector3 sc = CleanScale(scale);
    std::vector<float> points;
    points.reserve(mesh.vertices().size() * 3);
    for (const Vector3& v : mesh.vertices()) {
        if (!IsFinite(v)) continue;
        points.insert(points.end(), {v.x * sc.x, v.y * sc.y, v.z * sc.z});
    }
    if (points.empty()) return nullptr;
    btConvexHullComputer hull;
    // The stride is in bytes, and the two zeros ask for a hull that is not shrunk.
    hull.compute(points.data(), 3 * static_cast<int>(sizeof(float)), static_cast<int>(points.size() / 3), 0,
                 0);
    if (hull.vertices.size() == 0) return nullptr;

    auto s = std::make_unique<Shape>();
    s->kind = Shape::Kind::Convex;
    auto hullShape = std::make_unique<btConvexHullShape>();
    // Starts at a real vertex, so a hull away from the origin does not get bounds stretched to
    // include it.
    Bounds b(FromBt(hull.vertices[0]), Vector3::zero());
    Vector3 centroid = Vector3::zero();
    for (int i = 0; i < hull.vertices.size(); ++i) {
        // `false` puts off the box update, which recalcLocalAabb then does once for all the
        // points.
        hullShape->addPoint(hull.vertices[i], false);
        b.Encapsulate(FromBt(hull.vertices[i]));
        centroid += FromBt(hull.vertices[i]);
    }
    hullShape->recalcLocalAabb();
    // The average of the hull's vertices cannot lie outside the hull, so it can tell which way a
    // face points.
    centroid = centroid / static_cast<float>(hull.vertices.size());
    for (int f = 0; f < hull.faces.size(); ++f) {
        // Two successive edges of the face give three corners, enough for its plane.
        const btConvexHullComputer::Edge* e = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* next = e->getNextEdgeOfFace();
        Vector3 a = FromBt(hull.vertices[e->getSourceVertex()]);
        Vector3 c = FromBt(hull.vertices[e->getTargetVertex()]);
        Vector3 d = FromBt(hull.vertices[next->getTargetVertex()]);
        Vector3 n = Vector3::Cross(c - a, d - c);
        // Corners in a line, or nearly so, give no usable normal, so the face adds no plane.
        if (n.sqrMagnitude() < 1e-20f) continue;
        n = n.normalized();
        float w = Vector3::Dot(n, a);
        // With n = (1, 0, 0) and a face at x = -1, w is -1; a centroid at 0 is above that, so the
        // plane becomes (-1, 0, 0) with w = 1.
        if (Vector3::Dot(n, centroid) > w) {  // keep every normal pointing out
            n = -n;
            w = -w;
        }
        s->planes.emplace_back(n.x, n.y, n.z, w);
    }
    s->bounds = b;
    Vector3 size = b.size();
    // The box volume again, which is more than most hulls enclose.
    s->volume = std::max(size.x, kMinSize) * std::max(size.y, kMinSize) * std::max(size.z, kMinSize);
    s->primary = std::move(hullShape);
    FinishPrimitive(*s);
    return s;
}

}  // namespace engine::physics
