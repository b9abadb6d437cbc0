// Rigid bodies in the fixed step: falling and resting on a mesh, triggers and collision callbacks,
// forces in each mode, kinematic and frozen bodies, the layer matrix, interpolation, sleeping,
// and bodies and colliders made from scene files and copies.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/engine/PhysicsTestUtil.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace physicstest;

namespace {

class PhysicsBodyTest : public PhysicsFixture {
protected:
    MeshCollider* Ground(int size = 8) {
        GameObject* go = GameObject::Create("ground");
        go->transform()->SetPosition({-size * 0.5f, 0, -size * 0.5f});
        auto* mc = go->AddComponent<MeshCollider>();
        mc->sharedMesh = MakeGrid(size);
        return mc;
    }

    Rigidbody* Body(const std::string& name, Vector3 position, int layer = 0) {
        GameObject* go = MakeBox(name, position, Vector3::one(), layer);
        return go->AddComponent<Rigidbody>();
    }
};

TEST_F(PhysicsBodyTest, BoxDroppedOnMeshComesToRestFiringOneTriggerEnter) {
    MeshCollider* ground = Ground();
    GameObject* zone = MakeBox("zone", {0, 2, 0}, {3, 0.5f, 3}, 0, true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* rb = Body("crate", {0, 5, 0});
    auto* log = rb->gameObject()->AddComponent<Recorder>();
    auto* crateCollider = rb->GetComponent<BoxCollider>();

    Step();
    StepSeconds(3.0f);
    Vector3 p = rb->transform()->position();
    // Flat on the ground; the hard landing may turn and shift it a little.
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
    EXPECT_LT(Vector3(p.x, 0, p.z).magnitude(), 0.2f);
    EXPECT_LT(Vector3::Angle(rb->transform()->up(), Vector3::up()), 1.0f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);

    // One pass through the trigger, told to both sides.
    EXPECT_EQ(log->triggerEnter, 1);
    EXPECT_EQ(log->triggerExit, 1);
    EXPECT_GT(log->triggerStay, 0);
    ASSERT_EQ(log->triggerOthers.size(), 1u);
    EXPECT_EQ(log->triggerOthers[0].get(), zone->GetComponent<BoxCollider>());
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    EXPECT_EQ(zoneLog->triggerExit, 1);
    ASSERT_EQ(zoneLog->triggerOthers.size(), 1u);
    EXPECT_EQ(zoneLog->triggerOthers[0].get(), crateCollider);
    EXPECT_EQ(zoneLog->collisionEnter, 0);

    // Landing: a collision with the ground, seen from the crate.
    ASSERT_GE(log->collisionEnter, 1);
    const Collision& landing = log->collisions.front();
    EXPECT_EQ(landing.collider.get(), ground);
    EXPECT_EQ(landing.gameObject(), ground->gameObject());
    EXPECT_FALSE(landing.rigidbody);
    EXPECT_GT(landing.relativeVelocity.y, 5.0f);  // the ground comes up at the falling crate
    ASSERT_FALSE(landing.contacts.empty());
    for (const ContactPoint& cp : landing.contacts) {
        EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
        EXPECT_EQ(cp.thisCollider.get(), crateCollider);
        EXPECT_EQ(cp.otherCollider.get(), ground);
    }
    EXPECT_GT(log->collisionStay, 0);
    EXPECT_EQ(log->collisionExit, 0);

    // Resting long enough puts it to sleep (after two seconds below the sleeping speeds; the
    // contacts with the triangles settle over a few seconds first); a push wakes it.
    StepSeconds(6.0f);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 300, 0}, ForceMode::Impulse);
    EXPECT_FALSE(rb->IsSleeping());
    FixedStep(10);
    EXPECT_GT(rb->transform()->position().y, 1.0f);
}

