/*
 * Answers ray, sweep and overlap queries against the Bullet world and edits the global physics
 * settings. A query checks its input, has the world brought up to date, gathers candidate bodies
 * from the broadphase by bounding box, then tests each accepted collider with its exact shape. The
 * public methods are thin wrappers that choose a filter and either the nearest hit or the full
 * list. Settings can be changed before a world exists; a live world is told when gravity or the
 * layer matrix changes.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

using physics::Body;
using physics::FromBt;
using physics::PhysicsWorld;
using physics::ToBt;

// Applied to each collider rather than to the body, because colliders of one body may sit on
// objects with different layers.
struct Filter {
    int mask;
    bool triggers;
    bool Accepts(const Collider* c) const {
        // Keeps the shift below 32, where it is defined; a layer of 33 is treated as layer 1.
        int layer = c->gameObject()->layer & 31;
        if (!((static_cast<unsigned>(mask) >> layer) & 1u)) return false;
        return triggers || !c->isTrigger;
    }
};

// UseGlobal is resolved here, once per query, so a changed global setting takes effect with the
// next query.
Filter MakeFilter(int mask, QueryTriggerInteraction q) {
    bool triggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && PhysicsWorld::settings().queriesHitTriggers);
    return Filter{mask, triggers};
}

// The physics world brought up to date, or none when nothing ever made one.
PhysicsWorld* Ready() {
    PhysicsWorld* w = PhysicsWorld::Instance();
    // Must come before the broadphase is read, otherwise candidates would be chosen from boxes at
    // outdated positions.
    if (w) w->SyncForQuery();
    return w;
}

// Collects the bodies whose bounding boxes the ray crosses, in no useful order. Aim has to be
// called before rayTest, because Bullet reads the inverse direction, signs and length from the
// base class.
struct Candidates : public btBroadphaseRayCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // ForEachCollider casts the user pointer to a Body, so objects without one are dropped
        // here.
        if (obj && obj->getUserPointer()) objects.push_back(obj);
        return true;
    }
    void Aim(const btVector3& from, const btVector3& to) {
        btVector3 dir = (to - from);
        btScalar len = dir.length();
        // A cast of distance 0 has equal end points; a substitute axis avoids dividing by zero,
        // and the length stays 0.
        dir = len > 0 ? dir / len : btVector3(1, 0, 0);
        for (int i = 0; i < 3; ++i) {
            // A zero component would give an infinite inverse, which can turn into NaN in the box
            // test; a large finite number stands in for it.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction was normalized, so the limit is in world units.
        m_lambda_max = len;
    }
    std::vector<btCollisionObject*> objects;
};

// Passes on the collider's index as well, since the body looks up the matching shape transform by
// that same index.
template <typename Fn>
void ForEachCollider(const std::vector<btCollisionObject*>& objects, const Filter& f, Fn&& fn) {
    for (btCollisionObject* obj : objects) {
        auto* body = static_cast<const Body*>(obj->getUserPointer());
        for (size_t i = 0; i < body->colliders.size(); ++i) {
            Collider* c = body->colliders[i];
            if (f.Accepts(c)) fn(c, *body, i);
        }
    }
}

RaycastHit MakeHit(Collider* c, const Body& body, const Vector3& point, const Vector3& normal, float distance,
                   int triangle) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = body.rigidbody;
    hit.transform = body.rigidbody ? body.rigidbody->transform() : c->transform();
    hit.triangleIndex = triangle;
    return hit;
}

// How far a query may usefully reach: beyond the box around everything in the world there is
// nothing to hit, and a finite length keeps Bullet's fractions precise.
float Reach(PhysicsWorld& w, const Vector3& origin, const Vector3& dir, float maxDistance, float pad) {
    // A finite distance is kept as given, even when it ends far outside the world.
    if (std::isfinite(maxDistance)) return maxDistance;
    btVector3 mn, mx;
    w.dynamics().getBroadphase()->getBroadphaseAabb(mn, mx);
    float far = 0;
    for (int i = 0; i < 3; ++i) {
        // Along an axis the ray hardly moves on, the division below would give a huge or infinite
        // value.
        if (std::fabs(dir[i]) < 1e-12f) continue;
        // Distance to the face the ray is heading for on this axis. Taking the largest of the
        // three may overshoot the exit point but does not fall short of it.
        float t = ((dir[i] > 0 ? mx[i] : mn[i]) - origin[i]) / dir[i];
        far = std::max(far, t);
    }
    float diag = FromBt(mx - mn).magnitude();
    // The second bound limits rays almost parallel to a face. With a box from -10 to 10 on each
    // axis and the origin at its centre, a ray along x gives 10, plus 1 is 11. A slight y
    // component of 1e-6 would give ten million, but the diagonal caps it at about 34.6, so the
    // result is about 35.6. The pad makes room for the size of a swept shape.
    return std::min(far, diag + Vector3(origin - FromBt((mn + mx) * 0.5f)).magnitude()) + pad + 1.0f;
}

bool ValidCast(const Vector3& dir, float maxDistance, Vector3& unit) {
    // Infinity passes and is shortened later by Reach. A distance of 0 is valid too.
    if (!physics::IsFinite(dir) || std::isnan(maxDistance) || maxDistance < 0) return false;
    float len = dir.magnitude();
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!(len > 1e-12f)) return false;
    unit = dir / len;
    return true;
}

// --- rays

std::vector<RaycastHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                const Filter& f, bool closestOnly) {
    std::vector<RaycastHit> hits;
    Vector3 dir;
    if (!physics::IsFinite(origin) || !ValidCast(direction, maxDistance, dir)) return hits;
    PhysicsWorld* w = Ready();
    if (!w) return hits;
    float reach = Reach(*w, origin, dir, maxDistance, 0);
    Candidates cands;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    cands.Aim(from, to);
    w->dynamics().getBroadphase()->rayTest(from, to, cands);
    // In nearest mode this shrinks with each hit, so later shapes are tested over a shorter ray.
    float best = maxDistance;
    ForEachCollider(cands.objects, f, [&](Collider* c, const Body& body, size_t i) {
        btTransform t = body.ShapeTransform(i);
        // The ray moves into the shape's space instead of the shape into the world. The direction
        // takes the rotation alone, whose transpose is its inverse. Lengths are unchanged, so the
        // returned distance also holds for the world ray.
        Vector3 lo = FromBt(t.invXform(ToBt(origin)));
        Vector3 ld = FromBt(t.getBasis().transpose() * ToBt(dir));
        physics::RayResult r;
        float limit = closestOnly ? best : maxDistance;
        const physics::Shape* shape = physics::Access::Of(c).shape.get();
        // The shape has to respect the limit, because a hit replaces the stored one without
        // another comparison. After hits at 7 and then 4, a shape at 6 must report nothing.
        if (!shape || !shape->Raycast(lo, ld, limit, r)) return;
        Vector3 normal = FromBt(t.getBasis() * ToBt(r.normal)).normalized();
        RaycastHit hit = MakeHit(c, body, origin + dir * r.distance, normal, r.distance, r.triangle);
        if (closestOnly) {
            best = r.distance;
            hits.assign(1, hit);
        } else {
            hits.push_back(hit);
        }
    });
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// --- sweeps and overlaps

// Receives the nearest hit of a sweep against one shape.
struct SweepResult : public btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Meshes can report several triangles; farther ones are ignored and the nearest fraction
        // is returned so that Bullet can narrow its search.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // Bullet may give the normal in the object's space, and the callers need it in world
        // space.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hit = true;
        return m_closestHitFraction;
    }
    bool hit = false;
    btVector3 normal{0, 1, 0}, point{0, 0, 0};
    int triangle = -1;
};

// Only tells whether the two shapes overlap.
struct OverlapResult : public btManifoldResult {
    OverlapResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    // Bullet also reports points that are close but still apart, with a positive depth, and these
    // do not count. The base method is not called, so no contact is stored.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0) overlap = true;
    }
    bool overlap = false;
};

// Runs Bullet's narrowphase once for a single pair, outside the simulation step. The query shape
// is not part of the world, so a temporary object carries it.
bool Overlaps(PhysicsWorld& w, const btConvexShape& query, const btTransform& queryAt,
              const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& shapeAt) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&query));
    probe.setWorldTransform(queryAt);
    btCollisionObjectWrapper a(nullptr, &query, &probe, queryAt, -1, -1);
    btCollisionObjectWrapper b(nullptr, shape, obj, shapeAt, -1, -1);
    btCollisionAlgorithm* algorithm =
        w.dispatcher().findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    OverlapResult result(&a, &b);
    algorithm->processCollision(&a, &b, w.dynamics().getDispatchInfo(), &result);
    // The dispatcher owns the algorithm's memory, so it is destroyed in place and the block is
    // then handed back; a plain delete would free memory that was not allocated that way.
    algorithm->~btCollisionAlgorithm();
    w.dispatcher().freeCollisionAlgorithm(algorithm);
    return result.overlap;
}

// Sweeps `shape` from `at` along dir. Colliders it overlaps at the start are skipped, or (when
// reportOverlaps) reported at distance 0.
std::vector<RaycastHit> Sweep(const btConvexShape& shape, const Vector3& start, const Quaternion& rotation,
                              const Vector3& direction, float maxDistance, const Filter& f, bool closestOnly,
                              bool reportOverlaps) {
    std::vector<RaycastHit> hits;
    Vector3 dir;
    if (!physics::IsFinite(start) || !physics::IsFinite(rotation) || !ValidCast(direction, maxDistance, dir))
        return hits;
    PhysicsWorld* w = Ready();
    if (!w) return hits;
    btQuaternion rot = ToBt(Quaternion::Normalize(rotation));
    btVector3 mn, mx;
    // Measured with the rotation but no position, because rayTest wants the box relative to the
    // moving centre.
    shape.getAabb(btTransform(rot), mn, mx);
    // The box diagonal is the pad, so an unlimited sweep carries the whole shape past the edge of
    // the world.
    float reach = Reach(*w, start, dir, maxDistance, FromBt(mx - mn).magnitude());
    btTransform from(rot, ToBt(start)), to(rot, ToBt(start + dir * reach));
    Candidates cands;
    cands.Aim(from.getOrigin(), to.getOrigin());
    w->dynamics().getBroadphase()->rayTest(from.getOrigin(), to.getOrigin(), cands, mn, mx);
    float best = maxDistance;
    ForEachCollider(cands.objects, f, [&](Collider* c, const Body& body, size_t i) {
        const physics::Shape* s = physics::Access::Of(c).shape.get();
        if (!s) return;
        btTransform at = body.ShapeTransform(i);
        // Tested before sweeping, because start overlaps follow their own rule and should not
        // appear as ordinary hits.
        if (Overlaps(*w, shape, from, body.object.get(), s->collision, at)) {
            // The wrappers ask for this together with the full list. In nearest mode a later hit
            // would overwrite the entry, as best is not lowered here.
            if (reportOverlaps) hits.push_back(MakeHit(c, body, Vector3::zero(), -dir, 0, -1));
            return;
        }
        SweepResult r;
        btCollisionWorld::objectQuerySingle(&shape, from, to, body.object.get(), s->collision, at, r, 0);
        if (!r.hit) return;
        // The fraction is of the swept path, whose length is reach, not maxDistance. A fraction of
        // 0.25 with a reach of 40 is a distance of 10.
        float distance = static_cast<float>(r.m_closestHitFraction) * reach;
        if (distance > (closestOnly ? best : maxDistance)) return;
        Vector3 normal = FromBt(r.normal).normalized();
        // Makes the normal face against the sweep, whichever side Bullet reported.
        if (Vector3::Dot(normal, dir) > 0) normal = -normal;
        // Bullet's index is passed on for mesh shapes; other kinds report -1 whatever the callback
        // received.
        int triangle = s->kind == physics::Shape::Kind::Mesh ? r.triangle : -1;
        RaycastHit hit = MakeHit(c, body, FromBt(r.point), normal, distance, triangle);
        if (closestOnly) {
            best = distance;
            hits.assign(1, hit);
        } else {
            hits.push_back(hit);
        }
    });
    // Start overlaps share distance 0, and a stable sort keeps them in the order they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// Results come in broadphase order, not by distance, so a full span does not hold the nearest
// colliders in particular.
int Overlap(const btConvexShape& shape, const Vector3& center, const Quaternion& rotation,
            std::span<Ref<Collider>> results, const Filter& f, bool any) {
    if (!physics::IsFinite(center) || !physics::IsFinite(rotation)) return 0;
    PhysicsWorld* w = Ready();
    if (!w) return 0;
    btTransform at(ToBt(Quaternion::Normalize(rotation)), ToBt(center));
    btVector3 mn, mx;
    shape.getAabb(at, mn, mx);
    struct Boxes : public btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (obj && obj->getUserPointer()) objects.push_back(obj);
            return true;
        }
        std::vector<btCollisionObject*> objects;
    } boxes;
    w->dynamics().getBroadphase()->aabbTest(mn, mx, boxes);
    int count = 0;
    // With any set, one overlap settles the answer and results is not written, so callers may pass
    // an empty span.
    size_t limit = any ? 1 : results.size();
    ForEachCollider(boxes.objects, f, [&](Collider* c, const Body& body, size_t i) {
        // The loop cannot be stopped from here, so the remaining colliders are passed over before
        // the costly test.
        if (static_cast<size_t>(count) >= limit) return;
        const physics::Shape* s = physics::Access::Of(c).shape.get();
        if (!s || !Overlaps(*w, shape, at, body.object.get(), s->collision, body.ShapeTransform(i))) return;
        if (!any) results[static_cast<size_t>(count)] = c;
        ++count;
    });
    return count;
}

// A capsule between two points as Bullet's Y-aligned capsule, and where it sits.
struct CapsuleQuery {
    // Bullet's capsule height runs between the two end centres, without the round caps. Points at
    // heights 1 and 3 with radius 0.5 give a height of 2, a centre at 2 and a total length of 3.
    btCapsuleShape shape;
    Vector3 center;
    Quaternion rotation;
    // Coinciding points have no direction, so up is used and the capsule acts as a sphere. The
    // radius is cleaned here; points that are not finite give a centre that Sweep and Overlap
    // refuse.
    CapsuleQuery(const Vector3& p0, const Vector3& p1, float radius)
        : shape(std::max(std::isfinite(radius) ? radius : 0.0f, 0.0f), (p1 - p0).magnitude()),
          center((p0 + p1) * 0.5f),
          rotation(Quaternion::FromToRotation(Vector3::up(),
                                              (p1 - p0).sqrMagnitude() > 1e-12f ? p1 - p0 : Vector3::up())) {}
};

// A negative, NaN or infinite radius becomes 0, which turns the query into one for a point.
float Radius(float r) {
    return std::isfinite(r) ? std::max(r, 0.0f) : 0.0f;
}

// The caller's hit is left untouched when nothing was found.
bool First(std::vector<RaycastHit> hits, RaycastHit& hit) {
    if (hits.empty()) return false;
    hit = std::move(hits.front());
    return true;
}

// Relies on the list being sorted: five hits into a span of three keep the nearest three and
// return 3. Slots past the returned count keep their old contents.
int Store(std::vector<RaycastHit> hits, std::span<RaycastHit> results) {
    size_t n = std::min(hits.size(), results.size());
    for (size_t i = 0; i < n; ++i) results[i] = std::move(hits[i]);
    return static_cast<int>(n);
}

}  // namespace

// --- rays

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QTI q) {
    return !CastRay(origin, direction, maxDistance, MakeFilter(layerMask, q), true).empty();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QTI q) {
    return First(CastRay(origin, direction, maxDistance, MakeFilter(layerMask, q), true), hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QTI q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, QTI q) {
    return CastRay(origin, direction, maxDistance, MakeFilter(layerMask, q), false);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QTI q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QTI q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask, QTI q) {
    Vector3 d = end - start;
    // The unnormalized difference serves as direction and its length as the limit. Equal end
    // points give a zero direction, so nothing is hit.
    return Raycast(start, d, hit, d.magnitude(), layerMask, q);
}

// --- sweeps

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QTI q) {
    btSphereShape sphere(Radius(radius));
    return First(Sweep(sphere, origin, Quaternion::identity(), direction, maxDistance,
                       MakeFilter(layerMask, q), true, false),
                 hit);
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask, QTI q) {
    btSphereShape sphere(Radius(radius));
    // Start overlaps sort to the front and take up slots, so a small span can fill with them
    // before any collider farther along.
    return Store(Sweep(sphere, origin, Quaternion::identity(), direction, maxDistance,
                       MakeFilter(layerMask, q), false, true),
                 results);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                          QTI q) {
    CapsuleQuery c(point1, point2, radius);
    return First(
        Sweep(c.shape, c.center, c.rotation, direction, maxDistance, MakeFilter(layerMask, q), true, false),
        hit);
}

int Physics::CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                 const Vector3& direction, std::span<RaycastHit> results, float maxDistance,
                                 int layerMask, QTI q) {
    CapsuleQuery c(point1, point2, radius);
    return Store(
        Sweep(c.shape, c.center, c.rotation, direction, maxDistance, MakeFilter(layerMask, q), false, true),
        results);
}

namespace {

std::unique_ptr<btBoxShape> QueryBox(const Vector3& halfExtents) {
    // Negative extents are mirrored, and zero or non-finite ones become a tiny thickness so the
    // box keeps some volume.
    auto clean = [](float v) { return std::isfinite(v) ? std::max(std::fabs(v), 1e-4f) : 1e-4f; };
    Vector3 he(clean(halfExtents.x), clean(halfExtents.y), clean(halfExtents.z));
    auto box = std::make_unique<btBoxShape>(ToBt(he));
    // Bullet counts a box's margin inside its half extents, so a thin box needs a smaller one. A
    // smallest half extent of 0.1 gives 0.01, while 1 gives the cap of 0.04.
    box->setMargin(std::min(0.04f, 0.1f * std::min({he.x, he.y, he.z})));
    return box;
}

}  // namespace

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance, int layerMask,
                      QTI q) {
    auto box = QueryBox(halfExtents);
    return First(
        Sweep(*box, center, orientation, direction, maxDistance, MakeFilter(layerMask, q), true, false), hit);
}

// --- overlaps

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                   int layerMask, QTI q) {
    btSphereShape sphere(Radius(radius));
    return Overlap(sphere, position, Quaternion::identity(), results, MakeFilter(layerMask, q), false);
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::span<Ref<Collider>> results, int layerMask, QTI q) {
    CapsuleQuery c(point0, point1, radius);
    return Overlap(c.shape, c.center, c.rotation, results, MakeFilter(layerMask, q), false);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<Ref<Collider>> results, const Quaternion& orientation,
                                int layerMask, QTI q) {
    auto box = QueryBox(halfExtents);
    return Overlap(*box, center, orientation, results, MakeFilter(layerMask, q), false);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QTI q) {
    btSphereShape sphere(Radius(radius));
    return Overlap(sphere, position, Quaternion::identity(), {}, MakeFilter(layerMask, q), true) > 0;
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask, QTI q) {
    CapsuleQuery c(start, end, radius);
    return Overlap(c.shape, c.center, c.rotation, {}, MakeFilter(layerMask, q), true) > 0;
}

// --- settings

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Debug::LogErrorf("IgnoreLayerCollision: layers must be 0-31, not {} and {}", layer1, layer2);
        return;
    }
    auto& m = PhysicsWorld::settings().collides;
    // Both rows are updated to keep the matrix symmetric. Ignoring 4 and 8 clears bit 8 in row 4
    // and bit 4 in row 8.
    auto set = [&](int a, int b) {
        if (ignore)
            m[a] &= ~(1u << b);
        else
            m[a] |= 1u << b;
    };
    set(layer1, layer2);
    set(layer2, layer1);
    if (auto* w = PhysicsWorld::Instance()) w->LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    // One row is enough because IgnoreLayerCollision writes both.
    return !(PhysicsWorld::settings().collides[layer1] & (1u << layer2));
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::settings().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool on) {
    PhysicsWorld::settings().queriesHitTriggers = on;
}

Vector3 Physics::gravity() {
    return PhysicsWorld::settings().gravity;
}

void Physics::SetGravity(const Vector3& g) {
    // A vector that is not finite is dropped silently and the previous gravity stays.
    if (!physics::IsFinite(g)) return;
    PhysicsWorld::settings().gravity = g;
    if (auto* w = PhysicsWorld::Instance()) w->GravityChanged();
}

uint64_t Physics::ColliderWalkCount() {
    return physics::PhysicsWorld::ColliderWalks();
}

void Physics::SyncTransforms() {
    if (auto* w = PhysicsWorld::Instance()) w->Sync();
}

void Physics::Reset() {
    // The world goes first, so the settings can be replaced without notifying it.
    PhysicsWorld::Destroy();
    PhysicsWorld::settings() = physics::Settings{};
}

}  // namespace engine
