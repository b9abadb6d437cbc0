/*
 * Moves a capsule-shaped character with swept queries and its own velocity. Enabled motors sit in
 * one shared list, and frame hooks step them and then blend their poses for display. A step clears
 * overlaps, probes the ground, asks the controller for rotation and velocity, slides the capsule
 * along what it hits and writes the transform. m_position and m_rotation hold the simulated pose,
 * while m_written and m_writtenRotation remember what the transform last held, so a difference
 * there means other code moved the object. Controller callbacks run in the middle of a step and
 * may change or destroy the motor.
 */
#include "engine/motor/CharacterMotor.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/motor/CapsulePenetration.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

ComponentType<CharacterMotor> kCharacterMotorType(
    "CharacterMotor", {
                          Field("capsuleRadius", &CharacterMotor::capsuleRadius),
                          Field("capsuleHeight", &CharacterMotor::capsuleHeight),
                          Field("capsuleYOffset", &CharacterMotor::capsuleYOffset),
                          Field("maxStableSlopeAngle", &CharacterMotor::maxStableSlopeAngle),
                          Field("maxStepHeight", &CharacterMotor::maxStepHeight),
                          Field("ledgeSnapping", &CharacterMotor::ledgeSnapping),
                          Field("maxStableDistanceFromLedge", &CharacterMotor::maxStableDistanceFromLedge),
                          Field("maxVelocityForLedgeSnap", &CharacterMotor::maxVelocityForLedgeSnap),
                          Field("interpolate", &CharacterMotor::interpolate),
                          Field("maxMovementIterations", &CharacterMotor::maxMovementIterations),
                          Field("maxDecollisionIterations", &CharacterMotor::maxDecollisionIterations),
                      });

// Clearance kept between the capsule and surfaces: sweeps look this much further than the move and
// stop this much short of a hit.
constexpr float kSkin = CharacterMotor::kSkinWidth;
// How far above and to either side of a ground hit the edge probes start, and how far down they
// look: a surface found within that reach continues the one that was hit.
constexpr float kEdgeProbeUp = 0.05f;
constexpr float kEdgeProbeSide = 0.05f;
constexpr float kEdgeProbeReach = 0.1f;
// Probe below a character in the air, enough to notice it has landed.
constexpr float kAirProbe = 2 * kSkin;
// Size of the fixed buffers, and so the number of hits or overlaps a single query can hand back to
// the motor.
constexpr size_t kQueryHits = 16;

// Enabled motors, and the frame hooks that step them while there are any.
struct Motors {
    // Raw pointers, valid because OnEnable adds a motor and OnDisable takes it out again.
    std::vector<CharacterMotor*> list;
    Engine* engine = nullptr;
    std::vector<int> hooks;
};

Motors& motors() {
    static Motors m;
    return m;
}

void AddHooks() {
    Motors& m = motors();
    Engine* e = Engine::Instance();
    // With hooks already on this engine there is nothing to add; a second set would step every
    // motor twice per fixed update.
    if (!e || e == m.engine) return;
    m.engine = e;
    m.hooks.push_back(
        e->AddHook(FramePhase::Motors, [] { CharacterMotor::SimulateAll(Time::fixedDeltaTime()); }));
    m.hooks.push_back(e->AddHook(FramePhase::AfterFixedSteps, [] { CharacterMotor::InterpolateAll(); }));
}

void DropHooks() {
    Motors& m = motors();
    // Tokens belong to the engine that issued them, so they are given back just when that engine
    // is still the current one; otherwise the stored pointer is not followed.
    if (m.engine && m.engine == Engine::Instance())
        for (int token : m.hooks) m.engine->RemoveHook(token);
    m.hooks.clear();
    m.engine = nullptr;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Also refuses a quaternion of almost zero length, which cannot be normalized into a rotation.
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f;
}

// Returns the fallback, zero by default, for a vector too short to have a direction. Callers such
// as TryStep test for that zero result.
Vector3 Unit(const Vector3& v, const Vector3& fallback = Vector3::zero()) {
    float len = v.magnitude();
    return len > 1e-6f ? v / len : fallback;
}

}  // namespace

