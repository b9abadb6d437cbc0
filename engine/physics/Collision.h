// What a collision callback is told: the collider and body on the far side, how fast the two met,
// and the contact points. Handles, so a callback that destroys something never reads a dead object.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point;
    // Points out of the other collider, towards the receiver.
    Vector3 normal;
    // Distance between the shapes at this point; negative while they overlap.
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the body the other collider belongs to, if any
    // The other body's velocity minus the receiver's, as they met (before the contact was solved).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty on exit

    // The other collider's object, and the transform of its body (or of the collider without one).
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
