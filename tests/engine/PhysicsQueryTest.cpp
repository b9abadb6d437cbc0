// Scene queries: ray casts with layer masks and trigger interaction, rotated and moved colliders,
// mesh triangles and sub-meshes, sweeps and overlaps, and colliders that are disabled or destroyed.
#include <gtest/gtest.h>

#include <array>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/PhysicsTestUtil.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsQueryTest : public PhysicsFixture {};

constexpr float kTol = 1e-4f;

TEST_F(PhysicsQueryTest, RayHitsNearestBoxOnAllowedLayers) {
    // Unit boxes at z = 5, 10, 15 on layers 8, 9, 10, all in the ray's path.
    GameObject* near = MakeBox("near", {0, 0, 5}, Vector3::one(), 8);
    GameObject* mid = MakeBox("mid", {0, 0, 10}, Vector3::one(), 9);
    GameObject* far = MakeBox("far", {0, 0, 15}, Vector3::one(), 10);
    struct Case {
        int mask;
        float maxDistance;
        GameObject* expected;
        float distance;
    };
    const Case cases[] = {
        {Physics::kAllLayers, Physics::kInfinity, near, 4.5f},
        {~(1 << 8), Physics::kInfinity, mid, 9.5f},
        {1 << 10, Physics::kInfinity, far, 14.5f},
        {(1 << 8) | (1 << 10), Physics::kInfinity, near, 4.5f},
        {1 << 3, Physics::kInfinity, nullptr, 0},
        {Physics::kAllLayers, 4.4f, nullptr, 0},
        {Physics::kAllLayers, 4.51f, near, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " max " << c.maxDistance);
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
        EXPECT_EQ(got, c.expected != nullptr);
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask), got);
        if (!got || !c.expected) continue;
        EXPECT_EQ(hit.collider->gameObject(), c.expected);
        EXPECT_EQ(hit.transform.get(), c.expected->transform());
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        EXPECT_NEAR(hit.point.z, c.distance, kTol);
        EXPECT_NEAR(hit.normal.z, -1.0f, kTol);
        EXPECT_EQ(hit.triangleIndex, -1);
        EXPECT_FALSE(hit.rigidbody);
    }
    // All three, nearest first, with an unnormalised direction.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 3}, Physics::kInfinity, Physics::kAllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject(), near);
    EXPECT_EQ(all[1].collider->gameObject(), mid);
    EXPECT_EQ(all[2].collider->gameObject(), far);
    EXPECT_NEAR(all[2].distance, 14.5f, kTol);
    // The default mask leaves out layer 2 (Ignore Raycast).
    near->layer = 2;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), mid);
    // Line casts stop at their end point.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 9}));
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 9.6f}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
}

TEST_F(PhysicsQueryTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing such"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    LayerMask::SetLayerName(13, "LocalPlayer");
    EXPECT_EQ(LayerMask::GetMask({"Default", "LocalPlayer", "Nothing such"}), 1 | (1 << 13));
    EXPECT_EQ(LayerMask::LayerToName(13), "LocalPlayer");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    LayerMask::SetLayerName(13, "");
    EXPECT_EQ(LayerMask::GetMask({"LocalPlayer"}), 0);
    LayerMask::SetLayerName(31, "Top");
    EXPECT_EQ(static_cast<unsigned>(LayerMask::GetMask({"Top"})), 1u << 31);
    LayerMask::SetLayerName(31, "");
}

TEST_F(PhysicsQueryTest, RayThroughTriggerFollowsTriggerInteraction) {
    GameObject* trigger = MakeBox("trigger", {0, 0, 5}, {4, 4, 1}, 0, true);
    GameObject* wall = MakeBox("wall", {0, 0, 10});
    struct Case {
        QueryTriggerInteraction q;
        bool global;
        GameObject* expected;
    };
    const Case cases[] = {
        {QueryTriggerInteraction::Collide, false, trigger},
        {QueryTriggerInteraction::Ignore, true, wall},
        {QueryTriggerInteraction::UseGlobal, true, trigger},
        {QueryTriggerInteraction::UseGlobal, false, wall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.q));
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Physics::kAllLayers, c.q));
        EXPECT_EQ(hit.collider->gameObject(), c.expected);
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, c.q).size(),
                  c.expected == trigger ? 2u : 1u);
    }
    Physics::SetQueriesHitTriggers(true);
    // A ray that starts inside a collider does not hit it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
}