// --- lifecycle

void CharacterMotor::Awake() {
    m_initialRadius = capsuleRadius;
    m_initialHeight = capsuleHeight;
    m_initialYOffset = capsuleYOffset;
    CapsuleCollider* c = gameObject()->GetComponent<CapsuleCollider>();
    if (!c) c = gameObject()->AddComponent<CapsuleCollider>();
    m_capsule = c;
    // Comes after m_capsule is set, so the sizes reach the collider as well as the fields.
    SetCapsuleDimensions(capsuleRadius, capsuleHeight, capsuleYOffset);
    int layer = gameObject()->layer & 31;
    // Builds a mask with bit i set when this object's layer collides with layer i. A layer that
    // ignores just 2 and 5 gets all bits but those two. The mask is built here once, so later
    // changes to the layer or the ignore table do not reach it by themselves.
    collidableLayers = 0;
    for (int i = 0; i < 32; ++i)
        if (!Physics::GetIgnoreLayerCollision(layer, i)) collidableLayers |= 1 << i;
    m_position = m_previousPosition = transform()->position();
    m_rotation = m_previousRotation = transform()->rotation();
    // Starting equal to the transform keeps the first TakeTransformIfMoved from seeing a move that
    // did not happen.
    m_written = m_position;
    m_writtenRotation = m_rotation;
    m_lastFree = m_position;
}

void CharacterMotor::OnEnable() {
    Motors& m = motors();
    // A motor listed twice would be simulated twice in one step.
    if (std::find(m.list.begin(), m.list.end(), this) == m.list.end()) m.list.push_back(this);
    AddHooks();
}

void CharacterMotor::OnDisable() {
    Motors& m = motors();
    m.list.erase(std::remove(m.list.begin(), m.list.end(), this), m.list.end());
    if (m.list.empty()) DropHooks();
}

void CharacterMotor::SimulateAll(float deltaTime) {
    // Works on a copy of references because controller callbacks may enable, disable or destroy
    // motors and so change the list. Each entry is checked again just before its turn, and a motor
    // enabled during the loop waits for the next step.
    std::vector<Ref<CharacterMotor>> due(motors().list.begin(), motors().list.end());
    for (auto& r : due)
        if (CharacterMotor* m = r.get(); m && m->isActiveAndEnabled()) m->Simulate(deltaTime);
}

void CharacterMotor::InterpolateAll() {
    float dt = Time::fixedDeltaTime();
    // The share of a fixed step that has passed since the last one. With a step of 0.02, time
    // 1.015 and fixed time 1.0, ahead is 0.015 and alpha 0.75.
    float ahead = std::clamp(Time::time() - Time::fixedTime(), 0.0f, dt);
    float alpha = dt > 0 ? ahead / dt : 1.0f;
    std::vector<Ref<CharacterMotor>> due(motors().list.begin(), motors().list.end());
    for (auto& r : due)
        if (CharacterMotor* m = r.get(); m && m->isActiveAndEnabled()) m->Interpolate(alpha);
}

// --- placement

CapsuleCollider* CharacterMotor::capsule() const {
    return m_capsule.get();
}

void CharacterMotor::SetCapsuleDimensions(float radius, float height, float yOffset) {
    // Non-finite sizes fall back to fixed defaults and small ones are raised, so the queries get a
    // positive radius. Fields and collider are written together, which keeps the comparison in
    // Simulate quiet.
    capsuleRadius = std::isfinite(radius) ? std::max(radius, 0.01f) : 0.5f;
    capsuleHeight = std::isfinite(height) ? std::max(height, 0.0f) : 2.0f;
    capsuleYOffset = std::isfinite(yOffset) ? yOffset : 1.0f;
    if (CapsuleCollider* c = m_capsule.get()) {
        c->radius = capsuleRadius;
        c->height = capsuleHeight;
        c->center = Vector3(0, capsuleYOffset, 0);
        // Axis 1 is y, matching CapsulePoints, which lays the capsule along the rotated up vector.
        c->direction = 1;
    }
}

