// A ball joint with cone and twist limits between this object's Rigidbody and `connectedBody`
// (none: a fixed point in the world), as ragdoll limbs use. `axis` is the twist axis and
// `swingAxis` the axis of the first swing limit, both in this object's local space; the second
// swing limit is about their cross product. Limits are in degrees, measured from the pose the two
// bodies have when the joint is first made; the twist may turn between lowTwistLimit and
// highTwistLimit, the swings up to swing1Limit and swing2Limit either way.
//
// Once a connected body is destroyed the joint holds nothing until another is assigned.
//
// `anchor` is the joint point in this object's local space; with autoConfigureConnectedAnchor the
// connected body's point is taken from where the anchor is when the joint is made, otherwise it is
// `connectedAnchor` in the connected body's local space (in world space without one).
#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Rigidbody;

namespace physics {
struct JointState;
class PhysicsWorld;
struct Access;
}  // namespace physics

class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0, 0, 0};
    Vector3 axis{1, 0, 0};
    Vector3 swingAxis{0, 1, 0};
    bool autoConfigureConnectedAnchor = true;
    Vector3 connectedAnchor{0, 0, 0};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    // Whether the two joined bodies still collide with each other.
    bool enableCollision = false;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class physics::PhysicsWorld;
    friend struct physics::Access;
    std::unique_ptr<physics::JointState> m_state;
};

}  // namespace engine
