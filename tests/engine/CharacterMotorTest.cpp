// The character motor on small scenes of boxes: walking, walls, steps, slopes, edges, overlaps,
// placement past the interpolation, and a long random walk that must never end inside anything.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "tests/engine/PhysicsTestUtil.h"

using namespace engine;
using namespace physicstest;

namespace {

// Walks at a set planar velocity on stable ground, falls with gravity (keeping the planar velocity)
// otherwise; a jump request leaves the ground upwards.
struct WalkController : public CharacterController {
    // Must be set before the first fixed step, since UpdateVelocity uses it without a check.
    Ref<CharacterMotor> motor;
    // Wanted planar velocity in world units per second, kept until a test changes it.
    Vector3 input;
    Vector3 gravity{0, -30, 0};
    float jumpSpeed = 0;
    bool jump = false;
    // Colliders the character passes through: IsColliderValidForCollisions answers false for them.
    std::vector<Ref<Collider>> ignored;
    // Number of discrete collision reports so far; the overlap test reads it to see that the motor
    // told its controller.
    int discrete = 0;

    // The motor passes its current velocity in v and takes the changed value back. On stable
    // ground v is rebuilt from the input each time; in the air only its vertical part carries
    // over.
    void UpdateVelocity(Vector3& v, float dt) override {
        const CharacterGroundingReport& g = motor->groundingStatus();
        Vector3 up = motor->characterUp();
        if (g.isStableOnGround) {
            // On an edge the motor did not snap to, leaving it follows the outer surface.
            Vector3 normal = g.groundNormal;
            // The vector from the ground point to the character shows which side of the edge it is
            // on. Input along that vector leads off the edge, so the outer normal is used; input
            // against it leads back, so the inner one is.
            if (g.snappingPrevented && input.sqrMagnitude() > 0)
                normal = Vector3::Dot(input, motor->transientPosition() - g.groundPoint) >= 0
                             ? g.outerGroundNormal
                             : g.innerGroundNormal;
            float speed = input.magnitude();
            // The direction is bent along the surface and then scaled by the full input speed, so
            // a slope does not slow the walk. No input gives zero velocity, which lets the
            // character stand still on a slope.
            v = speed > 0 ? motor->GetDirectionTangentToSurface(input, normal) * speed : Vector3::zero();
        } else {
            // The sideways part of v is dropped in favour of the input, and gravity builds up on
            // the vertical part. From rest, one step of 0.02 s gives a fall speed of 30 x 0.02 =
            // 0.6.
            v = input + Vector3::Project(v, up) + gravity * dt;
        }
        // The request is used up at once, so one request gives one jump. ForceUnground keeps the
        // motor from treating the character as grounded and pulling it back down. Subtracting the
        // old vertical part makes the upward speed exactly jumpSpeed, even when the character was
        // falling. Nothing here asks for ground, so a jump requested in the air works too.
        if (jump) {
            jump = false;
            motor->ForceUnground(0.1f);
            v += up * jumpSpeed - Vector3::Project(v, up);
        }
    }
    bool IsColliderValidForCollisions(Collider* c) override {
        for (auto& r : ignored)
            if (r.get() == c) return false;
        return true;
    }
    void OnDiscreteCollisionDetected(Collider*) override { ++discrete; }
};

class CharacterMotorTest : public PhysicsFixture {
protected:
    struct Character {
        CharacterMotor* motor;
        WalkController* ctrl;
    };

    // `at` is the foot of the capsule, so a character made at y = 0 stands on a floor whose top is
    // 0. The motor and the controller are linked both ways before any step runs, because each
    // calls the other.
    Character MakeCharacter(Vector3 at) {
        GameObject* go = GameObject::Create("character");
        go->transform()->SetPosition(at);
        auto* motor = go->AddComponent<CharacterMotor>();
        auto* ctrl = go->AddComponent<WalkController>();
        motor->characterController = ctrl;
        ctrl->motor = motor;
        return {motor, ctrl};
    }

