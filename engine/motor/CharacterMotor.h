// A kinematic capsule character. Each fixed step (after FixedUpdate, before the physics step) the
// motor resolves overlaps, probes the ground, asks its controller for a rotation and a velocity,
// then sweeps the capsule along that velocity, sliding along what it hits, climbing steps up to
// maxStepHeight and snapping to the ground while it stays stable. It never leaves the capsule
// inside a collider it was able to get out of. Between fixed steps the transform is interpolated
// from the previous step's pose to the current one; SetPosition and friends can bypass that.
//
// The motor owns the CapsuleCollider of its object (added when missing) and keeps its dimensions;
// its own capsule never blocks it. The transient pose is the motor's truth: a transform moved by
// hand since the motor last wrote it is taken as a teleport at the next step.
#pragma once

#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/motor/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace engine {

class CapsuleCollider;

struct CharacterGroundingReport {
    bool foundAnyGround = false;
    bool isStableOnGround = false;
    // Stable, but the capsule was left where it was rather than pulled down: it is on an edge
    // and moving off it.
    bool snappingPrevented = false;
    Vector3 groundNormal{0, 1, 0};
    Vector3 innerGroundNormal{0, 1, 0};
    Vector3 outerGroundNormal{0, 1, 0};
    Vector3 groundPoint;
    Ref<Collider> groundCollider;
};

class CharacterMotor : public Component {
public:
    // Tuning, as templates give it.
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.0f;
    float capsuleYOffset = 1.0f;
    float maxStableSlopeAngle = 60.0f;
    float maxStepHeight = 0.5f;
    // Keep to the ground when walking off an edge onto ground at most maxStepHeight lower.
    bool ledgeSnapping = true;
    float maxStableDistanceFromLedge = 0.5f;
    // Moving off an edge faster than this (m/s) leaves the ground instead of snapping to it at once.
    float maxVelocityForLedgeSnap = 0.0f;
    bool interpolate = true;
    int maxMovementIterations = 6;
    int maxDecollisionIterations = 6;
    // Gap kept between the capsule and what it touches.
    static constexpr float kSkinWidth = 0.01f;

    // Layers the capsule collides with; worked out from the collision matrix for the object's
    // layer on creation.
    int collidableLayers = Physics::kAllLayers;
    // The controller the motor calls back; none moves nothing (the velocity is kept).
    Ref<CharacterController> characterController;

    Vector3 baseVelocity;
    const CharacterGroundingReport& groundingStatus() const { return m_ground; }
    const CharacterGroundingReport& lastGroundingStatus() const { return m_lastGround; }

    const Vector3& transientPosition() const { return m_position; }
    const Quaternion& transientRotation() const { return m_rotation; }
    Vector3 characterUp() const { return m_rotation * Vector3::up(); }
    Vector3 characterForward() const { return m_rotation * Vector3::forward(); }

    // The dimensions the motor was created with.
    float initialCapsuleRadius() const { return m_initialRadius; }
    float initialCapsuleHeight() const { return m_initialHeight; }
    float initialCapsuleYOffset() const { return m_initialYOffset; }
    CapsuleCollider* capsule() const;

    void SetCapsuleDimensions(float radius, float height, float yOffset);

    // Colliders the current capsule would overlap at a pose, other than its own and those the
    // controller rejects; stores at most results.size() and returns how many it stored.
    int CharacterOverlap(const Vector3& position, const Quaternion& rotation,
                         std::span<Ref<Collider>> results, int layers, QueryTriggerInteraction triggers);

    void SetPosition(const Vector3& position, bool bypassInterpolation = true);
    void SetRotation(const Quaternion& rotation, bool bypassInterpolation = true);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation,
                                bool bypassInterpolation = true);

    // Keeps the ground from being probed for `time` seconds, so a jump can leave it.
    void ForceUnground(float time = 0.1f);
    bool MustUnground() const { return m_ungroundTimer > 0 || m_ungroundNextStep; }

    // The direction turned into the surface's plane, keeping its heading about the character's up.
    Vector3 GetDirectionTangentToSurface(const Vector3& direction, const Vector3& surfaceNormal) const;

    bool IsStableOnNormal(const Vector3& normal) const;
    bool IsColliderValid(Collider* c) const;

    // One fixed update of dt seconds (the frame loop calls it for every enabled motor).
    void Simulate(float deltaTime);
    // Puts the transform between the last two fixed updates' poses.
    void Interpolate(float alpha);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Every enabled motor, in the order they were enabled.
    static void SimulateAll(float deltaTime);
    static void InterpolateAll();

private:
    struct Hit {
        bool found = false;
        Vector3 point, normal;
        float distance = 0;
        Collider* collider = nullptr;
    };

    void CapsulePoints(const Vector3& position, const Quaternion& rotation, Vector3& p0, Vector3& p1) const;
    Hit Sweep(const Vector3& position, const Vector3& direction, float distance) const;
    Hit CastRay(const Vector3& origin, const Vector3& direction, float distance) const;
    bool Overlapping(const Vector3& position) const;
    bool ResolveOverlaps(Vector3& position);
    HitStabilityReport EvaluateHitStability(const Hit& hit, const Vector3& atPosition,
                                            const Vector3& velocity) const;
    void ProbeGround(Vector3& position, float probeDistance);
    void Move(Vector3& position, Vector3 movement);
    bool TryStep(Vector3& position, const Vector3& moveDirection, float moveLength, const Hit& obstruction,
                 float& consumed);
    void TakeTransformIfMoved();
    void WriteTransform(const Vector3& position, const Quaternion& rotation);

    CharacterGroundingReport m_ground, m_lastGround;
    Vector3 m_position, m_previousPosition;
    Quaternion m_rotation = Quaternion::identity(), m_previousRotation = Quaternion::identity();
    Vector3 m_written;
    Quaternion m_writtenRotation = Quaternion::identity();
    float m_initialRadius = 0.5f, m_initialHeight = 2.0f, m_initialYOffset = 1.0f;
    float m_ungroundTimer = 0;
    bool m_ungroundNextStep = false;
    float m_deltaTime = 0.02f;
    Vector3 m_lastFree;
    Ref<CapsuleCollider> m_capsule;
};

}  // namespace engine