TEST_F(PhysicsBodyTest, ForcesAndTorquesInEachMode) {
    struct Case {
        const char* name;
        ForceMode mode;
        bool torque, relative;
        Vector3 value;
        Vector3 change;  // of velocity or angular velocity
        bool immediate;  // before the step
    };
    // Mass 2, a unit box: inertia m (1 + 1) / 12 = 1/3 about each axis. Rotated 90 degrees about Y.
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    const Case cases[] = {
        {"force", ForceMode::Force, false, false, {10, 0, 0}, {0.1f, 0, 0}, false},
        {"acceleration", ForceMode::Acceleration, false, false, {10, 0, 0}, {0.2f, 0, 0}, false},
        {"impulse", ForceMode::Impulse, false, false, {0, 0, 10}, {0, 0, 5}, true},
        {"velocity change", ForceMode::VelocityChange, false, false, {0, 4, 0}, {0, 4, 0}, true},
        {"torque", ForceMode::Force, true, false, {0, 0, 5}, {0, 0, 0.3f}, false},
        {"angular acceleration", ForceMode::Acceleration, true, false, {0, 0, 5}, {0, 0, 0.1f}, false},
        {"angular impulse", ForceMode::Impulse, true, false, {0, 5, 0}, {0, 15, 0}, true},
        {"angular velocity change", ForceMode::VelocityChange, true, false, {5, 0, 0}, {5, 0, 0}, true},
        {"relative torque", ForceMode::VelocityChange, true, true, {5, 0, 0}, turn * Vector3(5, 0, 0), true},
    };
    Step();
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* rb = Body(c.name, {x += 10, 0, 0});
        rb->mass = 2;
        rb->useGravity = false;
        rb->angularDrag = 0;
        rb->transform()->SetRotation(turn);
        FixedStep();
        Vector3 before = c.torque ? rb->angularVelocity() : rb->velocity();
        ASSERT_NEAR(before.magnitude(), 0.0f, 1e-6f);
        if (c.relative)
            rb->AddRelativeTorque(c.value, c.mode);
        else if (c.torque)
            rb->AddTorque(c.value, c.mode);
        else
            rb->AddForce(c.value, c.mode);
        auto now = [&] { return c.torque ? rb->angularVelocity() : rb->velocity(); };
        if (c.immediate) {
            EXPECT_NEAR((now() - c.change).magnitude(), 0.0f, 1e-3f);
        } else {
            EXPECT_NEAR(now().magnitude(), 0.0f, 1e-6f);
        }
        FixedStep();
        EXPECT_NEAR((now() - c.change).magnitude(), 0.0f, 1e-3f);
        // A force lasts one step only.
        FixedStep();
        EXPECT_NEAR((now() - c.change).magnitude(), 0.0f, 1e-3f);
    }
    // Kinematic bodies ignore forces.
    Rigidbody* rb = Body("kinematic", {-10, 0, 0});
    rb->isKinematic = true;
    FixedStep();
    rb->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    FixedStep(5);
    EXPECT_NEAR(rb->transform()->position().y, 0.0f, 1e-6f);
}