    // `top` is the height of the walking surface: the box is sunk by half its thickness below it.
    // Only x and z of `center` are used.
    static GameObject* Floor(float top = 0, Vector3 size = {60, 1, 60}, Vector3 center = {0, 0, 0}) {
        return MakeBox("floor", {center.x, top - size.y * 0.5f, center.z}, size);
    }

    // Whether the capsule, a hair thinner than it is, overlaps any solid collider but its own.
    static bool Inside(CharacterMotor* m) {
        // Works from the motor's transient position rather than the transform, which may show an
        // interpolated place between steps. The slimmer radius keeps plain contact with a floor or
        // wall from counting as an overlap.
        CapsuleCollider* own = m->capsule();
        Vector3 up = m->characterUp();
        Vector3 c = m->transientPosition() + up * m->capsuleYOffset;
        // Distance from the capsule's middle to the centre of each end sphere: 2 / 2 - 0.5 = 0.5
        // for the default size. The lower bound of 0 turns a capsule shorter than its diameter
        // into a sphere.
        float half = std::max(m->capsuleHeight * 0.5f - m->capsuleRadius, 0.0f);
        std::array<Ref<Collider>, 8> found;
        int n = Physics::OverlapCapsuleNonAlloc(c - up * half, c + up * half, m->capsuleRadius - 0.004f,
                                                found, Physics::kAllLayers, QueryTriggerInteraction::Ignore);
        for (int i = 0; i < n; ++i)
            if (found[static_cast<size_t>(i)].get() != own) return true;
        return false;
    }

    // Fixed steps until `done` holds or `limit` steps have run; returns the steps run.
    template <typename Pred>
    int StepUntil(Pred done, int limit) {
        // The condition is tested before each step, so one that already holds returns 0 without
        // moving anything. After the last step it is not tested again: a return of `limit` does
        // not tell whether it holds.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            FixedStep();
        }
        return limit;
    }
};

// Seconds in one fixed step, used to turn a duration into a number of steps: 1 / 0.02 = 50.
constexpr float kDt = 0.02f;

TEST_F(CharacterMotorTest, WalksOnPlaneAndSlidesAlongWall) {
    Floor();
    MakeBox("wall", {0, 1, 3.5f}, {40, 2, 1});  // face at z = 3
    Character ch = MakeCharacter({0, 0, 0});
    // A few steps with no input let the motor find the floor before the walk is measured.
    FixedStep(5);
    EXPECT_TRUE(ch.motor->groundingStatus().isStableOnGround);
    EXPECT_NEAR(ch.motor->transientPosition().y, 0, 0.02f);

    // Straight along x: a second covers five units, on the floor.
    ch.ctrl->input = {5, 0, 0};
    FixedStep(static_cast<int>(1.0f / kDt));
    EXPECT_NEAR(ch.motor->transientPosition().x, 5, 0.15f);
    EXPECT_NEAR(ch.motor->transientPosition().y, 0, 0.02f);
    EXPECT_TRUE(ch.motor->groundingStatus().isStableOnGround);

    // Into the wall at an angle: stops at its face and keeps sliding sideways.
    ch.ctrl->input = Vector3(-3, 0, 4);
    // Two seconds at -3 along x would cover 6 units. The check below asks for more than 4, so the
    // wall may cost some speed but may not stop the slide.
    FixedStep(static_cast<int>(2.0f / kDt));
    Vector3 p = ch.motor->transientPosition();
    // The capsule's radius of 0.5 keeps its centre that far in front of the face at z = 3.
    EXPECT_NEAR(p.z, 3 - 0.5f, 0.03f);
    EXPECT_LT(p.x, 5 - 4.0f);
    EXPECT_NEAR(p.y, 0, 0.02f);
    EXPECT_FALSE(Inside(ch.motor));
    // The velocity into the wall is gone, the sideways part stays.
    EXPECT_NEAR(ch.motor->baseVelocity.z, 0, 0.05f);
    EXPECT_NEAR(ch.motor->baseVelocity.x, -3, 0.05f);
}