TEST_F(PhysicsQueryTest, RotatedScaledAndMovedCollidersAreHitWhereTheyAre) {
    // A plate 2 x 1 x 0.2 turned 30 degrees about Y: its long axis runs along (cos 30, 0, -sin 30).
    GameObject* plate = MakeBox("plate", {0, 0, 0}, {2, 1, 0.2f});
    plate->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    Vector3 nearEnd = plate->transform()->rotation() * Vector3(0.9f, 0, 0);
    ASSERT_NEAR(nearEnd.z, -0.45f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(nearEnd + Vector3(0, 5, 0), Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    EXPECT_NEAR(hit.normal.y, 1.0f, kTol);
    // The mirror point is off the plate.
    EXPECT_FALSE(Physics::Raycast(Vector3(nearEnd.x, 5, -nearEnd.z), Vector3::down()));
    // Bullet's shapes agree: a sphere dropped on the end touches the top face.
    ASSERT_TRUE(Physics::SphereCast(nearEnd + Vector3(0, 5, 0), 0.05f, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 4.45f, 2e-3f);
    EXPECT_FALSE(Physics::SphereCast(Vector3(nearEnd.x, 5, -nearEnd.z), 0.05f, Vector3::down(), hit));
    // The face normal of a side hit turns with the plate.
    Vector3 side = plate->transform()->rotation() * Vector3::forward();
    ASSERT_TRUE(Physics::Raycast(side * 5, -side, hit));
    EXPECT_NEAR(hit.distance, 4.9f, kTol);
    EXPECT_NEAR(Vector3::Dot(hit.normal, side), 1.0f, kTol);

    // Scale, a parent's move and a centre offset are followed without a frame in between.
    GameObject* parent = GameObject::Create("parent");
    auto* ball = GameObject::Create("ball")->AddComponent<SphereCollider>();
    ball->transform()->SetParent(parent->transform());
    ball->radius = 0.5f;
    ball->center = {0, 1, 0};
    parent->transform()->SetPosition({20, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), ball);
    EXPECT_NEAR(hit.point.y, 3.0f, kTol);  // centre 2 up, radius 1
    // Field edits are seen from the next step or frame, or at once after SyncTransforms.
    ball->radius = 1.0f;
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({20, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 4.0f, kTol);

    // A capsule lying along X is hit on its side and on its round end.
    GameObject* cap = GameObject::Create("cap");
    cap->transform()->SetPosition({0, 0, 40});
    auto* capsule = cap->AddComponent<CapsuleCollider>();
    capsule->direction = 0;
    capsule->height = 4;
    capsule->radius = 0.5f;
    ASSERT_TRUE(Physics::Raycast({1.2f, 5, 40}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 0.5f, kTol);
    ASSERT_TRUE(Physics::Raycast({-10, 0, 40}, Vector3::right(), hit));
    EXPECT_NEAR(hit.point.x, -2.0f, kTol);
    EXPECT_NEAR(hit.normal.x, -1.0f, kTol);
    EXPECT_FALSE(Physics::Raycast({2.4f, 5, 40}, Vector3::down()));
}

TEST_F(PhysicsQueryTest, MeshHitReportsTriangleAndSubMesh) {
    auto mesh = MakeGrid(4, true);
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({10, 0, 0});
    auto* collider = ground->AddComponent<MeshCollider>();
    collider->sharedMesh = mesh;
    struct Case {
        float x, z;
        int triangle;  // numbered across sub-meshes: the 16 of the left half, then the right half's
        int subMesh;
    };
    // Quad (x, z) of a half is that half's triangles 2 * (2z + x') and the next (x' = x or x - 2);
    // the second one is the half nearer (x + 1, z + 1).
    const Case cases[] = {
        {0.2f, 0.2f, 0, 0},
        {0.8f, 0.8f, 1, 0},
        {1.2f, 3.2f, 2 * (2 * 3 + 1), 0},
        {2.2f, 0.2f, 16, 1},
        {3.8f, 3.9f, 16 + 2 * (2 * 3 + 1) + 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({10 + c.x, 3, c.z}, Vector3::down(), hit));
        EXPECT_EQ(hit.collider.get(), collider);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_EQ(mesh->GetSubMeshForTriangle(hit.triangleIndex), c.subMesh);
        EXPECT_NEAR(hit.distance, 3.0f, kTol);
        EXPECT_NEAR(hit.normal.y, 1.0f, kTol);
    }
    // Only the front faces are hit.
    EXPECT_FALSE(Physics::Raycast({11, -3, 1}, Vector3::up()));
    // Sweeps and overlaps meet the triangles too.
    {
        RaycastHit swept;
        ASSERT_TRUE(Physics::SphereCast({13.8f, 3, 3.9f}, 0.1f, Vector3::down(), swept));
        EXPECT_NEAR(swept.distance, 2.9f, 2e-3f);
        EXPECT_NEAR(swept.normal.y, 1.0f, 1e-3f);
        EXPECT_EQ(mesh->GetSubMeshForTriangle(swept.triangleIndex), 1);
        EXPECT_TRUE(Physics::CheckSphere({11, 0.05f, 1}, 0.1f));
        EXPECT_FALSE(Physics::CheckSphere({11, 0.15f, 1}, 0.1f));
    }
    // A grazing ray along the whole mesh still finds it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({9, 0.3f, 0.5f}, Vector3(1, -0.1f, 0), hit));
    EXPECT_NEAR(hit.point.x, 12.0f, 1e-3f);

    // Editing the mesh rebuilds the collider; so does the object's scale.
    std::vector<Vector3> raised = mesh->vertices();
    for (auto& v : raised) v.y = 1;
    mesh->SetVertices(raised);
    ASSERT_TRUE(Physics::Raycast({11, 3, 1}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, kTol);
    ground->transform()->SetLocalScale({2, 2, 2});
    ASSERT_TRUE(Physics::Raycast({11, 3, 1}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, kTol);
    ASSERT_TRUE(Physics::Raycast({17.9f, 3, 7.9f}, Vector3::down(), hit));
    EXPECT_EQ(mesh->GetSubMeshForTriangle(hit.triangleIndex), 1);
    // An empty mesh collides with nothing.
    collider->sharedMesh = Mesh::Create();
    Step();
    EXPECT_FALSE(Physics::Raycast({11, 3, 1}, Vector3::down()));
}

TEST_F(PhysicsQueryTest, ConvexMeshIsItsHull) {
    // An octahedron of radius 1 made of a few triangles: the hull is what rays see.
    auto mesh = Mesh::Create();
    mesh->SetVertices({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}});
    mesh->SetTriangles({0, 2, 4});
    GameObject* go = GameObject::Create("rock");
    auto* mc = go->AddComponent<MeshCollider>();
    mc->sharedMesh = mesh;
    mc->convex = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, kTol);
    EXPECT_EQ(hit.triangleIndex, -1);
    ASSERT_TRUE(Physics::Raycast({0.25f, -5, 0.25f}, Vector3::up(), hit));
    EXPECT_NEAR(hit.point.y, -0.5f, kTol);
    Vector3 n(1, -1, 1);
    EXPECT_NEAR(Vector3::Dot(hit.normal, n.normalized()), 1.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, SweepsAndOverlaps) {
    GameObject* floor = MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* post = MakeBox("post", {0, 1, 0}, {0.5f, 2, 0.5f}, 8);
    MakeBox("zone", {5, 1, 0}, {2, 2, 2}, 0, true);

    // Sphere, capsule and box sweeps down onto the floor away from the post.
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({-5, 5, 0}, 0.5f, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), floor);
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_TRUE(Physics::CapsuleCast({-5, 5, -1}, {-5, 5, 1}, 0.25f, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 4.75f, 2e-3f);
    ASSERT_TRUE(Physics::BoxCast({-5, 5, 0}, {1, 0.5f, 1}, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    EXPECT_FALSE(Physics::SphereCast({-5, 5, 0}, 0.5f, Vector3::down(), hit, 4.4f));

    // A sweep that starts inside the post: the single cast skips it, the NonAlloc one reports it
    // first at distance 0 with its normal against the sweep, then the floor.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.3f, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), floor);
    std::array<RaycastHit, 8> hits;
    int n = Physics::SphereCastNonAlloc({0, 1, 0}, 0.3f, Vector3::down(), hits, 10);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].collider->gameObject(), post);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, kTol);
    EXPECT_EQ(hits[1].collider->gameObject(), floor);
    EXPECT_NEAR(hits[1].distance, 0.7f, 2e-3f);
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 1, 0}, 0.3f, Vector3::down(), std::span(hits).first(1), 10), 1);

    // Overlaps, with a result limit, masks and triggers.
    std::array<Ref<Collider>, 4> found;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, found), 2);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, std::span(found).first(1)), 1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, found, 1 << 8), 1);
    EXPECT_EQ(found[0]->gameObject(), post);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({5, 1, 0}, {0.1f, 0.1f, 0.1f}, found), 1);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({5, 1, 0}, {0.1f, 0.1f, 0.1f}, found, Quaternion::identity(),
                                          Physics::kAllLayers, QueryTriggerInteraction::Ignore),
              0);
    EXPECT_EQ(Physics::OverlapCapsuleNonAlloc({-3, 1, 0}, {4.5f, 1, 0}, 0.2f, found), 2);  // post and zone
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({-5, 2, 0}, 0.5f));
    EXPECT_TRUE(Physics::CheckCapsule({-5, 2, 0}, {-5, 0.4f, 0}, 0.5f));
    EXPECT_FALSE(Physics::CheckCapsule({-5, 3, 0}, {-5, 1, 0}, 0.5f));
    // A rotated box probe: thin along X it misses the post, turned 90 degrees it reaches it.
    EXPECT_FALSE(
        Physics::OverlapBoxNonAlloc({0.6f, 1, 0}, {0.2f, 0.1f, 1}, found, Quaternion::identity(), 1 << 8));
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0.6f, 1, 0}, {0.2f, 0.1f, 1}, found, Quaternion::Euler(0, 90, 0),
                                          1 << 8),
              1);
}

