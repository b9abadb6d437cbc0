/*
 * Turns calls on a rigid body component into changes of its Bullet body. The constructor makes
 * that body, and enabling or disabling the component adds it to the physics world or removes it.
 * While the body is in the world, velocities are read from and written to Bullet; otherwise they
 * are kept in the component's state, and forces given to an active component are queued. Kinematic
 * bodies in the world ignore velocities, forces and torques. Position and rotation targets are
 * only recorded here.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

ComponentType<Rigidbody> kRigidbodyType("Rigidbody", {
                                                         Field("mass", &Rigidbody::mass),
                                                         Field("drag", &Rigidbody::drag),
                                                         Field("angularDrag", &Rigidbody::angularDrag),
                                                         Field("useGravity", &Rigidbody::useGravity),
                                                         Field("isKinematic", &Rigidbody::isKinematic),
                                                         Field("interpolation", &Rigidbody::interpolation),
                                                         Field("collisionDetectionMode",
                                                               &Rigidbody::collisionDetectionMode),
                                                         Field("constraints", &Rigidbody::constraints),
                                                     });

// One NaN or infinity given to Bullet would stay in the body's velocity from step to step, so the
// setters below drop the whole vector if a single component is bad.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The compound starts empty, and mass 1 with unit inertia only makes the body dynamic; appliedMass
// stays at -1 until real settings are given.
Rigidbody::Rigidbody() : m_state(std::make_unique<physics::BodyState>()) {
    physics::Body& b = m_state->body;
    b.kind = physics::BodyKind::Rigid;
    b.rigidbody = this;
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(), btVector3(1, 1, 1));
    info.m_friction = physics::kFriction;
    info.m_linearSleepingThreshold = physics::kSleepLinear;
    info.m_angularSleepingThreshold = physics::kSleepAngular;
    auto body = std::make_unique<btRigidBody>(info);
    // Keeps Bullet's world from overwriting this body's own gravity when the body is added or the
    // world's gravity changes.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The address stays valid because the state lives on the heap for as long as the component
    // does.
    body->setUserPointer(&b);
    b.object = std::move(body);
}

Rigidbody::~Rigidbody() {
    // Instance, unlike Get, may return null, so a component freed after the world does not bring
    // up a new one. The state is still alive here, as members are destroyed after this body runs.
    if (auto* w = physics::PhysicsWorld::Instance()) w->Remove(this);
}

void Rigidbody::OnEnable() {
    physics::PhysicsWorld::Get().Add(this);
}

void Rigidbody::OnDisable() {
    if (auto* w = physics::PhysicsWorld::Instance()) w->Remove(this);
}

bool Rigidbody::freezeRotation() const {
    // True only when every bit of the mask is set; a partly frozen rotation counts as not frozen.
    return (constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

// Clears the rotation bits first, so turning it off also drops a rotation axis frozen on its own.
// Other constraints are kept.
void Rigidbody::SetFreezeRotation(bool on) {
    int c = static_cast<int>(constraints) & ~static_cast<int>(RigidbodyConstraints::FreezeRotation);
    if (on) c |= static_cast<int>(RigidbodyConstraints::FreezeRotation);
    constraints = static_cast<RigidbodyConstraints>(c);
}

Vector3 Rigidbody::velocity() const {
    const physics::BodyState& st = *m_state;
    return st.body.inWorld ? physics::FromBt(st.rb()->getLinearVelocity()) : st.velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) return;
    physics::BodyState& st = *m_state;
    if (!st.body.inWorld) {
        st.velocity = v;
        return;
    }
    // Outside the world the value is stored even for a kinematic body, since this test comes after
    // that branch.
    if (st.appliedKinematic) return;
    st.rb()->setLinearVelocity(physics::ToBt(v));
    st.rb()->activate(false);
}

Vector3 Rigidbody::angularVelocity() const {
    const physics::BodyState& st = *m_state;
    return st.body.inWorld ? physics::FromBt(st.rb()->getAngularVelocity()) : st.angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w)) return;
    physics::BodyState& st = *m_state;
    if (!st.body.inWorld) {
        st.angularVelocity = w;
        return;
    }
    if (st.appliedKinematic) return;
    st.rb()->setAngularVelocity(physics::ToBt(w));
    st.rb()->activate(false);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) return;
    physics::BodyState& st = *m_state;
    if (!st.body.inWorld || st.compoundDirty) {
        // Not in the physics yet (just made, or its mass is not known): applied once it is.
        if (isActiveAndEnabled()) st.pending.push_back({force, mode, false});
        // A force on a disabled or inactive component is dropped, not kept for later.
        return;
    }
    if (st.appliedKinematic) return;
    btRigidBody* b = st.rb();
    btVector3 f = physics::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on a mass of 2
            // becomes a force of 6.
            b->applyCentralForce(f * st.appliedMass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity ignores the linear factor, so frozen axes are masked here: (1, 2,
            // 3) with factor (1, 0, 1) adds (1, 0, 3).
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
    b->activate(false);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque)) return;
    physics::BodyState& st = *m_state;
    if (!st.body.inWorld || st.compoundDirty) {
        if (isActiveAndEnabled()) st.pending.push_back({torque, mode, true});
        return;
    }
    if (st.appliedKinematic) return;
    btRigidBody* b = st.rb();
    btVector3 t = physics::ToBt(torque);
    // Bullet's inverse inertia in world axes turns an angular acceleration into a torque by inverting.
    auto inertiaTimes = [&](const btVector3& a) {
        btMatrix3x3 inv = b->getInvInertiaTensorWorld();
        btScalar det = inv.determinant();
        // With rotation fully locked the inverse inertia is zero and cannot be inverted, so the
        // torque is zero. For an inverse of 0.5 on each axis, an acceleration of 3 gives a torque
        // of 6.
        return std::fabs(det) > 1e-20f ? inv.inverse() * a : btVector3(0, 0, 0);
    };
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b->applyTorque(inertiaTimes(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(false);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    const Transform* t = transform();
    // Takes the torque from the object's axes to world axes, which AddTorque expects.
    AddTorque(t ? t->rotation() * torque : torque, mode);
}

void Rigidbody::Sleep() {
    physics::BodyState& st = *m_state;
    if (!st.body.inWorld || st.appliedKinematic) return;
    // Zeroed first, so that the body does not resume its old motion when something wakes it.
    st.rb()->setLinearVelocity(btVector3(0, 0, 0));
    st.rb()->setAngularVelocity(btVector3(0, 0, 0));
    st.rb()->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    const physics::BodyState& st = *m_state;
    return st.body.inWorld && !st.appliedKinematic && st.rb()->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    physics::BodyState& st = *m_state;
    // Without forcing, activate leaves static and kinematic objects as they are.
    if (st.body.inWorld) st.rb()->activate(false);
}

void Rigidbody::MovePosition(const Vector3& position) {
    // Only the latest target is kept; a second call before it is used replaces the first.
    if (Finite(position)) m_state->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (physics::IsFinite(rotation)) m_state->moveRotation = rotation;
}

}  // namespace engine