TEST_F(CharacterMotorTest, LandsAndWalksOnMeshFloor) {
    GameObject* floor = GameObject::Create("mesh floor");
    floor->transform()->SetPosition({-10, 0, -10});
    floor->AddComponent<MeshCollider>()->sharedMesh = MakeGrid(20);
    Character ch = MakeCharacter({0, 1, 0});
    // Falling one unit at 30 units/s² takes about 0.26 s, or 13 steps, so 30 steps leave time to
    // land and settle.
    FixedStep(30);
    EXPECT_NEAR(ch.motor->transientPosition().y, 0, 0.02f);
    EXPECT_TRUE(ch.motor->groundingStatus().isStableOnGround);
    ch.ctrl->input = {0, 0, 5};
    FixedStep(50);
    EXPECT_NEAR(ch.motor->transientPosition().z, 5, 0.15f);
    EXPECT_NEAR(ch.motor->transientPosition().y, 0, 0.02f);
}

TEST_F(CharacterMotorTest, ClimbsStepsUpToMaxStepHeight) {
    struct Case {
        float height;
        bool climbs;
    };
    // The heights lie on both sides of the default maxStepHeight of 0.5, which is checked below so
    // that a changed default shows up as such.
    const Case cases[] = {{0.1f, true}, {0.3f, true}, {0.45f, true}, {0.6f, false}, {0.9f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.height);
        Floor();
        GameObject* step = MakeBox("step", {0, c.height * 0.5f, 6}, {10, c.height, 8});  // front at z = 2
        Character ch = MakeCharacter({0, 0, 0});
        EXPECT_FLOAT_EQ(ch.motor->maxStepHeight, 0.5f);
        FixedStep(3);
        ch.ctrl->input = {0, 0, 4};
        // 1.5 s at speed 4 is 6 units: enough to end well onto the step, which spans z = 2 to 10,
        // or to be held at its front at 2 - 0.5.
        FixedStep(static_cast<int>(1.5f / kDt));
        Vector3 p = ch.motor->transientPosition();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.height, 0.03f);
            EXPECT_GT(p.z, 4.0f);
            EXPECT_TRUE(ch.motor->groundingStatus().isStableOnGround);
        } else {
            EXPECT_NEAR(p.y, 0, 0.02f);
            EXPECT_NEAR(p.z, 2 - 0.5f, 0.03f);
        }
        EXPECT_FALSE(Inside(ch.motor));
        // All cases run in one scene, so each removes its objects at once. Leftovers would stand
        // in the next character's way.
        GameObject::DestroyImmediate(ch.motor->gameObject());
        GameObject::DestroyImmediate(step);
        GameObject::DestroyImmediate(GameObject::Find("floor"));
    }
}

TEST_F(CharacterMotorTest, StandsOnGentleSlopeAndSlidesDownSteepOne) {
    struct Case {
        float angle;
        bool stable;
    };
    // 45 degrees still has to count as stable ground and 70 must not. The steep slope is still
    // reported as ground, only not as stable.
    for (const Case& c : {Case{20, true}, Case{45, true}, Case{70, false}}) {
        SCOPED_TRACE(testing::Message() << "slope " << c.angle);
        GameObject* slope = MakeBox("slope", {0, -0.5f, 0}, {30, 1, 30});
        slope->transform()->SetRotation(Quaternion::Euler(-c.angle, 0, 0));  // rises towards +z
        Character ch = MakeCharacter({0, 1.5f, 0});
        FixedStep(static_cast<int>(0.5f / kDt));
        // Taken after half a second, once the drop onto the slope is over, so the next second
        // shows only standing or sliding.
        Vector3 settled = ch.motor->transientPosition();
        FixedStep(static_cast<int>(1.0f / kDt));
        Vector3 p = ch.motor->transientPosition();
        EXPECT_TRUE(ch.motor->groundingStatus().foundAnyGround);
        EXPECT_EQ(ch.motor->groundingStatus().isStableOnGround, c.stable);
        EXPECT_FALSE(Inside(ch.motor));
        if (c.stable) {
            // Standing must not creep: less than 0.005 units in a whole second.
            EXPECT_NEAR(Vector3::Distance(p, settled), 0, 0.005f);
            EXPECT_NEAR(Vector3::Angle(ch.motor->groundingStatus().groundNormal, Vector3::up()), c.angle,
                        0.5f);
        } else {
            // Down the slope, that is towards -z and lower.
            EXPECT_LT(p.y, settled.y - 1.0f);
            EXPECT_LT(p.z, settled.z - 0.3f);
        }
        GameObject::DestroyImmediate(ch.motor->gameObject());
        GameObject::DestroyImmediate(slope);
    }
}