void CharacterMotor::SetPosition(const Vector3& position, bool bypassInterpolation) {
    if (!Finite(position)) return;
    m_position = position;
    // The caller's position is taken as a place to fall back to, without an overlap test.
    m_lastFree = position;
    // Without the bypass the transform stays where it is until the next Interpolate or step writes
    // it; with it, the previous pose moves too, so nothing is blended.
    if (bypassInterpolation) {
        m_previousPosition = position;
        WriteTransform(m_position, bypassInterpolation ? m_rotation : m_writtenRotation);
    }
}

void CharacterMotor::SetRotation(const Quaternion& rotation, bool bypassInterpolation) {
    if (!Finite(rotation)) return;
    m_rotation = Quaternion::Normalize(rotation);
    if (bypassInterpolation) {
        m_previousRotation = m_rotation;
        // Uses the position last shown, so turning at once does not also jump the displayed
        // position ahead to m_position.
        WriteTransform(m_written, m_rotation);
    }
}

void CharacterMotor::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation,
                                            bool bypassInterpolation) {
    // Each half checks its own input, so a non-finite position still leaves the new rotation in
    // place.
    SetRotation(rotation, bypassInterpolation);
    SetPosition(position, bypassInterpolation);
}

void CharacterMotor::ForceUnground(float time) {
    m_ungroundTimer = std::isfinite(time) ? std::max(time, 0.0f) : 0.0f;
    // The flag gives one step without a ground probe even when time is 0. Simulate clears it,
    // while the timer runs down by the step length.
    m_ungroundNextStep = true;
}

void CharacterMotor::WriteTransform(const Vector3& position, const Quaternion& rotation) {
    transform()->SetPositionAndRotation(position, rotation);
    // Read back: a parent's transform may round what is stored.
    m_written = transform()->position();
    m_writtenRotation = transform()->rotation();
}

void CharacterMotor::TakeTransformIfMoved() {
    Vector3 p = transform()->position();
    Quaternion q = transform()->rotation();
    // The limits, a millionth of a unit and a thousandth of a degree, let rounding pass. Anything
    // larger counts as a teleport: the previous pose is set too, so the move is not blended.
    bool moved = (p - m_written).sqrMagnitude() > 1e-12f || Quaternion::Angle(q, m_writtenRotation) > 1e-3f;
    if (!moved) return;
    m_position = m_previousPosition = m_lastFree = p;
    m_rotation = m_previousRotation = Quaternion::Normalize(q);
    m_written = p;
    m_writtenRotation = q;
}

void CharacterMotor::Interpolate(float alpha) {
    // Has to come before the write below, which would otherwise overwrite a placement made by
    // other code since the last write.
    TakeTransformIfMoved();
    if (!interpolate) alpha = 1;
    WriteTransform(Vector3::Lerp(m_previousPosition, m_position, alpha),
                   Quaternion::Slerp(m_previousRotation, m_rotation, alpha));
}

// --- queries

Vector3 CharacterMotor::GetDirectionTangentToSurface(const Vector3& direction,
                                                     const Vector3& surfaceNormal) const {
    // Keeps the heading seen from above and tilts it onto the surface. With up = y, direction (1,
    // 0, 0) gives right = (0, 0, 1), and a normal of (-0.6, 0.8, 0) then gives (0.8, 0.6, 0),
    // uphill. A direction along up gives zero.
    Vector3 right = Vector3::Cross(direction, characterUp());
    return Unit(Vector3::Cross(surfaceNormal, right));
}

bool CharacterMotor::IsStableOnNormal(const Vector3& normal) const {
    return Vector3::Angle(characterUp(), normal) <= maxStableSlopeAngle;
}

bool CharacterMotor::IsColliderValid(Collider* c) const {
    // The motor's own capsule and triggers are ruled out before the controller is asked; without a
    // controller everything else counts.
    if (!c || c == m_capsule.get() || c->isTrigger) return false;
    CharacterController* ctrl = characterController.get();
    return !ctrl || ctrl->IsColliderValidForCollisions(c);
}

