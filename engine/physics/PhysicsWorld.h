// The process-wide Bullet world behind colliders, rigid bodies, joints and queries. Made on first
// use; it registers the engine's physics hooks (one fixed step per call, interpolation once a
// frame) and is dropped by Physics::Reset.
//
// Placement of colliders in Bullet:
//   - a static collider or static trigger is a collision object of its own, in Bullet's broadphase
//     but not in the world's list of objects (which each step walks), so statics cost a step nothing;
//   - a solid collider with a body is a child of that body's compound shape;
//   - a trigger with a body is a collision object of its own that follows its transform, so the
//     body's contacts are never mixed with trigger overlaps.
// The world keeps raw pointers to registered components only; every component leaves the world
// (and every record of its contacts) before it is freed.
//
// Internal to the physics; includes Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shape.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics {

// Bullet multiplies the two frictions of a contact; this gives a combined 0.6 between two defaults.
inline constexpr float kFriction = 0.775f;
// Bodies slower than this (m/s, rad/s) for a while fall asleep.
inline constexpr float kSleepLinear = 0.1f;
inline constexpr float kSleepAngular = 0.1f;

struct Pose {
    Vector3 position;
    Quaternion rotation;
    bool operator==(const Pose& o) const {
        return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
               rotation.x == o.rotation.x && rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
               rotation.w == o.rotation.w;
    }
};

enum class BodyKind : uint8_t { Static, Trigger, BodyTrigger, Rigid };

// One collision object in the Bullet world; its user pointer leads back here.
struct Body {
    BodyKind kind = BodyKind::Static;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Rigid
    std::unique_ptr<btCompoundShape> compound;  // Rigid only
    Rigidbody* rigidbody = nullptr;             // Rigid, and the body a BodyTrigger moves with
    std::vector<Collider*> colliders;           // Rigid: the compound's children in order; else one
    int layer = 0;                              // for the collision matrix
    bool kinematic = false;
    bool inWorld = false;

    // The collider a contact point's shape index refers to.
    Collider* ColliderAt(int index) const;
    btTransform ShapeTransform(size_t i) const;
};

struct ColliderState {
    int index = -1;  // in the world's list while registered
    std::unique_ptr<Shape> shape;
    Collider::ShapeKey key;
    Vector3 scale;
    bool built = false;
    bool queued = false;           // in the world's list of colliders to look at
    std::weak_ptr<Mesh> usedMesh;  // the mesh the shape was built from, marked as used by it
    bool badPoseLogged = false;
    bool concaveLogged = false;
    Rigidbody* attached = nullptr;  // resolved attachment
    size_t attachedSlot = 0;        // in that body's list of attached colliders
    Body* body = nullptr;           // where it is placed: its own object or its body's compound
    std::unique_ptr<Body> own;
    int child = -1;
    Pose relative;  // shape frame relative to the body's object (compound children)
    Pose pose;      // shape frame in the world (own objects)
};

struct PendingForce {
    Vector3 value;
    ForceMode mode;
    bool torque;
};

struct BodyState {
    int index = -1;
    Body body;
    // Every collider attached to this body (its solid ones and its triggers), so that the body
    // leaving lets go of them without looking at any other.
    std::vector<Collider*> attached;
    btRigidBody* rb() const { return static_cast<btRigidBody*>(body.object.get()); }
    bool compoundDirty = true;
    bool badPoseLogged = false;
    // Bullet's frame of the body in its object's frame: the centre of mass of a compound, or the
    // frame of a single convex collider, which Bullet then uses directly (it sweeps only convex
    // shapes for continuous detection, and gets the exact inertia).
    btTransform offset = btTransform::getIdentity();
    int offsetVersion = 0;
    float appliedMass = -1;
    bool appliedKinematic = false;
    int depth = 0;
    std::optional<Pose> lastWritten;    // the object's world placement as the physics left it
    Vector3 velocity, angularVelocity;  // kept while the body is not in Bullet
    std::vector<PendingForce> pending;
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    bool moved = false;  // MovePosition/MoveRotation applied this step
    Vector3 preStepVelocity;
    Pose prev, cur;  // interpolation
    bool interpolating = false;
    // Settings as last given to Bullet.
    float appliedDrag = -1, appliedAngularDrag = -1, appliedDt = -1;
    int appliedConstraints = -1;
    int appliedCcd = -1;
    int appliedGravity = -1;
    Vector3 appliedGravityValue;
};

struct JointState {
    int index = -1;
    std::unique_ptr<btConeTwistConstraint> constraint;
    Rigidbody* own = nullptr;
    Rigidbody* connected = nullptr;
    int ownOffset = -1, connectedOffset = -1;
    // The joint frames in the objects' own frames, fixed when the joint is first made.
    bool configured = false;
    int configuredConnected = 0;  // instance id of the connected body the frames were made for
    btTransform frameOwn, frameConnected;
    float limits[4] = {};
    bool collision = false;
};