TEST_F(CharacterMotorTest, SnapsDownSmallLedgeWhenWalkingButNotAfterJump) {
    struct Case {
        const char* name;
        bool ledgeSnapping;
        bool jump;
        bool snapped;
    };
    // The walk must follow the 0.3 drop without leaving the ground. Switching ledge snapping off,
    // or jumping just before the edge, must each be enough to prevent that.
    const Case cases[] = {
        {"walk", true, false, true},
        {"walk without ledge snapping", false, false, false},
        {"jump", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* upper = MakeBox("upper", {0, -0.5f, -5}, {10, 1, 20});  // top y = 0 up to z = 5
        GameObject* lower = MakeBox("lower", {0, -0.8f, 15}, {10, 1, 20});  // top y = -0.3 beyond
        Character ch = MakeCharacter({0, 0, 2});
        ch.motor->ledgeSnapping = c.ledgeSnapping;
        // A weak jump is chosen on purpose: it rises only 2 x 2 / 60, about 0.07 units, so the
        // character stays close enough to the ground for a wrong snap to show.
        ch.ctrl->jumpSpeed = 2;
        FixedStep(3);
        ch.ctrl->input = {0, 0, 5};
        // The jump is requested 0.2 units before the edge at z = 5, while the character is still
        // on the upper floor.
        StepUntil([&] { return ch.motor->transientPosition().z > 4.8f; }, 200);
        if (c.jump) ch.ctrl->jump = true;
        // Once the capsule has fully passed the edge.
        StepUntil([&] { return ch.motor->transientPosition().z > 5.6f; }, 200);
        // Past z = 5.6 the capsule, with its radius of 0.5, is clear of the edge. A jump begun
        // near 4.8 has then flown about 0.16 s, a height change of 2 x 0.16 - 15 x 0.16², roughly
        // -0.06, which is well above the -0.2 limit below.
        float y = ch.motor->transientPosition().y;
        if (c.snapped) {
            EXPECT_NEAR(y, -0.3f, 0.02f);
            EXPECT_TRUE(ch.motor->groundingStatus().isStableOnGround);
        } else {
            EXPECT_GT(y, -0.2f);
            EXPECT_FALSE(ch.motor->groundingStatus().isStableOnGround);
        }
        // Everyone ends on the lower floor.
        FixedStep(50);
        EXPECT_NEAR(ch.motor->transientPosition().y, -0.3f, 0.02f);
        EXPECT_TRUE(ch.motor->groundingStatus().isStableOnGround);
        GameObject::DestroyImmediate(ch.motor->gameObject());
        GameObject::DestroyImmediate(upper);
        GameObject::DestroyImmediate(lower);
    }
}

TEST_F(CharacterMotorTest, CharacterOverlapCountsOthersOnly) {
    Character ch = MakeCharacter({0, 0, 0});
    MakeBox("left", {-0.6f, 1, 0}, {0.4f, 0.4f, 0.4f});             // touches the capsule's side
    MakeBox("top", {0, 1.9f, 0}, {0.4f, 0.4f, 0.4f}, 9);            // in the head, layer 9
    MakeBox("trigger", {0.6f, 1, 0}, {0.4f, 0.4f, 0.4f}, 0, true);  // a trigger at the other side
    GameObject* ignored = MakeBox("ignored", {0, 1, 0.6f}, {0.4f, 0.4f, 0.4f});
    MakeBox("far", {5, 1, 0}, {0.4f, 0.4f, 0.4f});
    // This box does overlap the capsule, so it stays out of the counts only if the overlap query
    // asks the controller about each collider.
    ch.ctrl->ignored.emplace_back(ignored->GetComponent<BoxCollider>());
    // No fixed step runs in this test, so the placed boxes have to be handed to the physics scene
    // before it is queried.
    Physics::SyncTransforms();

    struct Case {
        size_t buffer;
        int layers;
        QueryTriggerInteraction triggers;
        int expected;
    };
    // `left` and `top` give 2, and asking for triggers adds the third. Masking out layer 9 removes
    // `top` and leaves 1. A smaller buffer caps the count at its size, down to 0 for an empty one.
    const Case cases[] = {
        {8, Physics::kAllLayers, QueryTriggerInteraction::Ignore, 2},
        {8, Physics::kAllLayers, QueryTriggerInteraction::Collide, 3},
        {8, ~(1 << 9), QueryTriggerInteraction::Ignore, 1},
        {1, Physics::kAllLayers, QueryTriggerInteraction::Collide, 1},
        {0, Physics::kAllLayers, QueryTriggerInteraction::Collide, 0},
    };
    Quaternion rot = Quaternion::identity();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buffer " << c.buffer << " layers " << c.layers);
        std::vector<Ref<Collider>> results(c.buffer);
        // The pose is an argument, so the query can test a place the character is not at; the
        // check at z = 10 below uses this without moving the motor.
        int n = ch.motor->CharacterOverlap({0, 0, 0}, rot, results, c.layers, c.triggers);
        EXPECT_EQ(n, c.expected);
        for (int i = 0; i < n; ++i) {
            Collider* got = results[static_cast<size_t>(i)].get();
            ASSERT_TRUE(got);
            EXPECT_NE(got, ch.motor->capsule());
            EXPECT_NE(got->gameObject(), ignored);
        }
    }
    // Elsewhere, nothing; with a crouched capsule the head box is clear.
    std::array<Ref<Collider>, 8> results;
    EXPECT_EQ(ch.motor->CharacterOverlap({0, 0, 10}, rot, results, Physics::kAllLayers,
                                         QueryTriggerInteraction::Collide),
              0);
    // With height 1.3 and offset 0.65 the capsule reaches from 0 to 1.3. The head box starts at
    // 1.7 and is cleared, while the side box at 0.8 to 1.2 is still touched, so the count is 1.
    // The initial height stays 2, which is what a character can stand up to again.
    ch.motor->SetCapsuleDimensions(0.5f, 1.3f, 0.65f);
    EXPECT_FLOAT_EQ(ch.motor->capsule()->height, 1.3f);
    EXPECT_FLOAT_EQ(ch.motor->initialCapsuleHeight(), 2.0f);
    EXPECT_EQ(ch.motor->CharacterOverlap({0, 0, 0}, rot, results, Physics::kAllLayers,
                                         QueryTriggerInteraction::Ignore),
              1);
}