void CharacterMotor::CapsulePoints(const Vector3& position, const Quaternion& rotation, Vector3& p0,
                                   Vector3& p1) const {
    Vector3 axis = rotation * Vector3::up();
    Vector3 center = position + axis * capsuleYOffset;
    // Radius 0.5, height 2 and offset 1 give half = 0.5, with sphere centres 0.5 and 1.5 above the
    // position and the bottom at the position itself. A height below twice the radius gives half =
    // 0, a sphere.
    float half = std::max(capsuleHeight * 0.5f - capsuleRadius, 0.0f);
    p0 = center - axis * half;
    p1 = center + axis * half;
}

int CharacterMotor::CharacterOverlap(const Vector3& position, const Quaternion& rotation,
                                     std::span<Ref<Collider>> results, int layers,
                                     QueryTriggerInteraction triggers) {
    Vector3 p0, p1;
    CapsulePoints(position, rotation, p0, p1);
    // Asks for more than the caller wants, so that the motor's own capsule and rejected colliders
    // do not use up the caller's slots. IsColliderValid is not used because it would drop triggers
    // the caller may have asked for.
    std::vector<Ref<Collider>> found(results.size() + kQueryHits);
    int n = Physics::OverlapCapsuleNonAlloc(p0, p1, capsuleRadius, found, layers, triggers);
    CharacterController* ctrl = characterController.get();
    size_t stored = 0;
    for (int i = 0; i < n && stored < results.size(); ++i) {
        Collider* c = found[static_cast<size_t>(i)].get();
        if (!c || c == m_capsule.get() || (ctrl && !ctrl->IsColliderValidForCollisions(c))) continue;
        results[stored++] = c;
    }
    return static_cast<int>(stored);
}

// Casts the capsule at the current rotation and takes the first valid hit in the query's order, so
// it depends on hits coming nearest first. found stays false when nothing valid is in the way.
CharacterMotor::Hit CharacterMotor::Sweep(const Vector3& position, const Vector3& direction,
                                          float distance) const {
    Hit out;
    Vector3 p0, p1;
    CapsulePoints(position, m_rotation, p0, p1);
    std::array<RaycastHit, kQueryHits> hits;
    int n = Physics::CapsuleCastNonAlloc(p0, p1, capsuleRadius, direction, hits, distance, collidableLayers,
                                         QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        const RaycastHit& h = hits[static_cast<size_t>(i)];
        Collider* c = h.collider.get();
        if (!IsColliderValid(c)) continue;
        out.found = true;
        out.point = h.point;
        out.normal = h.normal;
        out.distance = h.distance;
        out.collider = c;
        break;
    }
    return out;
}

CharacterMotor::Hit CharacterMotor::CastRay(const Vector3& origin, const Vector3& direction,
                                            float distance) const {
    Hit out;
    for (const RaycastHit& h : Physics::RaycastAll(origin, direction, distance, collidableLayers,
                                                   QueryTriggerInteraction::Ignore)) {
        if (!IsColliderValid(h.collider.get())) continue;
        out.found = true;
        out.point = h.point;
        out.normal = h.normal;
        out.distance = h.distance;
        out.collider = h.collider.get();
        break;
    }
    return out;
}

// Uses the same query and depth limit as ResolveOverlaps, but moves nothing and does not call
// OnDiscreteCollisionDetected.
bool CharacterMotor::Overlapping(const Vector3& position) const {
    Vector3 p0, p1;
    CapsulePoints(position, m_rotation, p0, p1);
    std::array<Ref<Collider>, kQueryHits> found;
    int n = Physics::OverlapCapsuleNonAlloc(p0, p1, capsuleRadius, found, collidableLayers,
                                            QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        Collider* c = found[static_cast<size_t>(i)].get();
        if (!IsColliderValid(c)) continue;
        Vector3 dir;
        float depth = 0;
        // Touching counts as overlapping for the query; only a real penetration matters here.
        if (motor::CapsulePenetration(p0, p1, capsuleRadius, c, dir, depth) && depth > 1e-4f) return true;
    }
    return false;
}