TEST_F(PhysicsBodyTest, GravityDragConstraintsAndTeleports) {
    Rigidbody* falling = Body("falling", {0, 100, 0});
    Rigidbody* floating = Body("floating", {10, 100, 0});
    floating->useGravity = false;
    Rigidbody* dragged = Body("dragged", {20, 100, 0});
    dragged->drag = 1;
    Rigidbody* pinned = Body("pinned", {30, 100, 0});
    pinned->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    EXPECT_TRUE(pinned->freezeRotation());
    Step();
    FixedStep(50);  // one second
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(falling->transform()->position().y, 100 - 0.5f * 9.81f * 1.02f, 0.1f);
    EXPECT_NEAR(floating->transform()->position().y, 100.0f, 1e-4f);
    // Each step v /= 1 + drag dt, then gravity: slower than free fall.
    float v = 0;
    for (int i = 0; i < 50; ++i) v = v / 1.02f - 9.81f * 0.02f;
    EXPECT_NEAR(dragged->velocity().y, v, 0.05f);
    EXPECT_NEAR(pinned->transform()->position().y, 100.0f, 1e-4f);
    pinned->AddTorque({10, 10, 10}, ForceMode::VelocityChange);
    pinned->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    FixedStep(10);
    EXPECT_NEAR(Quaternion::Angle(pinned->transform()->rotation(), Quaternion::identity()), 0.0f, 1e-3f);
    EXPECT_NEAR(pinned->transform()->position().x, 30.2f, 1e-3f);

    // Moving a dynamic body's transform teleports it; it keeps falling from there.
    falling->transform()->SetPosition({0, 500, 0});
    FixedStep();
    EXPECT_NEAR(falling->transform()->position().y, 500.0f, 0.5f);
    EXPECT_LT(falling->velocity().y, -9.0f);
    // So does moving a parent.
    GameObject* holder = GameObject::Create("holder");
    floating->transform()->SetParent(holder->transform());
    holder->transform()->SetPosition({0, 0, 50});
    FixedStep();
    EXPECT_NEAR(floating->transform()->position().z, 50.0f, 1e-4f);
    // Gravity can be changed for everything.
    Physics::SetGravity({0, 0, 0});
    Vector3 before = falling->velocity();
    FixedStep(5);
    EXPECT_NEAR((falling->velocity() - before).magnitude(), 0.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, ContinuousDetectionStopsFastBodiesAtThinWalls) {
    struct Case {
        CollisionDetectionMode mode;
        bool stopped;
    };
    const Case cases[] = {{CollisionDetectionMode::Discrete, false},
                          {CollisionDetectionMode::Continuous, true},
                          {CollisionDetectionMode::ContinuousDynamic, true}};
    Step();
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        z += 100;
        MakeBox("wall", {0, 0, z + 10}, {4, 4, 0.1f});
        GameObject* go = GameObject::Create("bullet");
        go->transform()->SetPosition({0, 0, z});
        go->AddComponent<SphereCollider>()->radius = 0.1f;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->collisionDetectionMode = c.mode;
        rb->SetVelocity({0, 0, 150});  // 3 units a step
        FixedStep(10);
        EXPECT_EQ(go->transform()->position().z < z + 10, c.stopped);
    }
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody* pusher = Body("pusher", {0, 0.5f, 0});
    pusher->isKinematic = true;
    Rigidbody* crate = Body("crate", {1.2f, 0.5f, 0});
    Step();
    FixedStep(20);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-5f);
    for (int i = 0; i < 40; ++i) {
        pusher->MovePosition(pusher->transform()->position() + Vector3(0.05f, 0, 0));
        FixedStep();
    }
    EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-3f);
    EXPECT_GT(crate->transform()->position().x, 2.6f);
    // Moving its transform moves the body too.
    pusher->transform()->SetPosition({-5, 0.5f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody.get(), pusher);
    // Becoming dynamic lets it fall; becoming kinematic again holds it where it is.
    pusher->transform()->SetPosition({-5, 5, 0});
    pusher->isKinematic = false;
    FixedStep(25);
    float y = pusher->transform()->position().y;
    EXPECT_LT(y, 4.0f);
    pusher->isKinematic = true;
    FixedStep(25);
    EXPECT_NEAR(pusher->transform()->position().y, y, 1e-4f);
}

TEST_F(PhysicsBodyTest, IgnoredLayerPairsPassThroughEachOther) {
    MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40}, 9);
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    Rigidbody* ghost = Body("ghost", {0, 2, 0}, 8);
    Rigidbody* solid = Body("solid", {5, 2, 0}, 10);
    Step();
    StepSeconds(1.5f);
    EXPECT_LT(ghost->transform()->position().y, -2.0f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.03f);
    // Queries are not filtered by the matrix.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), 10, 1 << 9));
    // Allowed again, a new drop on layer 8 lands.
    Physics::IgnoreLayerCollision(8, 9, false);
    ghost->transform()->SetPosition({0, 2, 0});
    ghost->SetVelocity(Vector3::zero());
    StepSeconds(1.5f);
    EXPECT_NEAR(ghost->transform()->position().y, 0.5f, 0.03f);
    // A layer changed on a falling body takes effect too.
    solid->gameObject()->layer = 8;
    Physics::IgnoreLayerCollision(8, 9);
    StepSeconds(1.0f);
    EXPECT_LT(solid->transform()->position().y, -1.0f);
    // Out-of-range layers are refused.
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(Logged("IgnoreLayerCollision"));
}

TEST_F(PhysicsBodyTest, InterpolationSmoothsBetweenSteps) {
    Rigidbody* plain = Body("plain", {0, 100, 0});
    Rigidbody* smooth = Body("smooth", {10, 100, 0});
    smooth->interpolation = RigidbodyInterpolation::Interpolate;
    Step();
    FixedStep(5);
    int plainMoves = 0, smoothMoves = 0, steps = 0;
    float lastPlain = plain->transform()->position().y, lastSmooth = smooth->transform()->position().y;
    for (int i = 0; i < 20; ++i) {
        float fixedBefore = Time::fixedTime();
        Step(1, 0.005f);  // about four frames a step
        steps += Time::fixedTime() != fixedBefore;
        float p = plain->transform()->position().y, s = smooth->transform()->position().y;
        plainMoves += p != lastPlain;
        smoothMoves += s != lastSmooth;
        // Interpolation lags behind by less than one step.
        EXPECT_GE(s, p - 1e-4f);
        EXPECT_LE(s - p, std::fabs(plain->velocity().y) * 0.02f + 1e-3f);
        lastPlain = p;
        lastSmooth = s;
    }
    EXPECT_GE(steps, 4);
    EXPECT_LE(steps, 6);
    EXPECT_EQ(plainMoves, steps);
    EXPECT_EQ(smoothMoves, 20);
    // A hand-made move is not overwritten by the smoothing.
    smooth->transform()->SetPosition({10, 200, 0});
    Step(1, 0.005f);
    EXPECT_NEAR(smooth->transform()->position().y, 200.0f, 0.1f);
}