TEST_F(CharacterMotorTest, SetPositionBypassesInterpolation) {
    Floor();
    for (bool bypass : {true, false}) {
        SCOPED_TRACE(bypass ? "bypassed" : "interpolated");
        Character ch = MakeCharacter({0, 0, 0});
        FixedStep(3);
        Transform* t = ch.motor->transform();
        ch.motor->SetPositionAndRotation({4, 0, 0}, Quaternion::Euler(0, 90, 0), bypass);
        // The motor's own position changes at once in both modes; the flag only decides whether
        // the transform follows immediately or over the next step.
        EXPECT_EQ(ch.motor->transientPosition(), Vector3(4, 0, 0));
        if (bypass) {
            EXPECT_EQ(t->position(), Vector3(4, 0, 0));
        }
        // Part of a fixed step later: no step has run, the transform shows the interpolation.
        Step(1, Time::fixedDeltaTime() * 0.5f);
        float x = t->position().x;
        if (bypass) {
            EXPECT_FLOAT_EQ(x, 4);
            EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 90, 0)), 0, 0.01f);
        } else {
            // Half a step after the move the transform should be near the middle of 0 and 4. The
            // wide bounds only rule out that it still stands at the start or has already jumped to
            // the end.
            EXPECT_GT(x, 0.5f);
            EXPECT_LT(x, 3.5f);
        }
        // Two full steps finish the interpolation, so both modes end at the same place.
        FixedStep(2);
        EXPECT_NEAR(t->position().x, 4, 1e-4f);
        GameObject::DestroyImmediate(ch.motor->gameObject());
    }
}