// Pushes the capsule out of one collider after another and queries again until a pass needs no
// push. Being pushed out of one wall can lead into another, hence the repeated passes. On false,
// position keeps the pushes made so far and m_lastFree is not updated.
bool CharacterMotor::ResolveOverlaps(Vector3& position) {
    CharacterController* ctrl = characterController.get();
    for (int iter = 0; iter < std::max(maxDecollisionIterations, 1); ++iter) {
        Vector3 p0, p1;
        CapsulePoints(position, m_rotation, p0, p1);
        std::array<Ref<Collider>, kQueryHits> found;
        int n = Physics::OverlapCapsuleNonAlloc(p0, p1, capsuleRadius, found, collidableLayers,
                                                QueryTriggerInteraction::Ignore);
        bool pushed = false;
        for (int i = 0; i < n; ++i) {
            Collider* c = found[static_cast<size_t>(i)].get();
            if (!IsColliderValid(c)) continue;
            Vector3 dir;
            float depth = 0;
            if (!motor::CapsulePenetration(p0, p1, capsuleRadius, c, dir, depth) || depth <= 1e-4f) continue;
            if (ctrl) ctrl->OnDiscreteCollisionDetected(c);
            position += dir * (depth + kSkin);
            // The next collider in this pass must be measured from the new place, or two colliders
            // sharing a surface would push twice for the same depth.
            CapsulePoints(position, m_rotation, p0, p1);
            pushed = true;
        }
        if (!pushed) {
            m_lastFree = position;
            return true;
        }
    }
    if (Overlapping(position)) return false;
    m_lastFree = position;
    return true;
}

// --- stability and the ground

HitStabilityReport CharacterMotor::EvaluateHitStability(const Hit& hit, const Vector3& atPosition,
                                                        const Vector3& velocity) const {
    HitStabilityReport r;
    Vector3 up = characterUp();
    r.isStable = IsStableOnNormal(hit.normal);
    r.innerNormal = r.outerNormal = hit.normal;
    // On an edge the hit normal is the capsule's own curve; the surfaces beside the hit point
    // tell what the character really stands on. The inner side lies against the normal's
    // horizontal part, the outer side (where the capsule hangs over) along it.
    Vector3 outward = Unit(Vector3::ProjectOnPlane(hit.normal, up));
    if (outward.sqrMagnitude() > 0) {
        // Starting 0.05 above the hit and reaching 0.1 down, each ray covers heights from 0.05
        // above to 0.05 below it. On flat ground outward is zero and both rays are skipped.
        Hit inner = CastRay(hit.point + up * kEdgeProbeUp - outward * kEdgeProbeSide, -up, kEdgeProbeReach);
        Hit outer = CastRay(hit.point + up * kEdgeProbeUp + outward * kEdgeProbeSide, -up, kEdgeProbeReach);
        if (inner.found) {
            r.foundInnerNormal = true;
            r.innerNormal = inner.normal;
        }
        if (outer.found) {
            r.foundOuterNormal = true;
            r.outerNormal = outer.normal;
        } else {
            // Nothing close beyond the edge: leaving it goes straight on, not down its curve.
            r.outerNormal = up;
        }
        // A ledge has ground to stand on at the inner side and, at the outer side, nothing near or
        // something too steep.
        r.ledgeDetected = r.foundInnerNormal && IsStableOnNormal(r.innerNormal) &&
                          (!r.foundOuterNormal || !IsStableOnNormal(r.outerNormal));
        if (r.ledgeDetected) {
            Vector3 p0, p1;
            CapsulePoints(atPosition, m_rotation, p0, p1);
            r.distanceFromLedge = Vector3::ProjectOnPlane(hit.point - p0, up).magnitude();
            // Resting on the edge with the capsule's bottom: stable while close enough to it.
            bool onBottom = Vector3::Dot(hit.point - p0, up) <= 0;
            // Replaces the verdict from the hit normal, which on an edge comes from the capsule's
            // curve. A hit above the lower sphere's centre keeps the first verdict.
            if (onBottom) r.isStable = r.distanceFromLedge <= maxStableDistanceFromLedge + 1e-4f;
        }
    }
    (void)velocity;
    return r;
}

