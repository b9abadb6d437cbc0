// Character joints as Bullet cone-twist constraints between two bodies (or a body and the world).
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics {

// --- joints

void PhysicsWorld::DropJoint(CharacterJoint* j) {
    JointState& st = *j->m_state;
    if (!st.constraint) return;
    // The world holds a bare pointer to the constraint, so it is removed there before being freed.
    // Both bodies are woken to react to losing the joint. The configured frames stay, and
    // SyncJoint can rebuild from them.
    m_dynamics->removeConstraint(st.constraint.get());
    st.constraint->getRigidBodyA().activate(false);
    st.constraint->getRigidBodyB().activate(false);
    st.constraint.reset();
    st.own = st.connected = nullptr;
}

// Covers the body at either end. Remove calls it for a body that is leaving, before the body is
// taken out of Bullet, so no constraint refers to it afterwards.
void PhysicsWorld::DropJointsOf(const Rigidbody* rb) {
    for (CharacterJoint* j : m_joints)
        if (j->m_state->own == rb || j->m_state->connected == rb) DropJoint(j);
}

namespace {

Vector3 Orthogonal(const Vector3& v) {
    // Picks a helper axis that is not nearly parallel to v, as their cross product would vanish.
    // For v = (1, 0, 0) the helper is up, and the result is (0, 0, 1).
    Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(v, other).normalized();
}

btTransform PoseTransform(const Pose& p) {
    return ToBt(p.position, p.rotation);
}

}  // namespace

// Brings one constraint in line with its component. It depends on both bodies already being
// synced, because it reads their poses, offsets and offset versions.
void PhysicsWorld::SyncJoint(CharacterJoint* j) {
    JointState& st = *j->m_state;
    auto own = m_bodyByObject.find(j->gameObject());
    Rigidbody* ownBody = own == m_bodyByObject.end() ? nullptr : own->second;
    Rigidbody* connected = j->connectedBody.get();
    // A null connected body stands for the world, which is ready at any time.
    bool connectedReady = !connected || (connected->m_state->index >= 0 && connected->m_state->body.inWorld);
    // A connected body that was destroyed leaves the joint holding nothing rather than pinning
    // this body to the world where it happens to be.
    bool connectedLost = !connected && j->connectedBody.LifeRef();
    if (!ownBody || !ownBody->m_state->body.inWorld || !connectedReady || connected == ownBody ||
        connectedLost) {
        DropJoint(j);
        return;
    }
    float limits[4] = {j->lowTwistLimit, j->highTwistLimit, j->swing1Limit, j->swing2Limit};
    bool limitsChanged = !std::equal(limits, limits + 4, st.limits);
    if (st.constraint && (st.own != ownBody || st.connected != connected || limitsChanged ||
                          st.collision != j->enableCollision))
        DropJoint(j);

    int connectedId = connected ? connected->GetInstanceID() : 0;
    const BodyState& ob = *ownBody->m_state;
    // Done once for each choice of connected body. A rebuild caused by limits or the collision
    // setting reuses these frames, so the rest pose does not drift to wherever the bodies are at
    // that moment.
    if (!st.configured || st.configuredConnected != connectedId) {
        // The frames are fixed in each object's own space from the pose the bodies have now.
        Pose ownPose = BodyObjectPose(ob);
        Vector3 axis = j->axis.sqrMagnitude() > 1e-12f ? j->axis.normalized() : Vector3::right();
        // Removes the part of the swing axis that lies along the twist axis: with axis (1, 0, 0),
        // a swing of (1, 1, 0) becomes (0, 1, 0). If nothing is left, Orthogonal picks a
        // direction.
        Vector3 swing = j->swingAxis - axis * Vector3::Dot(j->swingAxis, axis);
        swing = swing.sqrMagnitude() > 1e-12f ? swing.normalized() : Orthogonal(axis);
        Vector3 third = Vector3::Cross(axis, swing);
        // Bullet takes the matrix row by row, so the three axes end up as its columns. The twist
        // axis becomes the frame's x, the axis a cone-twist constraint twists about.
        btMatrix3x3 basis(axis.x, swing.x, third.x, axis.y, swing.y, third.y, axis.z, swing.z, third.z);
        // Bullet's frames carry no scale, so the anchor is scaled here.
        Vector3 anchor = Vector3::Scale(j->anchor, j->transform()->lossyScale());
        st.frameOwn = btTransform(basis, ToBt(anchor));
        btTransform world = PoseTransform(ownPose) * st.frameOwn;
        if (connected) {
            btTransform connectedWorld = PoseTransform(BodyObjectPose(*connected->m_state));
            // Chosen so that both frames coincide in the world at this moment, which makes the
            // current pose the joint's rest pose.
            st.frameConnected = connectedWorld.inverse() * world;
            Vector3 scale = connected->transform()->lossyScale();
            if (j->autoConfigureConnectedAnchor) {
                Vector3 a = FromBt(st.frameConnected.getOrigin());
                // Divides the scale out again to give a local anchor: an origin of 4 under a scale
                // of 2 is stored as 2. An axis with zero scale keeps its undivided value.
                j->connectedAnchor =
                    Vector3(scale.x != 0 ? a.x / scale.x : a.x, scale.y != 0 ? a.y / scale.y : a.y,
                            scale.z != 0 ? a.z / scale.z : a.z);
            } else {
                st.frameConnected.setOrigin(ToBt(Vector3::Scale(j->connectedAnchor, scale)));
            }
        } else {
            st.frameConnected = world;
            if (j->autoConfigureConnectedAnchor)
                j->connectedAnchor = FromBt(world.getOrigin());
            else
                st.frameConnected.setOrigin(ToBt(j->connectedAnchor));
        }
        st.configured = true;
        st.configuredConnected = connectedId;
        DropJoint(j);
    }

    // Bullet's frames are relative to the bodies' own frames (see BodyState::offset). The twist range [low,
    // high] becomes Bullet's symmetric one by turning the connected side's frame to the middle of the range.
    float low = std::min(j->lowTwistLimit, j->highTwistLimit),
          high = std::max(j->lowTwistLimit, j->highTwistLimit);
    // Limits of -20 and 70 give a middle of 25 and a half range of 45. The connected frame is
    // turned by 25 degrees and the constraint gets 45 either way. Taking min and max first allows
    // the limits to be given in reverse.
    float mid = (low + high) * 0.5f * Mathf::Deg2Rad;
    btTransform twistOffset(btQuaternion(btVector3(1, 0, 0), mid));
    btTransform ownFrame = ob.offset.inverse() * st.frameOwn;
    btTransform connectedFrame = st.frameConnected;
    if (connected) connectedFrame = connected->m_state->offset.inverse() * connectedFrame;
    connectedFrame = connectedFrame * twistOffset;
    int connectedOffset = connected ? connected->m_state->offsetVersion : -1;

    if (!st.constraint) {
        // The connected body is Bullet's A and the joint's own is B. With none connected, Bullet's
        // shared fixed body stands for the world, and frameConnected is then a world frame.
        btRigidBody& a = connected ? *connected->m_state->rb() : btTypedConstraint::getFixedBody();
        st.constraint = std::make_unique<btConeTwistConstraint>(a, *ob.rb(), connectedFrame, ownFrame);
        auto clampDeg = [](float d) {
            // Negative and non-finite limits become 0 and large ones stop at 177 degrees, so 45
            // gives 0.785 rad.
            return std::clamp(std::isfinite(d) ? d : 0.0f, 0.0f, 177.0f) * Mathf::Deg2Rad;
        };
        st.constraint->setLimit(clampDeg(j->swing2Limit), clampDeg(j->swing1Limit),
                                clampDeg((high - low) * 0.5f));
        m_dynamics->addConstraint(st.constraint.get(), !j->enableCollision);
        st.own = ownBody;
        st.connected = connected;
        std::copy(limits, limits + 4, st.limits);
        st.collision = j->enableCollision;
        st.ownOffset = ob.offsetVersion;
        st.connectedOffset = connectedOffset;
    } else if (st.ownOffset != ob.offsetVersion || st.connectedOffset != connectedOffset) {
        // A rebuilt compound moved a body's frame under the joint. New frames are enough for that,
        // and the constraint itself is kept.
        st.constraint->setFrames(connectedFrame, ownFrame);
        st.ownOffset = ob.offsetVersion;
        st.connectedOffset = connectedOffset;
    }
}

}  // namespace engine::physics