TEST_F(CharacterMotorTest, OverlapResolutionPushesOutOfBoxMovedIntoCapsule) {
    Floor();
    Character ch = MakeCharacter({0, 0, 0});
    FixedStep(2);
    // The box covers x from 0.2 to 1.2 and the capsule's side reaches 0.5, an overlap of 0.3. The
    // shortest way out is along -x, and the motor leaves its skin width as an extra gap.
    MakeBox("intruder", {0.7f, 1, 0}, {1, 1, 1});  // sinks 0.3 into the capsule's side
    FixedStep(1);
    EXPECT_FALSE(Inside(ch.motor));
    EXPECT_NEAR(ch.motor->transientPosition().x, -0.3f - CharacterMotor::kSkinWidth, 0.01f);
    EXPECT_NEAR(ch.motor->transientPosition().y, 0, 0.02f);
    // The character had no velocity towards the box, so the contact comes from the overlap and has
    // to be reported through the discrete callback.
    EXPECT_GE(ch.ctrl->discrete, 1);
}

TEST_F(CharacterMotorTest, CharacterAndCameraTemplatesHoldWhatThePlayerLooksUp) {
    Floor();
    auto character = Template::Load("prefabs/ExampleCharacter");
    auto camera = Template::Load("prefabs/ExampleCamera");
    ASSERT_TRUE(character);
    ASSERT_TRUE(camera);
    GameObject* cam = Instantiate(*camera);
    EXPECT_TRUE(cam->GetComponent<Camera>());

    GameObject* go = Instantiate(*character, Vector3(2, 1, 3), Quaternion::identity());
    auto* motor = go->GetComponent<CharacterMotor>();
    ASSERT_TRUE(motor);
    // The motor must use the capsule that sits on the template's object, not a second one of its
    // own.
    EXPECT_EQ(motor->capsule(), go->GetComponent<CapsuleCollider>());
    EXPECT_FLOAT_EQ(motor->initialCapsuleRadius(), 0.5f);
    EXPECT_FLOAT_EQ(motor->initialCapsuleHeight(), 2.0f);
    EXPECT_FLOAT_EQ(motor->initialCapsuleYOffset(), 1.0f);
    for (const char* path : {"Root/Meshes/Capsule", "Root/Meshes/Capsule/Cylinder"}) {
        // The paths are looked up from the character's root, so renaming or moving one of these
        // children in the template fails here.
        Transform* t = go->transform()->Find(path);
        ASSERT_TRUE(t) << path;
        EXPECT_TRUE(t->gameObject()->GetComponent<MeshRenderer>()) << path;
    }
    EXPECT_TRUE(go->transform()->Find("CameraFollowPoint"));
    // Placed by the instantiation, it drops onto the floor below under a controller's gravity.
    auto* ctrl = go->AddComponent<WalkController>();
    ctrl->motor = motor;
    motor->characterController = ctrl;
    FixedStep(40);
    EXPECT_NEAR(motor->transientPosition().x, 2, 1e-3f);
    EXPECT_NEAR(motor->transientPosition().y, 0, 0.02f);
    EXPECT_TRUE(motor->groundingStatus().isStableOnGround);
}