TEST_F(PhysicsBodyTest, CallbacksNeverReachDestroyedColliders) {
    Ground();
    // A zone that destroys whatever enters it, and one that disables it.
    struct Destroyer : public Component {
        int enters = 0, exits = 0;
        void OnTriggerEnter(Collider* other) override {
            ++enters;
            Object::DestroyImmediate(other->gameObject());
        }
        void OnTriggerExit(Collider*) override { ++exits; }
    };
    GameObject* zone = MakeBox("zone", {0, 2, 0}, {3, 0.5f, 3}, 0, true);
    auto* destroyer = zone->AddComponent<Destroyer>();
    int crateCalls = 0;
    struct Counter : public Component {
        int* calls = nullptr;
        void OnTriggerEnter(Collider*) override { ++*calls; }
        void OnTriggerExit(Collider*) override { ++*calls; }
        void OnCollisionEnter(const Collision&) override { ++*calls; }
    };
    Rigidbody* rb = Body("crate", {0, 5, 0});
    rb->gameObject()->AddComponent<Counter>()->calls = &crateCalls;
    Ref<Rigidbody> crate(rb);
    Step();
    StepSeconds(2.0f);
    EXPECT_FALSE(crate);
    EXPECT_EQ(destroyer->enters, 1);
    EXPECT_EQ(destroyer->exits, 0);
    EXPECT_EQ(crateCalls, 0);

    // A collider disabled inside a trigger leaves it without an exit; enabled again, it enters again.
    Object::DestroyImmediate(destroyer);
    auto* log = zone->AddComponent<Recorder>();
    GameObject* stick = MakeBox("stick", {0, 2, 0}, {0.2f, 0.2f, 0.2f});
    stick->AddComponent<Rigidbody>()->isKinematic = true;
    FixedStep(3);
    EXPECT_EQ(log->triggerEnter, 1);
    stick->GetComponent<BoxCollider>()->SetEnabled(false);
    FixedStep(3);
    EXPECT_EQ(log->triggerExit, 0);
    stick->GetComponent<BoxCollider>()->SetEnabled(true);
    FixedStep(3);
    EXPECT_EQ(log->triggerEnter, 2);
    // Moved out by its transform: an exit.
    stick->transform()->SetPosition({10, 2, 0});
    FixedStep(3);
    EXPECT_EQ(log->triggerExit, 1);
}

TEST_F(PhysicsBodyTest, TriggersMeetMovingBodiesOnly) {
    GameObject* volume = MakeBox("volume", {0, 1, 0}, {2, 2, 2}, 0, true);
    auto* log = volume->AddComponent<Recorder>();
    // A static collider moved into the volume tells nothing; a kinematic capsule does.
    GameObject* wall = MakeBox("wall", {10, 1, 0});
    GameObject* player = GameObject::Create("player");
    player->layer = 13;
    player->transform()->SetPosition({-10, 1, 0});
    player->AddComponent<CapsuleCollider>();
    player->AddComponent<Rigidbody>()->isKinematic = true;
    auto* playerLog = player->AddComponent<Recorder>();
    Step();
    FixedStep(2);
    wall->transform()->SetPosition({0, 1, 0});
    FixedStep(2);
    EXPECT_EQ(log->triggerEnter, 0);
    player->transform()->SetPosition({0.5f, 1, 0});
    FixedStep(2);
    EXPECT_EQ(log->triggerEnter, 1);
    EXPECT_EQ(playerLog->triggerEnter, 1);
    EXPECT_EQ(log->triggerOthers.back().get(), player->GetComponent<CapsuleCollider>());
    // Kinematic against static: no collision callbacks.
    EXPECT_EQ(playerLog->collisionEnter, 0);
    player->transform()->SetPosition({-10, 1, 0});
    FixedStep(2);
    EXPECT_EQ(log->triggerExit, 1);

    // A trigger carried by a falling body follows it and meets static colliders; its body's
    // object hears about it, and queries report the body.
    GameObject* floor = MakeBox("floor", {20, -0.5f, 0}, {4, 1, 4});
    Rigidbody* carrier = Body("carrier", {20, 3, 0});
    GameObject* aura = MakeBox("aura", Vector3::zero(), {3, 3, 3}, 0, true);
    aura->transform()->SetParent(carrier->transform(), false);
    auto* carrierLog = carrier->gameObject()->AddComponent<Recorder>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 10, 1.4f}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), aura->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody.get(), carrier);
    EXPECT_EQ(hit.transform.get(), carrier->transform());
    StepSeconds(1.5f);
    EXPECT_NEAR(carrier->transform()->position().y, 0.5f, 0.03f);
    EXPECT_EQ(carrierLog->triggerEnter, 1);
    ASSERT_FALSE(carrierLog->triggerOthers.empty());
    EXPECT_EQ(carrierLog->triggerOthers[0].get(), floor->GetComponent<BoxCollider>());
    EXPECT_EQ(carrierLog->collisionEnter, 1);
}

