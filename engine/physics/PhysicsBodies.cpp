// Rigid bodies: their compound shapes, mass and settings given to Bullet, their placement from and
// back to their transforms, and the smoothing of interpolated ones between fixed steps.
#include <algorithm>
#include <cmath>

#include "engine/io/Debug.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine::physics {

// --- bodies

Pose TransformPose(const Transform* t) {
    return Pose{t->position(), t->rotation()};
}

// Reverses BodyFrame: Bullet holds object * offset, so multiplying by the inverse offset on the
// right leaves the object's pose. The rotation is normalised again because it has been through a
// matrix.
Pose BodyObjectPose(const BodyState& st) {
    btTransform t = st.rb()->getWorldTransform() * st.offset.inverse();
    return Pose{FromBt(t.getOrigin()), Quaternion::Normalize(FromBt(t.getRotation()))};
}

// The offset sits on the right, so it applies in the object's own space. An unrotated object at x
// = 10 with an offset of x = 2 puts the Bullet body at 12, and BodyObjectPose gets 10 back.
btTransform BodyFrame(const BodyState& st, const Pose& object) {
    return ToBt(object.position, object.rotation) * st.offset;
}

namespace {

float ValidMass(float m) {
    // A finite mass at or below 1e-7, zero and negatives included, becomes 1e-7, because Bullet
    // reads zero as immovable. NaN and infinity become 1, which also lets SyncBody compare the
    // result with appliedMass without a NaN differing from itself on each sync.
    return std::isfinite(m) && m > 1e-7f ? m : (std::isfinite(m) ? 1e-7f : 1.0f);
}

// Damping that gives v *= 1 / (1 + drag * dt) per step, in Bullet's form v *= (1 - d)^dt.
float Damping(float drag, float dt) {
    // The negated tests turn NaN away along with zero and negatives. For drag 1 and dt 0.02 the
    // result is 1 - 1.02^-50, about 0.63, and Bullet's (1 - 0.63)^0.02 then gives 0.98, which is 1
    // / 1.02.
    if (!(drag > 0) || !(dt > 0)) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

void PhysicsWorld::BuildCompound(Rigidbody* rb) {
    BodyState& bs = *rb->m_state;
    btRigidBody* body = bs.rb();
    // Must be read before bs.offset changes below, as BodyObjectPose undoes the offset the body
    // currently has. A dynamic body in the world is taken from Bullet; others are taken from their
    // transform.
    Pose object =
        bs.body.inWorld && !bs.appliedKinematic ? BodyObjectPose(bs) : TransformPose(rb->transform());
    const auto& colliders = bs.body.colliders;
    // A lone convex collider is given to Bullet without the compound around it. The offset is then
    // that collider's relative pose, so the shape's frame and the body's frame coincide.
    bool direct = colliders.size() == 1 && colliders[0]->m_state->shape->collision->isConvex();
    if (direct) {
        const Pose& rel = colliders[0]->m_state->relative;
        bs.offset = ToBt(rel.position, rel.rotation);
    } else {
        // Centre of mass: the colliders' centres weighted by their volumes.
        Vector3 com = Vector3::zero();
        float total = 0;
        for (Collider* c : colliders) {
            const ColliderState& cs = *c->m_state;
            float v = cs.shape->volume;
            // Volumes 1 and 3 centred at x = 0 and x = 4 give (0 * 1 + 4 * 3) / 4 = 3. With no
            // colliders, or no volume at all, the centre falls back to the object's origin.
            com += (cs.relative.position + cs.relative.rotation * cs.shape->bounds.center) * v;
            total += v;
        }
        bs.offset = btTransform(btQuaternion::getIdentity(), ToBt(total > 0 ? com / total : Vector3::zero()));
    }
    btTransform inv = bs.offset.inverse();
    // The children were placed against the previous offset, so each one is expressed again in the
    // new frame. The compound's box is left alone here and recomputed once after the loop.
    for (size_t i = 0; i < colliders.size(); ++i) {
        const Pose& rel = colliders[i]->m_state->relative;
        bs.body.compound->updateChildTransform(static_cast<int>(i), inv * ToBt(rel.position, rel.rotation),
                                               false);
    }
    bs.body.compound->recalculateLocalAabb();
    // SyncJoint compares this number with the one it last used, to learn that its constraint
    // frames have to be given to Bullet again.
    ++bs.offsetVersion;
    btCollisionShape* shape = direct ? colliders[0]->m_state->shape->collision : bs.body.compound.get();
    if (body->getCollisionShape() != shape) {
        bool was = bs.body.inWorld;
        RemoveFromWorld(bs.body);  // Bullet keeps per-shape state with its pairs
        body->setCollisionShape(shape);
        if (was) AddToWorld(bs.body);
    }

    bool kinematic = rb->isKinematic;
    float mass = ValidMass(rb->mass);
    btVector3 inertia(0, 0, 0);
    if (!kinematic && !colliders.empty()) shape->calculateLocalInertia(mass, inertia);
    // Without a shape the inertia is that of a solid unit cube, mass / 6 on each axis, so a mass
    // of 3 gives 0.5. A zero inertia would leave the body unable to turn.
    if (!kinematic && colliders.empty()) inertia = btVector3(1, 1, 1) * (mass / 6.0f);
    body->setMassProps(kinematic ? 0 : mass, kinematic ? btVector3(0, 0, 0) : inertia);
    body->updateInertiaTensor();
    btTransform frame = BodyFrame(bs, object);
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    if (bs.body.inWorld) m_dynamics->updateSingleAabb(body);
    bs.appliedMass = mass;
    // The value -1 matches neither 0 nor 1, so the next ApplyBodySettings sets both again: Bullet
    // stores gravity as a force that depends on the mass, and the swept radius depends on the
    // shape.
    bs.appliedGravity = -1;
    bs.appliedCcd = -1;
    bs.compoundDirty = false;
}

// Gives Bullet just the groups of settings that differ from the last applied ones. Code that
// invalidates something Bullet derived from them has to reset the matching applied field, as
// BuildCompound does.
void PhysicsWorld::ApplyBodySettings(Rigidbody* rb, float dt) {
    BodyState& bs = *rb->m_state;
    btRigidBody* body = bs.rb();
    int constraints = static_cast<int>(rb->constraints);
    if (constraints != bs.appliedConstraints) {
        // A set bit freezes an axis: 2, 4 and 8 are movement along x, y and z, and 16, 32 and 64
        // are rotation about them. A value of 66 gives a linear factor of (0, 1, 1) and an angular
        // one of (1, 1, 0).
        auto freeAxis = [&](int bit) { return (constraints & bit) ? 0.0f : 1.0f; };
        body->setLinearFactor(btVector3(freeAxis(2), freeAxis(4), freeAxis(8)));
        body->setAngularFactor(btVector3(freeAxis(16), freeAxis(32), freeAxis(64)));
        bs.appliedConstraints = constraints;
    }
    // The step length takes part in the test because Damping's result depends on it.
    if (rb->drag != bs.appliedDrag || rb->angularDrag != bs.appliedAngularDrag || dt != bs.appliedDt) {
        body->setDamping(Damping(rb->drag, dt), Damping(rb->angularDrag, dt));
        bs.appliedDrag = rb->drag;
        bs.appliedAngularDrag = rb->angularDrag;
        bs.appliedDt = dt;
    }
    const Vector3& g = settings().gravity;
    int gravity = rb->useGravity && !bs.appliedKinematic ? 1 : 0;
    if (gravity != bs.appliedGravity || !(g == bs.appliedGravityValue)) {
        // With this flag, adding the body to the world again does not replace its gravity with the
        // world's, which is zero.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(gravity ? ToBt(g) : btVector3(0, 0, 0));
        bs.appliedGravity = gravity;
        bs.appliedGravityValue = g;
    }
    int ccd = rb->collisionDetectionMode == CollisionDetectionMode::Discrete ? 0 : 1;
    if (ccd != bs.appliedCcd) {
        float radius = 0;
        if (ccd && !bs.body.colliders.empty()) {
            btVector3 mn, mx;
            body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 half = (mx - mn) * 0.5f;
            // Half extents of 0.5, 1 and 0.25 give 0.8 * 0.25 = 0.2, a sphere that stays inside
            // the box. The floor of 0.005 keeps very flat shapes swept, since a threshold of zero
            // switches continuous detection off.
            radius = std::max(0.8f * std::min({half.x(), half.y(), half.z()}), 0.005f);
        }
        body->setCcdMotionThreshold(radius);
        body->setCcdSweptSphereRadius(radius);
        bs.appliedCcd = ccd;
    }
}

// Runs after the colliders are synced and before the joints. The order inside matters too: a
// change of kind first, then the compound, entry into the world, settings, queued forces, and
// placement last.
void PhysicsWorld::SyncBody(Rigidbody* rb, bool posesChanged) {
    BodyState& bs = *rb->m_state;
    btRigidBody* body = bs.rb();
    GameObject* go = rb->gameObject();
    bool kinematic = rb->isKinematic;
    bool kindChanged = kinematic != bs.appliedKinematic;
    if (kindChanged || ValidMass(rb->mass) != bs.appliedMass) bs.compoundDirty = true;
    // Taking the body out sends it through the entry block below, which gives it the flags and
    // activation state of its new kind. One that turns dynamic starts from rest.
    if (kindChanged && bs.body.inWorld) {
        RemoveFromWorld(bs.body);
        if (!kinematic) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    // Set before BuildCompound and ApplyBodySettings, which both read the applied kind rather than
    // rb->isKinematic.
    bs.appliedKinematic = kinematic;
    bs.body.kinematic = kinematic;
    if (!bs.body.inWorld) {
        Pose start = TransformPose(rb->transform());
        if (!IsFinite(start.position) || !IsFinite(start.rotation)) {
            if (!bs.badPoseLogged)
                Debug::LogWarningf(
                    "rigid body on '{}' has a position or rotation that is not a number; it waits", go->name);
            bs.badPoseLogged = true;
            return;
        }
    }
    if (bs.compoundDirty) BuildCompound(rb);
    if (!bs.body.inWorld) {
        body->setCollisionFlags(kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
        body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body->setDeactivationTime(0);
        btTransform frame = BodyFrame(bs, TransformPose(rb->transform()));
        body->setWorldTransform(frame);
        body->setInterpolationWorldTransform(frame);
        bs.body.layer = go->layer;
        // Add clears lastWritten, so a body that was just registered gets its stored velocities,
        // including those Remove saved. One that merely changed kind does not.
        bool fresh = !bs.lastWritten && !kindChanged;
        AddToWorld(bs.body);
        ApplyBodySettings(rb, m_lastDt);
        if (!kinematic && fresh) {
            // Needs the factors set by ApplyBodySettings just above, so that a frozen axis starts
            // with no velocity.
            body->setLinearVelocity(ToBt(bs.velocity) * body->getLinearFactor());
            body->setAngularVelocity(ToBt(bs.angularVelocity) * body->getAngularFactor());
        }
        bs.lastWritten = TransformPose(rb->transform());
        bs.interpolating = false;
    } else if (bs.body.layer != go->layer) {
        RemoveFromWorld(bs.body);
        bs.body.layer = go->layer;
        AddToWorld(bs.body);
        if (!kinematic) body->activate(false);  // its contacts are not what they were
    }
    ApplyBodySettings(rb, m_lastDt);
    if (!bs.pending.empty()) {
        // The queue is taken out before the calls, so nothing AddForce or AddTorque does to
        // bs.pending can disturb the loop. For a kinematic body the queued forces are dropped.
        auto pending = std::move(bs.pending);
        bs.pending.clear();
        if (!kinematic)
            for (const PendingForce& f : pending) {
                if (f.torque)
                    rb->AddTorque(f.value, f.mode);
                else
                    rb->AddForce(f.value, f.mode);
            }
    }

    // Placement: a kinematic body follows its transform (or its MovePosition target); a dynamic one
    // is teleported when its transform was moved by hand since the physics last wrote it.
    bool moveAsked = bs.movePosition || bs.moveRotation;
    if (!posesChanged && !moveAsked) return;
    Pose object = TransformPose(rb->transform());
    if (moveAsked) {
        // Only the part that was asked for is replaced. The other comes from the transform for a
        // kinematic body and from Bullet for a dynamic one, whose transform may show a smoothed
        // pose.
        Pose from = kinematic ? object : BodyObjectPose(bs);
        if (bs.movePosition) from.position = *bs.movePosition;
        if (bs.moveRotation) from.rotation = Quaternion::Normalize(*bs.moveRotation);
        bs.movePosition.reset();
        bs.moveRotation.reset();
        object = from;
        // Tells WriteBack to update the transform even if the body is kinematic or asleep.
        bs.moved = true;
    } else if (!kinematic && bs.lastWritten && object == *bs.lastWritten) {
        // The transform still holds exactly what WriteBack or Interpolate left there, so Bullet's
        // own pose stands.
        return;
    }
    if (!IsFinite(object.position) || !IsFinite(object.rotation)) return;
    btTransform frame = BodyFrame(bs, object);
    if (frame == body->getWorldTransform()) return;
    body->setWorldTransform(frame);
    // A kinematic body keeps its old interpolation transform, because Bullet derives its velocity
    // from the difference between that and the new one. For a dynamic body both are set, and
    // smoothing restarts so the jump is not blended.
    if (!kinematic) {
        body->setInterpolationWorldTransform(frame);
        body->activate(false);
        if (!bs.moved) bs.lastWritten = object;
        bs.interpolating = false;
    }
    m_dynamics->updateSingleAabb(body);
}

// Orders parents before children, because placing a parent also carries its children along; each
// child is then placed after it. The stable sort keeps the order of m_bodies among bodies of equal
// depth.
void PhysicsWorld::SortBodies() {
    m_bodyOrder = m_bodies;
    for (Rigidbody* rb : m_bodyOrder) {
        int depth = 0;
        for (const Transform* t = rb->transform()->parent(); t; t = t->parent()) ++depth;
        rb->m_state->depth = depth;
    }
    std::stable_sort(m_bodyOrder.begin(), m_bodyOrder.end(),
                     [](Rigidbody* a, Rigidbody* b) { return a->m_state->depth < b->m_state->depth; });
    m_orderDirty = false;
}

void PhysicsWorld::WriteBack() {
    if (m_orderDirty || m_bodyOrder.size() != m_bodies.size()) SortBodies();
    std::vector<Rigidbody*> written;
    for (Rigidbody* rb : m_bodyOrder) {
        BodyState& bs = *rb->m_state;
        if (!bs.body.inWorld) continue;
        bool moved = bs.moved;
        bs.moved = false;
        // Kinematic bodies are written only after a move request, and dynamic ones while awake or
        // after such a request. A sleeping body gets equal ends, so Interpolate holds it at its
        // resting pose.
        if (bs.appliedKinematic ? !moved : (!bs.rb()->isActive() && !moved)) {
            if (bs.interpolating) bs.cur = bs.prev = BodyObjectPose(bs);
            continue;
        }
        Pose p = BodyObjectPose(bs);
        if (!IsFinite(p.position) || !IsFinite(p.rotation)) continue;  // Bullet has given up on it
        if (bs.interpolating) bs.cur = p;
        Transform* t = rb->transform();
        t->SetPosition(p.position);
        t->SetRotation(p.rotation);
        written.push_back(rb);
    }
    // Read back only once every body is placed: a parent's move would change a child read earlier.
    for (Rigidbody* rb : written) rb->m_state->lastWritten = TransformPose(rb->transform());
}

void PhysicsWorld::Interpolate() {
    float dt = Time::fixedDeltaTime();
    // With a step of 0.02, a fixed time of 1.0 and a frame time of 1.015, ahead is 0.015 and alpha
    // 0.75. The clamp keeps the result within one step.
    float ahead = std::clamp(Time::time() - Time::fixedTime(), 0.0f, dt);
    float alpha = dt > 0 ? ahead / dt : 1.0f;
    if (m_orderDirty || m_bodyOrder.size() != m_bodies.size()) SortBodies();
    std::vector<Rigidbody*> written;
    for (Rigidbody* rb : m_bodyOrder) {
        BodyState& bs = *rb->m_state;
        if (!bs.interpolating || !bs.body.inWorld || bs.appliedKinematic ||
            rb->interpolation == RigidbodyInterpolation::None)
            continue;
        Transform* t = rb->transform();
        // Moved by hand since the physics wrote it: the next step teleports it; leave it be.
        if (!bs.lastWritten || !(TransformPose(t) == *bs.lastWritten)) {
            bs.interpolating = false;
            continue;
        }
        Pose p;
        if (rb->interpolation == RigidbodyInterpolation::Interpolate) {
            p.position = Vector3::Lerp(bs.prev.position, bs.cur.position, alpha);
            p.rotation = Quaternion::Slerp(bs.prev.rotation, bs.cur.rotation, alpha);
        } else {
            // Extrapolation carries the newest pose on with Bullet's velocities. A spin of 2 rad/s
            // over 0.01 s turns it by 0.02 rad, about 1.15 degrees. A zero angle is passed over
            // because its axis would have no direction.
            p.position = bs.cur.position + FromBt(bs.rb()->getLinearVelocity()) * ahead;
            Vector3 w = FromBt(bs.rb()->getAngularVelocity());
            float angle = w.magnitude() * ahead * Mathf::Rad2Deg;
            p.rotation = angle > 0 ? Quaternion::AngleAxis(angle, w) * bs.cur.rotation : bs.cur.rotation;
        }
        t->SetPosition(p.position);
        t->SetRotation(p.rotation);
        written.push_back(rb);
    }
    // Recording what was shown keeps the next SyncBody from taking the smoothed pose for a move by
    // hand.
    for (Rigidbody* rb : written) rb->m_state->lastWritten = TransformPose(rb->transform());
}

}  // namespace engine::physics