TEST_F(CharacterMotorTest, RandomWalkNeverEndsInsideBoxesOrWalls) {
    // A fixed seed gives the same room and the same walk on each run. Adding or reordering a draw
    // changes everything after it.
    Random rng(39);
    Floor(0, {60, 1, 60});
    for (int side = 0; side < 4; ++side) {
        // Sides 0 and 2 are the walls at z = 15 and -15, sides 1 and 3 those at x = 15 and -15. At
        // 31 units long and 1 thick they meet at the corners and leave no gap.
        float s = side < 2 ? 1.0f : -1.0f;
        bool alongX = side % 2 == 0;
        MakeBox("wall", alongX ? Vector3(0, 2, 15 * s) : Vector3(15 * s, 2, 0),
                alongX ? Vector3(31, 4, 1) : Vector3(1, 4, 31));
    }
    for (int i = 0; i < 70; ++i) {
        // Sizes, heights and tilts of up to 30 degrees mix low steps, ramps, overhangs and narrow
        // gaps. Boxes may overlap each other and sink into the floor.
        Vector3 size(rng.NextRange(0.2f, 3.0f), rng.NextRange(0.1f, 2.5f), rng.NextRange(0.2f, 3.0f));
        Vector3 at(rng.NextRange(-13.0f, 13.0f), rng.NextRange(-0.3f, 1.5f), rng.NextRange(-13.0f, 13.0f));
        GameObject* box = MakeBox("box", at, size);
        box->transform()->SetRotation(Quaternion::Euler(
            rng.NextRange(-30.0f, 30.0f), rng.NextRange(0.0f, 360.0f), rng.NextRange(-30.0f, 30.0f)));
    }
    // Thin walls across the room.
    for (int i = 0; i < 8; ++i) {
        GameObject* wall =
            MakeBox("inner wall", {rng.NextRange(-12.0f, 12.0f), 1.5f, rng.NextRange(-12.0f, 12.0f)},
                    {rng.NextRange(2.0f, 8.0f), 3, 0.2f});
        wall->transform()->SetRotation(Quaternion::Euler(0, rng.NextRange(0.0f, 180.0f), 0));
    }
    // Inside is asked before any fixed step has run, so the physics scene needs the boxes' final
    // rotations now.
    Physics::SyncTransforms();
    Character ch = MakeCharacter({0, 6, 0});
    // Start somewhere free.
    for (int tries = 0; tries < 100 && Inside(ch.motor); ++tries)
        ch.motor->SetPosition({rng.NextRange(-12.0f, 12.0f), 6, rng.NextRange(-12.0f, 12.0f)});
    // If no free place was found there is no point in walking: the test would blame the motor for
    // a bad start.
    ASSERT_FALSE(Inside(ch.motor));

    // insideAt holds the first step that ended in an overlap, or -1 for none. The loop stops
    // there, so the position in the failure message is the one where it happened.
    int insideAt = -1, grounded = 0;
    for (int step = 0; step < 4000 && insideAt < 0; ++step) {
        // The heading changes every 60 steps and a jump comes every 97. The two periods share no
        // factor, so jumps fall at different moments of a heading instead of repeating one
        // pattern.
        if (step % 60 == 0) {
            float a = rng.NextRange(0.0f, 360.0f) * Mathf::Deg2Rad;
            float speed = rng.NextRange(2.0f, 9.0f);
            ch.ctrl->input = Vector3(std::cos(a), 0, std::sin(a)) * speed;
        }
        if (step % 97 == 0) {
            ch.ctrl->jumpSpeed = rng.NextRange(3.0f, 9.0f);
            ch.ctrl->jump = true;
        }
        FixedStep();
        if (Inside(ch.motor)) insideAt = step;
        // Counted so that a character that is stuck in the air or falling for ever cannot pass
        // merely by touching nothing.
        grounded += ch.motor->groundingStatus().isStableOnGround ? 1 : 0;
        Vector3 p = ch.motor->transientPosition();
        // Checked on each step, because comparisons with a NaN position are false and would hide
        // where it first went wrong.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    EXPECT_EQ(insideAt, -1) << "inside at " << ch.motor->transientPosition().x << ", "
                            << ch.motor->transientPosition().y << ", " << ch.motor->transientPosition().z;
    // It really walked: mostly on some ground, and inside the room.
    EXPECT_GT(grounded, 2000);
    // The outer walls are centred on 15, so a position beyond that means the character went
    // through one. The check on y does the same for the floor.
    EXPECT_LT(std::fabs(ch.motor->transientPosition().x), 15.0f);
    EXPECT_LT(std::fabs(ch.motor->transientPosition().z), 15.0f);
    EXPECT_GT(ch.motor->transientPosition().y, -0.1f);
}

}  // namespace