// Fills m_ground and may lower position onto the surface. Simulate resets m_ground beforehand, so
// returning early means no ground was found.
void CharacterMotor::ProbeGround(Vector3& position, float probeDistance) {
    Vector3 up = characterUp();
    Hit hit = Sweep(position, -up, probeDistance + kSkin);
    if (!hit.found || hit.distance <= 0) {
        // Overlapping whatever is below even after resolution: stand where we are on it.
        if (!hit.found) return;
        hit.normal = up;
        hit.point = position;
    }
    HitStabilityReport report = EvaluateHitStability(hit, position, baseVelocity);
    CharacterController* ctrl = characterController.get();
    if (ctrl)
        ctrl->ProcessHitStabilityReport(hit.collider, hit.normal, hit.point, position, m_rotation, report);
    // Recorded after ProcessHitStabilityReport, so the controller's changes to the report count
    // here. Changes made later in OnGroundHit still affect the snapping below, but not
    // isStableOnGround.
    m_ground.foundAnyGround = true;
    m_ground.groundNormal = hit.normal;
    m_ground.innerGroundNormal = report.innerNormal;
    m_ground.outerGroundNormal = report.outerNormal;
    m_ground.groundPoint = hit.point;
    m_ground.groundCollider = hit.collider;
    m_ground.isStableOnGround = report.isStable;
    if (ctrl) ctrl->OnGroundHit(hit.collider, hit.normal, hit.point, report);
    if (!report.isStable) return;
    if (report.ledgeDetected) {
        Vector3 outward = Unit(Vector3::ProjectOnPlane(hit.normal, up));
        Vector3 planar = Vector3::ProjectOnPlane(baseVelocity, up);
        // Velocity with a part pointing over the edge means the character is walking off. At or
        // above maxVelocityForLedgeSnap it is then not pulled down.
        bool leaving = Vector3::Dot(planar, outward) > 0;
        if (leaving && planar.magnitude() >= maxVelocityForLedgeSnap) m_ground.snappingPrevented = true;
        if (!leaving && report.distanceFromLedge > maxStableDistanceFromLedge)
            m_ground.snappingPrevented = true;
    }
    // Lowers the capsule until the skin gap is left; the max keeps a hit closer than that from
    // lifting it.
    if (!m_ground.snappingPrevented) position -= up * std::max(hit.distance - kSkin, 0.0f);
}

// --- movement

bool CharacterMotor::TryStep(Vector3& position, const Vector3& moveDirection, float moveLength,
                             const Hit& obstruction, float& consumed) {
    // Tries a step as three sweeps: up, forward, then down onto the surface. position changes just
    // at the end, so every false return leaves it as it was.
    Vector3 up = characterUp();
    Vector3 p0, p1;
    CapsulePoints(position, m_rotation, p0, p1);
    Vector3 bottom = p0 - up * capsuleRadius;
    float hitHeight = Vector3::Dot(obstruction.point - bottom, up);
    if (hitHeight > maxStepHeight + kSkin || maxStepHeight <= 0) return false;
    Vector3 forward = Unit(Vector3::ProjectOnPlane(moveDirection, up));
    if (forward.sqrMagnitude() == 0) return false;

    Hit ceiling = Sweep(position, up, maxStepHeight + kSkin);
    float rise = ceiling.found ? std::max(ceiling.distance - kSkin, 0.0f) : maxStepHeight;
    // A ceiling can cut the rise short; without getting above the hit point, the forward sweep
    // would meet the same obstruction.
    if (rise < hitHeight) return false;
    Vector3 raised = position + up * rise;

    // A very short remaining move is stretched so the capsule gets over the edge at all. That can
    // carry it further than asked, which is why consumed is capped at moveLength.
    float reach = std::max(moveLength, kSkin * 2);
    Hit ahead = Sweep(raised, forward, reach + kSkin);
    float advance = ahead.found ? std::max(ahead.distance - kSkin, 0.0f) : reach;
    if (advance < 1e-4f) return false;
    Vector3 over = raised + forward * advance;

    Hit down = Sweep(over, -up, rise + kSkin);
    if (!down.found || down.distance <= 0) return false;
    Vector3 landing = over - up * std::max(down.distance - kSkin, 0.0f);
    // The landing has to be higher than the start, or this was no step up and sliding should
    // handle it.
    if (Vector3::Dot(landing - position, up) < kSkin * 0.5f) return false;
    if (!EvaluateHitStability(down, landing, baseVelocity).isStable) return false;
    if (Overlapping(landing)) return false;
    position = landing;
    consumed = std::min(advance, moveLength);
    return true;
}

