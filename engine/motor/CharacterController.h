// The game side of a character motor: a component the motor calls back on each of its fixed
// updates, in this order: BeforeCharacterUpdate, (ground probing) PostGroundingUpdate,
// UpdateRotation, UpdateVelocity, (movement) AfterCharacterUpdate. The hit callbacks report what
// the motor touched while probing and moving; IsColliderValidForCollisions lets the controller
// make the motor pass through chosen colliders.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;

// What the motor found out about one hit: whether a character could stand on it, and the
// surfaces on either side when it is an edge.
struct HitStabilityReport {
    bool isStable = false;
    bool foundInnerNormal = false;
    Vector3 innerNormal{0, 1, 0};
    bool foundOuterNormal = false;
    Vector3 outerNormal{0, 1, 0};
    bool ledgeDetected = false;
    // Horizontal distance from the capsule's axis to the edge, when on one.
    float distanceFromLedge = 0;
    bool validStepDetected = false;
};

class CharacterController : public Component {
public:
    virtual void BeforeCharacterUpdate(float deltaTime) { (void)deltaTime; }
    virtual void PostGroundingUpdate(float deltaTime) { (void)deltaTime; }
    virtual void UpdateRotation(Quaternion& currentRotation, float deltaTime) {
        (void)currentRotation;
        (void)deltaTime;
    }
    virtual void UpdateVelocity(Vector3& currentVelocity, float deltaTime) {
        (void)currentVelocity;
        (void)deltaTime;
    }
    virtual void AfterCharacterUpdate(float deltaTime) { (void)deltaTime; }
    virtual bool IsColliderValidForCollisions(Collider* collider) {
        (void)collider;
        return true;
    }
    virtual void OnGroundHit(Collider* hitCollider, const Vector3& hitNormal, const Vector3& hitPoint,
                             HitStabilityReport& report) {
        (void)hitCollider, (void)hitNormal, (void)hitPoint, (void)report;
    }
    virtual void OnMovementHit(Collider* hitCollider, const Vector3& hitNormal, const Vector3& hitPoint,
                               HitStabilityReport& report) {
        (void)hitCollider, (void)hitNormal, (void)hitPoint, (void)report;
    }
    virtual void ProcessHitStabilityReport(Collider* hitCollider, const Vector3& hitNormal,
                                           const Vector3& hitPoint, const Vector3& atCharacterPosition,
                                           const Quaternion& atCharacterRotation,
                                           HitStabilityReport& report) {
        (void)hitCollider, (void)hitNormal, (void)hitPoint, (void)atCharacterPosition,
            (void)atCharacterRotation, (void)report;
    }
    virtual void OnDiscreteCollisionDetected(Collider* hitCollider) { (void)hitCollider; }
};

}  // namespace engine