TEST_F(PhysicsBodyTest, CollidersAndBodiesFromSceneFilesAndCopies) {
    LoadSceneJson(R"({"objects": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Ball", "layer": 4, "transform": {"position": [0, 3, 0]},
         "components": [{"type": "SphereCollider", "radius": 0.25, "center": [0, 0.5, 0]},
                        {"type": "Rigidbody", "mass": 3, "drag": 0.5, "interpolation": 1}]},
        {"name": "Zone", "transform": {"position": [5, 0, 0]},
         "components": [{"type": "CapsuleCollider", "isTrigger": true, "height": 3, "radius": 1, "direction": 2}]},
        {"name": "Arm", "transform": {"position": [0, 10, 10]},
         "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}],
         "children": [{"name": "Hand", "transform": {"position": [0, -1, 0]},
                       "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
                                      {"type": "CharacterJoint", "connectedBody": "Arm",
                                       "anchor": [0, 0.5, 0], "swing1Limit": 25}]}]}
    ]})");
    GameObject* ball = GameObject::Find("Ball");
    ASSERT_TRUE(ball);
    auto* rb = ball->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 3.0f);
    EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->radius, 0.25f);
    auto* joint = GameObject::Find("Arm/Hand")->GetComponent<CharacterJoint>();
    EXPECT_EQ(joint->connectedBody.get(), GameObject::Find("Arm")->GetComponent<Rigidbody>());
    EXPECT_EQ(joint->swing1Limit, 25.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 0, -10}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Zone");
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    Step();
    StepSeconds(2.0f);
    EXPECT_NEAR(ball->transform()->position().y, -0.25f, 0.03f);  // the sphere sits on the floor
    // The child's joint holds it under the kinematic arm.
    EXPECT_NEAR((GameObject::Find("Arm/Hand")->transform()->position() - Vector3(0, 9, 10)).magnitude(), 0,
                0.05f);

    // A copy of a mesh collider keeps its mesh; a copy of the arm keeps its joint inside the copy.
    GameObject* rock = GameObject::Create("rock");
    auto* mc = rock->AddComponent<MeshCollider>();
    mc->sharedMesh = MakeGrid(2);
    mc->convex = true;
    GameObject* copy = Instantiate(rock, {30, 0, 0}, Quaternion::identity());
    auto* copied = copy->GetComponent<MeshCollider>();
    EXPECT_EQ(copied->sharedMesh, mc->sharedMesh);
    EXPECT_TRUE(copied->convex);
    ASSERT_TRUE(Physics::Raycast({31, 5, 1}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), copied);
    GameObject* arm2 = Instantiate(GameObject::Find("Arm"), {0, 10, 30}, Quaternion::identity());
    auto* joint2 = arm2->transform()->Find("Hand")->gameObject()->GetComponent<CharacterJoint>();
    EXPECT_EQ(joint2->connectedBody.get(), arm2->GetComponent<Rigidbody>());
    StepSeconds(1.0f);
    EXPECT_NEAR((arm2->transform()->Find("Hand")->position() - Vector3(0, 9, 30)).magnitude(), 0, 0.05f);
}

