/*
 * Ties a joint's life to the physics world: it is added while enabled and removed when disabled or
 * destroyed, and its own part is to hold the settings and the JointState.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
ComponentType<CharacterJoint> kCharacterJointType(
    "CharacterJoint",
    {
        Field("connectedBody", &CharacterJoint::connectedBody),
        Field("anchor", &CharacterJoint::anchor),
        Field("axis", &CharacterJoint::axis),
        Field("swingAxis", &CharacterJoint::swingAxis),
        Field("autoConfigureConnectedAnchor", &CharacterJoint::autoConfigureConnectedAnchor),
        Field("connectedAnchor", &CharacterJoint::connectedAnchor),
        Field("lowTwistLimit", &CharacterJoint::lowTwistLimit),
        Field("highTwistLimit", &CharacterJoint::highTwistLimit),
        Field("swing1Limit", &CharacterJoint::swing1Limit),
        Field("swing2Limit", &CharacterJoint::swing2Limit),
        Field("enableCollision", &CharacterJoint::enableCollision),
    });
}  // namespace

CharacterJoint::CharacterJoint() : m_state(std::make_unique<physics::JointState>()) {}

// Runs before m_state is freed, so the world lets go of the joint while its state still exists. A
// joint disabled earlier is removed a second time here, so Remove must accept one that it no
// longer holds.
CharacterJoint::~CharacterJoint() {
    if (auto* w = physics::PhysicsWorld::Instance()) w->Remove(this);
}

void CharacterJoint::OnEnable() {
    physics::PhysicsWorld::Get().Add(this);
}

void CharacterJoint::OnDisable() {
    if (auto* w = physics::PhysicsWorld::Instance()) w->Remove(this);
}

}  // namespace engine