// The physics' view of the components' private state.
struct Access {
    static ColliderState& Of(const Collider* c) { return *c->m_state; }
    static BodyState& Of(const Rigidbody* rb) { return *rb->m_state; }
};

struct Settings {
    uint32_t collides[32];
    bool queriesHitTriggers = true;
    Vector3 gravity{0, -9.81f, 0};
    Settings() {
        for (auto& m : collides) m = 0xffffffffu;
    }
};

// Placements shared by the physics' own files.
Pose TransformPose(const Transform* t);
Pose BodyObjectPose(const BodyState& st);                        // a body's object as Bullet has it now
btTransform BodyFrame(const BodyState& st, const Pose& object);  // Bullet's frame for that placement

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    static PhysicsWorld* Instance();
    static void Destroy();
    static Settings& settings();

    ~PhysicsWorld();

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void Add(CharacterJoint* j);
    void Remove(CharacterJoint* j);

    // Brings Bullet up to date with the components; runs before every step.
    void Sync();
    // The same before a query, when anything may have changed: a transform, a component joining
    // or leaving, or a new frame (field edits are looked for once a frame).
    void SyncForQuery();
    // One fixed step of dt seconds, with its trigger and collision callbacks.
    void Step(float dt);
    // Smoothed placements of interpolated bodies; once a frame after the fixed steps.
    void Interpolate();

    // A collider whose settings or layer changed: looked at in the next sync.
    void MarkDirty(Collider* c);

    void LayerMatrixChanged();
    // Syncs that looked at every collider, over every world so far.
    static uint64_t ColliderWalks() { return s_colliderWalks; }
    void GravityChanged();

    btDiscreteDynamicsWorld& dynamics() { return *m_dynamics; }
    btCollisionDispatcher& dispatcher() { return *m_dispatcher; }

private:
    PhysicsWorld();
    void EnsureHooks();
    void DropHooks();

    // colliders
    Rigidbody* ResolveAttachment(const Collider* c) const;
    void SetAttached(Collider* c, Rigidbody* rb);
    void SyncCollider(Collider* c, bool posesChanged, bool attachChanged);
    void ReleaseMesh(ColliderState& st);
    void MarkMoved(Transform* t);
    void Place(Collider* c, BodyKind kind);
    void Unplace(Collider* c);
    bool ShapePose(const Collider* c, Pose& out) const;
    // bodies
    void SyncBody(Rigidbody* rb, bool posesChanged);
    void BuildCompound(Rigidbody* rb);
    void AddToWorld(Body& b);
    void RemoveFromWorld(Body& b);
    void WakeContacts(const btCollisionObject* obj);
    void ApplyBodySettings(Rigidbody* rb, float dt);
    // joints
    void SyncJoint(CharacterJoint* j);
    void DropJoint(CharacterJoint* j);
    void DropJointsOf(const Rigidbody* rb);
    // after a step
    void WriteBack();
    void SortBodies();
    void DeliverContacts();
    void ForgetContacts(const Collider* c);

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btOverlapFilterCallback> m_filter;  // outlives the world that calls it
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;

    std::vector<Collider*> m_colliders;
    std::vector<Collider*> m_dirty;  // colliders to look at in the next sync
    std::vector<Rigidbody*> m_bodies;
    std::vector<CharacterJoint*> m_joints;
    std::unordered_map<const GameObject*, Rigidbody*> m_bodyByObject;
    std::vector<Rigidbody*> m_bodyOrder;  // parents before children, for writing back
    bool m_orderDirty = true;

    uint64_t m_seenPoses = ~0ull;
    uint64_t m_seenHierarchy = ~0ull;
    uint64_t m_seenMeshes = ~0ull;  // edits of meshes colliders are built from
    bool m_structureDirty = true;
    int m_syncedFrame = -1;
    bool m_layersDirty = false;
    float m_lastDt = 0.02f;
    // Trigger objects in Bullet, and those of them that belong to a rigid body (see Collides).
    int m_triggersInWorld = 0;
    int m_bodyTriggersInWorld = 0;

    // Contacts of the last step, by collider pair (lower instance id first).
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        std::vector<ContactPoint> contacts;  // seen from a
        Vector3 velocityA, velocityB;
    };
    std::map<std::pair<int, int>, Pair> m_pairs;

    inline static uint64_t s_colliderWalks = 0;

    int m_hookEngineStamp = 0;
    std::vector<int> m_hooks;
    void* m_hookEngine = nullptr;
};

}  // namespace engine::physics