// Advances to each hit, then redirects what is left of the movement, along with baseVelocity, so
// the next step does not run into the same surface again. The iteration limit ends the loop in
// tight corners.
void CharacterMotor::Move(Vector3& position, Vector3 movement) {
    if (!Finite(movement)) return;
    CharacterController* ctrl = characterController.get();
    Vector3 up = characterUp();
    bool grounded = m_ground.isStableOnGround && !MustUnground();
    std::array<Vector3, 3> planes;
    size_t planeCount = 0;
    for (int iter = 0; iter < std::max(maxMovementIterations, 1); ++iter) {
        float length = movement.magnitude();
        if (length < 1e-6f) break;
        Vector3 dir = movement / length;
        Hit hit = Sweep(position, dir, length + kSkin);
        if (!hit.found) {
            position += movement;
            break;
        }
        if (hit.distance <= 0) {
            // Touching at the start: get clear and look again.
            ResolveOverlaps(position);
            continue;
        }
        float against = -Vector3::Dot(dir, hit.normal);
        // Backing off kSkin along the path would leave a thinner gap at a slant, so it is divided
        // by the cosine: with against = 0.5 the capsule stops two skins short along the path. The
        // 0.1 floor limits this to ten skins, and the clamp prevents moving back or past the
        // requested length.
        float advance = std::clamp(hit.distance - kSkin / std::max(against, 0.1f), 0.0f, length);
        position += dir * advance;
        float left = length - advance;
        movement = dir * left;

        HitStabilityReport report;
        report.isStable = IsStableOnNormal(hit.normal);
        // The controller may change report.isStable, and that value decides between stepping,
        // following the slope and sliding.
        if (ctrl) ctrl->OnMovementHit(hit.collider, hit.normal, hit.point, report);

        if (grounded && !report.isStable) {
            float consumed = 0;
            if (TryStep(position, dir, left, hit, consumed)) {
                // What remains after the step goes on horizontally, since the climb itself is
                // done.
                movement = Unit(Vector3::ProjectOnPlane(dir, up)) * std::max(left - consumed, 0.0f);
                continue;
            }
        }

        Vector3 n = hit.normal;
        if (grounded && report.isStable) {
            // Following the ground over a change of slope: keep the speed, turn along the surface.
            movement = GetDirectionTangentToSurface(movement, n) * left;
            float speed = baseVelocity.magnitude();
            if (speed > 0) baseVelocity = GetDirectionTangentToSurface(baseVelocity, n) * speed;
        } else {
            // A wall seen from the ground blocks only sideways, so it neither lifts the character
            // nor pushes it into the floor.
            if (grounded) n = Unit(Vector3::ProjectOnPlane(n, up), n);
            movement = Vector3::ProjectOnPlane(movement, n);
            // Velocity already pointing away from the surface is left alone. Movement (1, 0, 1)
            // against a wall normal of (-1, 0, 0) becomes (0, 0, 1).
            if (Vector3::Dot(baseVelocity, n) < 0) baseVelocity = Vector3::ProjectOnPlane(baseVelocity, n);
        }
        // Between two obstructions only their crease is left; against three, nothing.
        for (size_t i = 0; i < planeCount; ++i) {
            if (Vector3::Dot(movement, planes[i]) >= -1e-6f) continue;
            // Two stored planes plus the current one make three, leaving no free direction.
            if (planeCount >= 2) {
                movement = Vector3::zero();
                baseVelocity = Vector3::zero();
                break;
            }
            // The cross product runs along the line where both planes meet. Walls with normals
            // (-1, 0, 0) and (0, 0, -1) meet in a vertical line, so a horizontal movement into
            // that corner ends at zero.
            Vector3 crease = Unit(Vector3::Cross(planes[i], n));
            movement = crease * Vector3::Dot(movement, crease);
            baseVelocity = crease * Vector3::Dot(baseVelocity, crease);
            break;
        }
        if (planeCount < planes.size()) planes[planeCount++] = n;
    }
}