TEST_F(PhysicsQueryTest, BadQueryArgumentsHitNothing) {
    MakeBox("box", {0, 0, 5});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, nan));
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {nan, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, nan, {0, 0, 0}, hit));
    std::array<Ref<Collider>, 2> found;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({nan, 0, 0}, 1, found), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 5}, 1, {}), 0);
    // A collider whose transform is not a number is left out rather than poisoning the world.
    GameObject* bad = MakeBox("bad", {nan, 0, 0});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "box");
    bad->transform()->SetPosition({0, 0, 2});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), bad);
    // The same for a body, which waits for a usable placement.
    bad->transform()->SetPosition({0, nan, 2});
    auto* rb = bad->AddComponent<Rigidbody>();
    Step();
    FixedStep(3);
    EXPECT_TRUE(Logged("not a number"));
    bad->transform()->SetPosition({0, 0, 2});
    FixedStep();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody.get(), rb);
}

TEST_F(PhysicsQueryTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    GameObject* first = MakeBox("first", {0, 0, 5});
    GameObject* second = MakeBox("second", {0, 0, 10});
    RaycastHit kept;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, kept));
    auto* box = first->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), second);
    box->SetEnabled(true);
    first->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), second);
    first->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), first);
    // A stored hit's handles read as none once the collider is gone.
    Object::DestroyImmediate(first);
    EXPECT_FALSE(kept.collider);
    EXPECT_FALSE(kept.transform);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), second);
    // Destroy at the end of the frame: still there until then.
    Object::Destroy(second);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    Step();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