// A body asleep on a static floor falls once the floor stops holding it, whichever way: the floor
// destroyed, its collider switched off, moved away, or put on a layer the body ignores.
TEST_F(PhysicsBodyTest, ASleepingBodyFallsWhenItsStaticFloorGoes) {
    struct Case {
        const char* name;
        void (*change)(GameObject* floor);
    } cases[] = {
        {"destroyed", [](GameObject* floor) { Object::Destroy(floor); }},
        {"disabled", [](GameObject* floor) { floor->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"moved",
         [](GameObject* floor) {
             floor->transform()->SetPosition({0, -20, 0});
         }},
        {"ignored", [](GameObject*) { Physics::IgnoreLayerCollision(8, 9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::IgnoreLayerCollision(8, 9, false);
        GameObject* floor = MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10}, 9);
        Ref<GameObject> floorRef(floor);
        Rigidbody* rb = Body("crate", {0, 0.5f, 0}, 8);
        StepSeconds(4.0f);
        ASSERT_TRUE(rb->IsSleeping());
        c.change(floor);
        StepSeconds(1.0f);
        EXPECT_LT(rb->transform()->position().y, -2.0f);
        Object::DestroyImmediate(rb->gameObject());
        if (floorRef) Object::DestroyImmediate(floorRef.get());
    }
}

}  // namespace

// A body that comes or goes re-attaches the colliders under it or attached to it and looks at no
// other: a field of static boxes is not walked for it, whatever comes and goes.
TEST_F(PhysicsBodyTest, BodiesComingAndGoingLookOnlyAtTheirOwnColliders) {
    for (int i = 0; i < 200; ++i)
        MakeBox("field" + std::to_string(i),
                {static_cast<float>(i % 20) * 3, -5, static_cast<float>(i / 20) * 3});
    // A crate of two boxes below one parent, and a trigger below them.
    GameObject* crate = GameObject::Create("crate");
    crate->transform()->SetPosition({0, 10, 0});
    GameObject* left = MakeBox("left", {-1, 10, 0});
    GameObject* right = MakeBox("right", {1, 10, 0});
    GameObject* zone = MakeBox("zone", {1, 12, 0}, Vector3::one(), 0, true);
    left->transform()->SetParent(crate->transform());
    right->transform()->SetParent(crate->transform());
    zone->transform()->SetParent(right->transform());
    Step();
    FixedStep();  // the first sync looks at every collider; count from after it
    const uint64_t walks = Physics::ColliderWalkCount();
    auto bodyHit = [](Vector3 from) {
        RaycastHit hit;
        if (!Physics::Raycast(from, Vector3::down(), hit, 5, Physics::kAllLayers,
                              QueryTriggerInteraction::Ignore))
            return std::string("nothing");
        return hit.rigidbody ? hit.rigidbody->gameObject()->name : std::string("static");
    };

    auto* body = crate->AddComponent<Rigidbody>();
    body->isKinematic = true;
    EXPECT_EQ(bodyHit({-1, 12, 0}), "crate");
    EXPECT_EQ(bodyHit({1, 12, 0}), "crate");
    EXPECT_EQ(bodyHit({3, -2, 0}), "static");
    // A body of its own below the first takes what is below it.
    auto* inner = right->AddComponent<Rigidbody>();
    inner->isKinematic = true;
    EXPECT_EQ(bodyHit({1, 12, 0}), "right");
    EXPECT_EQ(bodyHit({-1, 12, 0}), "crate");
    // Shells that come and go between queries, as the local weapon ejects them.
    for (int i = 0; i < 5; ++i) {
        GameObject* shell = MakeBox("shell", {30, 2, 30});
        shell->AddComponent<Rigidbody>();
        EXPECT_EQ(bodyHit({30, 4, 30}), "shell");
        Object::DestroyImmediate(shell);
        EXPECT_EQ(bodyHit({30, 4, 30}), "nothing");
    }
    // Bodies that go hand their colliders to the body above, or leave them static.
    Object::DestroyImmediate(inner);
    EXPECT_EQ(bodyHit({1, 12, 0}), "crate");
    body->SetEnabled(false);
    EXPECT_EQ(bodyHit({-1, 12, 0}), "static");
    EXPECT_EQ(bodyHit({1, 12, 0}), "static");
    body->SetEnabled(true);
    EXPECT_EQ(bodyHit({1, 12, 0}), "crate");
    FixedStep();
    EXPECT_EQ(Physics::ColliderWalkCount(), walks) << "no sync looked at every collider";
}