void CharacterMotor::Simulate(float deltaTime) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(deltaTime > 0) || !std::isfinite(deltaTime)) return;
    m_deltaTime = deltaTime;
    TakeTransformIfMoved();
    // The size fields can be set directly, without SetCapsuleDimensions; this brings the collider
    // into line before any query.
    if (m_capsule && (m_capsule->radius != capsuleRadius || m_capsule->height != capsuleHeight ||
                      m_capsule->center.y != capsuleYOffset))
        SetCapsuleDimensions(capsuleRadius, capsuleHeight, capsuleYOffset);
    // Blending starts from here, so it is taken after an outside move has been accepted and before
    // this step changes anything.
    m_previousPosition = m_position;
    m_previousRotation = m_rotation;
    // References survive the callbacks: self turns null if one destroys the motor, and the checks
    // after them stop before a member is touched.
    Ref<CharacterMotor> self(this);
    Ref<CharacterController> ctrl = characterController;

    if (ctrl) ctrl->BeforeCharacterUpdate(deltaTime);
    if (!self) return;

    Vector3 position = m_position;
    ResolveOverlaps(position);
    m_lastGround = m_ground;
    m_ground = {};
    if (MustUnground()) {
        m_ungroundNextStep = false;
    } else {
        float probe = kAirProbe;
        // The probe reaches as far as the steepest walkable slope can drop in one step: speed 5,
        // step 0.02 and 45 degrees give 0.1, plus kAirProbe. The angle is capped at 85 because the
        // tangent grows without bound near 90.
        if (m_lastGround.isStableOnGround) {
            // Keep to the ground down slopes and, with ledge snapping, down small drops.
            float slope = baseVelocity.magnitude() * deltaTime *
                              std::tan(std::clamp(maxStableSlopeAngle, 0.0f, 85.0f) * Mathf::Deg2Rad) +
                          kAirProbe;
            probe = ledgeSnapping ? std::max(maxStepHeight, slope) : slope;
        }
        ProbeGround(position, probe);
    }
    m_ungroundTimer = std::max(m_ungroundTimer - deltaTime, 0.0f);
    // Stored before the callback so that PostGroundingUpdate sees the position after snapping.
    m_position = position;
    if (ctrl) ctrl->PostGroundingUpdate(deltaTime);
    if (!self) return;

    if (ctrl) {
        Quaternion rotation = m_rotation;
        ctrl->UpdateRotation(rotation, deltaTime);
        if (Finite(rotation)) m_rotation = Quaternion::Normalize(rotation);
    }
    if (ctrl) {
        // The controller works on a copy, so a non-finite answer is dropped and the old velocity
        // stays.
        Vector3 velocity = baseVelocity;
        ctrl->UpdateVelocity(velocity, deltaTime);
        if (Finite(velocity)) baseVelocity = velocity;
    }
    if (!self) return;
    // Read again because the callbacks since grounding may have placed the character elsewhere.
    position = m_position;
    Move(position, baseVelocity * deltaTime);
    // When the capsule is still stuck after moving, it returns to the last clear position,
    // provided that place is still clear; otherwise it stays where the pushes left it.
    if (!ResolveOverlaps(position) && !Overlapping(m_lastFree)) position = m_lastFree;
    m_position = position;
    WriteTransform(m_position, m_rotation);

    if (ctrl) ctrl->AfterCharacterUpdate(deltaTime);
    if (!self) return;
    // The controller may have placed the character or changed its capsule; the physics step
    // that follows sees where it ended.
    WriteTransform(m_position, m_rotation);
}

}  // namespace engine
