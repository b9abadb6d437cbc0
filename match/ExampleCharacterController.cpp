/*
 * Carries the local player's touch input through to movement and network messages. Each frame
 * ExamplePlayer turns the camera first and then hands the camera's rotation to SetInputs, which
 * only stores direction vectors and a jump request. The motor's callbacks use those stored values
 * later: UpdateVelocity turns them into speed, and AfterCharacterUpdate settles jump and crouch
 * state, moves the eye point and reports the position. SpawnAt clears the state that would
 * otherwise carry over from the previous life.
 */
#include "match/ExampleCharacterController.h"

#include <algorithm>
#include <cmath>

#include "core/PlayerData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "match/Controll.h"
#include "match/ControllHooks.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/PlayerAudio.h"
#include "net/Client.h"

using engine::CharacterMotor;
using engine::Collider;
using engine::Physics;
using engine::QueryTriggerInteraction;

static engine::ComponentType<ExampleCharacterController> kControllerType("ExampleCharacterController");
static engine::ComponentType<ExampleCharacterCamera> kCameraType("ExampleCharacterCamera");
static engine::ComponentType<ExamplePlayer> kPlayerType("ExamplePlayer");
static engine::ComponentType<AutoCrouchTrigger> kTriggerType("AutoCrouchTrigger");

namespace {

// Probe capsules of the automatic crouch: a slim standing one, a full standing one.
constexpr float kSlimRadiusFactor = 0.75f;
// Each offset is half of its height (2.3142 / 2 = 1.1571), so the lower end of the capsule stays
// at the character's origin.
constexpr float kSlimHeight = 2.3142f, kSlimOffset = 1.1571f;
constexpr float kFullHeight = 2.2736f, kFullOffset = 1.1368f;
// Longest horizontal move one position message may report when the history has a nearer point.
constexpr float kMaxSendStep = 0.495f;

// Height is left out, so falling or jumping does not count towards the send limit.
float HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 FromArray(const std::array<float, 3>& a) {
    return {a[0], a[1], a[2]};
}

}  // namespace

// Weapon classes: 0 pistol, 2 submachine gun, 5 machine gun, 6 knife.
float ExampleCharacterController::SpeedForWeaponClass(int weaponClass) {
    switch (weaponClass) {
        case 0:
            return 5.5f;
        case 2:
            return 5.25f;
        case 6:
            return 5.6f;
        case 5:
            return 4.4f;
        default:
            return 5.0f;
    }
}

void ExampleCharacterController::ApplyWeapon(int weaponClass) {
    // Ground and air share one cap; with the factor below, a crouched knife holder moves at 5.6 *
    // 0.6 = 3.36.
    MaxStableMoveSpeed = MaxAirMoveSpeed = SpeedForWeaponClass(weaponClass);
    SetCrouchMoveSpeedFactor(0.6f);
}

float ExampleCharacterController::Round2(float v) {
    // nearbyint follows the current rounding mode, by default to nearest with ties to even: 0.125
    // becomes 12.5, then 12, then 0.12.
    return std::nearbyint(v * 100.0f) / 100.0f;
}

int ExampleCharacterController::MovementBits(const Vector3& input, bool inAir, bool crouched) {
    // An axis weaker than half of the stronger one is dropped, so a slightly slanted stick still
    // counts as straight. Input (0.3, 0.9) gives m = 0.45 and just bit 4, while (0.5, 0.9) keeps
    // both axes and gives 1 | 4 = 5.
    const float m = 0.5f * std::max(std::fabs(input.x), std::fabs(input.z));
    const float right = std::fabs(input.x) < m ? 0.0f : input.x;
    const float forward = std::fabs(input.z) < m ? 0.0f : input.z;
    int bits = 0;
    if (right > 0) bits |= 1;
    if (right < 0) bits |= 2;
    if (forward > 0) bits |= 4;
    if (forward < 0) bits |= 8;
    if (inAir) bits |= 16;
    if (crouched) bits |= 64;
    return bits;
}

void ExampleCharacterController::Awake() {
    CurrentCharacterState = CharacterState::Default;
    if (!Motor) Motor = gameObject()->GetComponent<CharacterMotor>();
    if (Motor) Motor->characterController = this;
    if (!MeshRoot) MeshRoot = transform()->Find("Root");
    if (!CameraFollowPoint) CameraFollowPoint = transform()->Find("CameraFollowPoint");
}

// Records the standing eye height and mesh scale from which both shape setters work. They must be
// read before any crouch: a scale read while crouched would become the new full size, and the next
// crouch would shrink it again.
void ExampleCharacterController::Start() {
    if (m_started) return;  // a spawn before the first frame has done it
    if (CameraFollowPoint) _initCameraHeight = m_CameraFollowPositionY = CameraFollowPoint->localPosition().y;
    if (MeshRoot) _initMeshRootScale = MeshRoot->localScale();
    m_started = true;
}

void ExampleCharacterController::SetInputs(const PlayerCharacterInputs& inputs) {
    lookInputVector = inputs.CameraRotation.eulerAngles();
    // Clamping keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), while a
    // half-pushed stick keeps its smaller length.
    moveInputVector = Vector3::ClampMagnitude(Vector3(inputs.MoveAxisRight, 0, inputs.MoveAxisForward), 1.0f);
    const Vector3 up = Motor ? Motor->characterUp() : Vector3::up();
    Vector3 planar = Vector3::ProjectOnPlane(inputs.CameraRotation * Vector3::forward(), up).normalized();
    // A camera looking straight up or down has no horizontal forward part; its up vector then
    // gives the heading.
    if (planar.sqrMagnitude() == 0)
        planar = Vector3::ProjectOnPlane(inputs.CameraRotation * Vector3::up(), up).normalized();
    const Quaternion planarRotation = Quaternion::LookRotation(planar, up);
    if (CurrentCharacterState == CharacterState::Default) {
        // From here on the move vector is in world space, while moveInputVector stays relative to
        // the view for the position message.
        _moveInputVector = planarRotation * moveInputVector;
        _lookInputVector =
            orientationMethod == OrientationMethod::TowardsCamera ? planar : _moveInputVector.normalized();
    }
    // The request is latched because frames and motor steps do not run in lockstep; UpdateVelocity
    // uses it up or AfterCharacterUpdate lets it expire.
    if (inputs.JumpDown) {
        _timeSinceJumpRequested = 0;
        _jumpRequested = true;
    }
    // Crouching takes effect at once, but a release just clears the key flag: AfterCharacterUpdate
    // does the standing up, once there is room.
    if (inputs.CrouchDown) {
        _shouldBeCrouchingByKey = true;
        if (!m_IsCrouching) {
            m_IsCrouching = true;
            SetCrouchedShape();
        }
    } else if (inputs.CrouchUp) {
        _shouldBeCrouchingByKey = false;
    }
}

void ExampleCharacterController::SetInputs(const AICharacterInputs& inputs) {
    // These vectors are taken as they come, in world space and without clamping, so a longer
    // MoveVector means a higher target speed.
    _moveInputVector = inputs.MoveVector;
    _lookInputVector = inputs.LookVector;
}

void ExampleCharacterController::AddVelocity(const Vector3& v) {
    // Pushes add up here until the next UpdateVelocity applies their sum and zeroes it.
    if (CurrentCharacterState == CharacterState::Default) _internalVelocityAdd += v;
}

void ExampleCharacterController::UpdateRotation(Quaternion& rotation, float) {
    if (CurrentCharacterState != CharacterState::Default || !Motor) return;
    // The turn is immediate; OrientationSharpness acts as an on/off switch here. A zero look
    // vector keeps the present rotation, as it has no direction to face.
    if (_lookInputVector.sqrMagnitude() > 0 && OrientationSharpness > 0)
        rotation = Quaternion::LookRotation(_lookInputVector, Motor->characterUp());
    if (OrientTowardsGravity)
        rotation = Quaternion::FromToRotation(rotation * Vector3::up(), -Gravity) * rotation;
}

bool ExampleCharacterController::GroundCountsForJump() const {
    const auto& g = Motor->groundingStatus();
    return AllowJumpingWhenSliding ? g.foundAnyGround : g.isStableOnGround;
}

// Works on the motor's velocity in a fixed order: ground or air movement, then a pending jump,
// then outside pushes. The jump must come after the movement part, because ground smoothing would
// otherwise eat into the take-off speed.
void ExampleCharacterController::UpdateVelocity(Vector3& v, float dt) {
    if (CurrentCharacterState != CharacterState::Default || !Motor) return;
    const auto& g = Motor->groundingStatus();
    const Vector3 up = Motor->characterUp();
    const float crouchFactor = IsCrouching() ? m_CrouchMoveSpeedFactor : 1.0f;
    if (g.isStableOnGround) {
        const float speed = v.magnitude();
        Vector3 normal = g.groundNormal;
        // At an edge where snapping is off, the two sides have different normals. Moving away from
        // the contact point selects the outer normal, moving towards it the inner one.
        if (speed > 0 && g.snappingPrevented)
            normal = Vector3::Dot(v, Motor->transientPosition() - g.groundPoint) >= 0 ? g.outerGroundNormal
                                                                                      : g.innerGroundNormal;
        // Velocity is turned along the surface with its length kept, so a change of slope alone
        // costs no speed.
        v = Motor->GetDirectionTangentToSurface(v, normal) * speed;
        const Vector3 right = Vector3::Cross(_moveInputVector, up);
        // The two cross products tilt the horizontal input into the slope. The length comes from
        // the stick and the caps: half a push at speed 5 with a crouch factor of 0.6 aims for 1.5.
        const Vector3 target = Vector3::Cross(normal, right).normalized() * _moveInputVector.magnitude() *
                               MaxStableMoveSpeed * crouchFactor;
        // Exponential smoothing gives the same result for one long step as for two halves. With
        // sharpness 15 and a step of 0.02, about 26 percent of the gap closes.
        v = Vector3::LerpUnclamped(v, target, 1.0f - std::exp(-StableMovementSharpness * dt));
    } else {
        if (_moveInputVector.sqrMagnitude() > 0) {
            Vector3 added = _moveInputVector * AirAccelerationSpeed * dt;
            if (g.foundAnyGround) {
                // No climbing of steep slopes by air control.
                const Vector3 wall = Vector3::Cross(Vector3::Cross(up, g.groundNormal), up).normalized();
                // The wall vector is the horizontal part of the ground normal, so this removes the
                // push into or away from the slope and leaves sideways movement.
                added = Vector3::ProjectOnPlane(added, wall);
            }
            const Vector3 planar = Vector3::ProjectOnPlane(v, up);
            const Vector3 result = Vector3::ProjectOnPlane(v + added, up);
            const float maxSpeed = MaxAirMoveSpeed * crouchFactor;
            // Speed above the cap is kept while the input goes along with it, and cut once the
            // input opposes it. At planar speed 8 with cap 5, pushing on leaves 8; pulling back
            // for 0.02 gives 7.1, which is clamped to 5.
            if (result.magnitude() > maxSpeed && Vector3::Dot(_moveInputVector, result) >= 0)
                added = Vector3::zero();
            else
                added = Vector3::ClampMagnitude(result, maxSpeed) - planar;
            v += added;
        }
        v += Gravity * dt;
        // This form of drag stays positive for any step length, so a long step cannot reverse the
        // motion. It slows falling as well as planar movement.
        v *= 1.0f / (1.0f + Drag * dt);
    }
    _jumpedThisFrame = false;
    _timeSinceJumpRequested += dt;
    // _jumpConsumed allows one jump per landing. Even with a grace time of 0 the second test
    // passes in the step that has just lost the ground, since the timer is advanced later, in
    // AfterCharacterUpdate.
    if (_jumpRequested && !_jumpConsumed &&
        (GroundCountsForJump() || _timeSinceLastAbleToJump <= JumpPostGroundingGraceTime)) {
        const Vector3 direction = g.foundAnyGround && !g.isStableOnGround ? g.groundNormal : up;
        // Without this the motor's ground snapping would hold the character down and swallow the
        // jump.
        Motor->ForceUnground(0.1f);
        // The present vertical speed is taken out first, so a jump from level ground or in the
        // grace time starts at exactly JumpUpSpeed. With 7 and gravity 30 that rises about 49 / 60
        // = 0.8 units.
        v += direction * JumpUpSpeed - Vector3::Project(v, up);
        v += _moveInputVector * JumpScalableForwardSpeed;
        _jumpRequested = false;
        _jumpConsumed = true;
        _jumpedThisFrame = true;
    }
    if (_internalVelocityAdd.sqrMagnitude() > 0) {
        v += _internalVelocityAdd;
        _internalVelocityAdd = Vector3::zero();
    }
}

// Leaves the motor with the probed capsule, so the caller must set a real shape before the next
// move.
int ExampleCharacterController::Probe(float radius, float height, float yOffset) {
    Motor->SetCapsuleDimensions(radius, height, yOffset);
    return Overlaps();
}

// The motor rests its capsule right on the ground, where an overlap test would count the ground
// itself: the tests are made one skin width up.
int ExampleCharacterController::Overlaps() {
    const Vector3 at = Motor->transientPosition() + Motor->characterUp() * CharacterMotor::kSkinWidth;
    return Motor->CharacterOverlap(at, Motor->transientRotation(), _probedColliders, Motor->collidableLayers,
                                   QueryTriggerInteraction::Ignore);
}

// Height and offset shrink by the same factor, which keeps the feet in place: height 2 with offset
// 1 becomes 1.3 with 0.65. The eye height set here is a target that MoveFollowPoint approaches
// gradually.
void ExampleCharacterController::SetCrouchedShape() {
    if (!Motor) return;
    Motor->SetCapsuleDimensions(Motor->initialCapsuleRadius(),
                                Motor->initialCapsuleHeight() * CrouchedCapsuleHeightFactor,
                                Motor->initialCapsuleYOffset() * CrouchedCapsuleHeightFactor);
    if (MeshRoot)
        MeshRoot->SetLocalScale(Vector3(
            _initMeshRootScale.x, _initMeshRootScale.y * CrouchedCapsuleHeightFactor, _initMeshRootScale.z));
    m_CameraFollowPositionY = _initCameraHeight * CrouchedCameraHeightFactor;
}

void ExampleCharacterController::SetStandingShape() {
    if (!Motor) return;
    Motor->SetCapsuleDimensions(Motor->initialCapsuleRadius(), Motor->initialCapsuleHeight(),
                                Motor->initialCapsuleYOffset());
    if (MeshRoot) MeshRoot->SetLocalScale(_initMeshRootScale);
    m_CameraFollowPositionY = _initCameraHeight;
}

// Crouch state must be settled before UpdateSendPosition reads it, and the follow point moves
// after its target height is final.
void ExampleCharacterController::AfterCharacterUpdate(float dt) {
    if (!Motor) return;
    if (CurrentCharacterState == CharacterState::Default) {
        // UpdateVelocity has already added this step's time, so with a grace time of 0 an unused
        // request ends here and a press in mid-air is not saved for the landing.
        if (_jumpRequested && _timeSinceJumpRequested > JumpPreGroundingGraceTime) _jumpRequested = false;
        if (GroundCountsForJump()) {
            // In the step of the jump the grounding status still reports ground; without this
            // check the jump would be released at once and could repeat.
            if (!_jumpedThisFrame) _jumpConsumed = false;
            _timeSinceLastAbleToJump = 0;
        } else {
            _timeSinceLastAbleToJump += dt;
        }

        if (UseAutoCrouch && m_AutoCrouchingIsAllowed) {
            // With the timer at 0, each step clears m_IsAutoCrouched, and the probes below have to
            // set it again.
            m_AutoCrouchLockTimer -= dt;
            if (m_AutoCrouchLockTimer <= 0) {
                m_AutoCrouchLockTimer = 0;
                m_IsAutoCrouched = false;
            }
            const float radius = Motor->initialCapsuleRadius();
            const float crouchedHeight = Motor->initialCapsuleHeight() * CrouchedCapsuleHeightFactor;
            const float crouchedOffset = Motor->initialCapsuleYOffset() * CrouchedCapsuleHeightFactor;
            // Crouch where a slim standing capsule fits, a full one is blocked and a crouched one
            // (here or a step higher) fits.
            if (Probe(radius * kSlimRadiusFactor, kSlimHeight, kSlimOffset) == 0 &&
                Probe(radius, kFullHeight, kFullOffset) > 0 &&
                (Probe(radius, crouchedHeight, crouchedOffset) == 0 ||
                 Probe(radius, crouchedHeight, crouchedOffset + Motor->maxStepHeight) == 0)) {
                // m_IsCrouching selects the shape, while m_IsAutoCrouched holds off the attempt to
                // stand up further down.
                m_IsCrouching = true;
                m_IsAutoCrouched = true;
                m_AutoCrouchLockTimer = 0;
            }
        }

        // Also undoes the probes, which leave the motor with whichever capsule was tried last.
        if (m_IsCrouching)
            SetCrouchedShape();
        else
            SetStandingShape();

        // Deeper under an overhang the slim probe is blocked too, so m_IsAutoCrouched drops while
        // m_IsCrouching stays set. Standing is then tried here each step: the full capsule is put
        // on, and the crouched shape returns if anything overlaps it.
        if (m_IsCrouching && !_shouldBeCrouchingByKey && !m_IsAutoCrouched) {
            Motor->SetCapsuleDimensions(Motor->initialCapsuleRadius(), Motor->initialCapsuleHeight(),
                                        Motor->initialCapsuleYOffset());
            m_CameraFollowPositionY = _initCameraHeight;
            if (Overlaps() == 0) {
                if (MeshRoot) MeshRoot->SetLocalScale(_initMeshRootScale);
                m_IsCrouching = false;
            } else {
                SetCrouchedShape();
            }
        }
    }

    MoveFollowPoint(dt);
    UpdateSendPosition();

    if (Motor->groundingStatus().isStableOnGround && Controll::localid >= 0) {
        if (GameClass::PlayerData* pd = PLH::Get(Controll::localid)) {
            const Vector3 at = Motor->transientPosition();
            PlayerAudio::UpdateAudio(pd, at.x, at.y, at.z);
        }
    }
}

void ExampleCharacterController::MoveFollowPoint(float dt) {
    if (!CameraFollowPoint) return;
    const float y = CameraFollowPoint->localPosition().y;
    const float step = CrouchingSpeed * dt;
    const float target = m_CameraFollowPositionY;
    // Moves at constant speed and lands exactly on the target. From 1.431 to 0.65 of that is about
    // 0.50 units; at 6 per second and steps of 0.02 this takes four moves of 0.12 and a short
    // fifth.
    const float next = std::fabs(target - y) <= step ? target : y + (target > y ? step : -step);
    CameraFollowPoint->SetLocalPosition(Vector3(0, next, 0));
}

void ExampleCharacterController::UpdateSendPosition() {
    const Vector3 at = Motor->transientPosition();
    p = Vector3(Round2(at.x), Round2(at.y), Round2(at.z));
    // History is recorded on every call, before the time gate, so it holds finer points than the
    // messages do. Dropping the oldest first keeps it at 25 entries.
    if (storepos.size() > kStoreCapacity - 1) storepos.pop_front();
    storepos.push_back(p);

    const float now = Time::realtimeSinceStartup();
    if (now < lastsend) return;
    // cl_fps is used as an interval in seconds. The gate moves on even when nothing is sent below.
    lastsend = now + Controll::cl_fps;

    r = Motor->transientRotation().eulerAngles();
    const bool inAir = !Motor->groundingStatus().isStableOnGround;
    const bool crouched = IsCrouching();
    const Vector3 last = FromArray(sendpos);
    const bool moved = p != last;
    // A message needs a change of rounded position, yaw, air or crouch state; pitch or stick
    // movement alone does not cause one.
    if (!moved && r.y == sendrot[1] && inAir == sendinAir && crouched == sendinDuck) {
        if (++skippedsend >= 20) skippedsend = 0;
        return;
    }
    if (moved && Controll::localid >= 0) {
        if (GameClass::PlayerData* pd = PLH::Get(Controll::localid)) {
            const float d = HorizontalDistance(p, last);
            pd->dist += d;
            if (d > kMaxSendStep) {
                // Searches from newest to oldest for the first point within reach of the last sent
                // one. With 0 sent last and a history of 0.2, 0.4, 0.6, the move of 0.6 is too
                // long, so 0.4 is reported and the motor is set back there to match. If no point
                // is near enough, p goes out unchanged.
                for (auto it = storepos.rbegin(); it != storepos.rend(); ++it) {
                    if (HorizontalDistance(*it, last) <= kMaxSendStep) {
                        p = *it;
                        Motor->SetPosition(p, true);
                        break;
                    }
                }
            }
        }
    }
    sendpos = {p.x, p.y, p.z};
    // Pitch comes from the camera, as the body's rotation follows just the heading.
    sendrot[0] = lookInputVector.x;
    sendrot[1] = std::fmod(r.y, 360.0f);
    bitmask = MovementBits(moveInputVector, inAir, crouched);
    sendinAir = inAir;
    sendinDuck = crouched;
    if (Client::cs) Client::cs->send_pos(p, sendrot[0], sendrot[1], bitmask);
}

bool ExampleCharacterController::IsColliderValidForCollisions(Collider* c) {
    for (const auto& ignored : IgnoredColliders)
        if (ignored.get() == c) return false;
    return true;
}

void ExampleCharacterController::ResetPos(float x, float y, float z) {
    // The small lift makes the first comparison after a spawn see a change, so a player standing
    // still still reports the new place: at y = 2 the stored 2.01 differs from 2.00.
    sendpos = {x, y + 0.01f, z};
    // Old points must go, or the search in UpdateSendPosition could work with places from before
    // the spawn.
    storepos.clear();
}

void ExampleCharacterController::ResetPlayerStateAdditional() {
    // SetStandingShape needs the recorded eye height; without Start it would lower the eye target
    // to 0.
    if (!m_started) Start();
    SetStandingShape();
    _jumpRequested = _jumpConsumed = _jumpedThisFrame = false;
    _shouldBeCrouchingByKey = m_IsCrouching = m_IsAutoCrouched = false;
}

// The camera.

void ExampleCharacterCamera::Awake() {
    Transform_ = transform();
    if (!Camera) Camera = gameObject()->GetComponent<engine::Camera>();
    _currentDistance = TargetDistance = DefaultDistance;
    _targetVerticalAngle = 0;
    PlanarDirection = Vector3::forward();
}

void ExampleCharacterCamera::SetFollowTransform(Transform* t) {
    FollowTransform = t;
    if (!t) return;
    // The heading starts from the target's own, so the view does not jump when the camera is
    // attached.
    PlanarDirection = t->forward();
    _currentFollowPosition = t->position();
}

void ExampleCharacterCamera::SetRotation(float yaw) {
    _targetVerticalAngle = 0;
    PlanarDirection = Quaternion::AngleAxis(yaw, Vector3::up()) * Vector3::forward();
    // The transform is turned right away because HandleCharacterInput reads its rotation, possibly
    // before the next camera update.
    transform()->SetRotation(Quaternion::LookRotation(PlanarDirection, Vector3::up()));
}

void ExampleCharacterCamera::UpdateWithInput(float dt, float zoom, Vector3 input) {
    if (!FollowTransform) return;
    if (InvertX) input.x = -input.x;
    if (InvertY) input.y = -input.y;
    const Vector3 up = FollowTransform->up();
    PlanarDirection = Quaternion::AngleAxis(input.x * RotationSpeed, up) * PlanarDirection;
    // The double cross product removes any part along up, so small errors cannot slowly tilt the
    // heading.
    PlanarDirection = Vector3::Cross(up, Vector3::Cross(PlanarDirection, up));
    _targetVerticalAngle =
        std::clamp(_targetVerticalAngle - input.y * RotationSpeed, MinVerticalAngle, MaxVerticalAngle);
    // Zooming against an obstacle starts from the distance actually shown; otherwise the first
    // input would be lost in the hidden remainder.
    if (_distanceIsObstructed && zoom != 0) TargetDistance = _currentDistance;
    TargetDistance = std::clamp(TargetDistance + zoom * DistanceMovementSpeed, MinDistance, MaxDistance);
    _currentFollowPosition = FollowTransform->position();

    const Quaternion target =
        Quaternion::LookRotation(PlanarDirection, up) * Quaternion::Euler(_targetVerticalAngle, 0, 0);
    Transform* tr = transform();
    tr->SetRotation(target);
    // Swing goes onto the transform alone. The heading and vertical angle are kept without it, so
    // it does not build up from frame to frame.
    tr->SetEulerAngles(tr->eulerAngles() + ControllHooks::cameraSwing());

    std::array<engine::RaycastHit, MaxObstructions> hits;
    _obstructionCount = 0;
    const engine::RaycastHit* nearest = nullptr;
    // At distance 0, as Attach sets for first person, no cast is made and the obstruction count
    // stays 0.
    if (TargetDistance > 0) {
        _obstructionCount =
            Physics::SphereCastNonAlloc(_currentFollowPosition, ObstructionCheckRadius, -tr->forward(), hits,
                                        TargetDistance, ObstructionLayers, QueryTriggerInteraction::Ignore);
        for (int i = 0; i < _obstructionCount; ++i) {
            const auto& h = hits[static_cast<size_t>(i)];
            // A sphere that already touches a collider at its start reports distance 0, which says
            // nothing about where the obstacle lies along the ray.
            if (h.distance <= 0) continue;
            const bool ignored =
                std::any_of(IgnoredColliders.begin(), IgnoredColliders.end(),
                            [&](const Ref<Collider>& c) { return c.get() == h.collider.get(); });
            if (!ignored && (!nearest || h.distance < nearest->distance)) nearest = &h;
        }
    }
    if (nearest) {
        _distanceIsObstructed = true;
        // With sharpness 10000 the camera moves in practically at once; the way back out uses 10,
        // about 15 percent of the gap in a 0.016 frame.
        _currentDistance +=
            (nearest->distance - _currentDistance) * (1.0f - std::exp(-ObstructionSharpness * dt));
    } else {
        _distanceIsObstructed = false;
        _currentDistance +=
            (TargetDistance - _currentDistance) * (1.0f - std::exp(-DistanceMovementSharpness * dt));
    }
    // The offset uses the rotation without swing, so swing turns the view but does not orbit the
    // camera around the follow point.
    tr->SetPosition(_currentFollowPosition - (target * Vector3::forward()) * _currentDistance +
                    tr->right() * FollowPointFraming.x + tr->up() * FollowPointFraming.y +
                    Vector3(0, 0.19f, 0));
}

// The feeder.

ExamplePlayer* ExamplePlayer::Attach(GameObject* character, GameObject* camera, GameObject* player) {
    // Parts already present are reused, so attaching again to the same objects adds no second
    // component.
    if (!character || !camera || !player) return nullptr;
    auto* motor = character->GetComponent<CharacterMotor>();
    if (!motor) {
        character->layer = 13;  // the local player's layer, before the motor reads its collisions
        motor = character->AddComponent<CharacterMotor>();
    }
    if (!character->transform()->Find("CameraFollowPoint")) {
        // The stand-in character has no follow point: the template's eye point.
        GameObject* follow = GameObject::Create("CameraFollowPoint");
        follow->transform()->SetParent(character->transform(), false);
        follow->transform()->SetLocalPosition(Vector3(0, 1.431f, 0));
    }
    // A kinematic body, so the trigger volumes see the capsule.
    if (!character->GetComponent<engine::Rigidbody>()) {
        auto* body = character->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
    }
    auto* ctrl = character->GetComponent<ExampleCharacterController>();
    if (!ctrl) ctrl = character->AddComponent<ExampleCharacterController>();
    ctrl->Motor = motor;
    motor->characterController = ctrl;
    auto* cam = camera->GetComponent<ExampleCharacterCamera>();
    if (!cam) {
        cam = camera->AddComponent<ExampleCharacterCamera>();
        // First person: the camera sits on the follow point.
        cam->DefaultDistance = cam->MinDistance = cam->MaxDistance = 0;
        // Awake copies DefaultDistance into these two, so they are zeroed as well in case it ran
        // before the default was changed.
        cam->_currentDistance = cam->TargetDistance = 0;
    }
    auto* pl = player->GetComponent<ExamplePlayer>();
    if (!pl) pl = player->AddComponent<ExamplePlayer>();
    pl->Character = ctrl;
    pl->CharacterCamera = cam;
    return pl;
}

ExamplePlayer* ExamplePlayer::Local() {
    return Controll::csPlayer.get();
}

void ExamplePlayer::SpawnAt(float x, float y, float z, float yaw) {
    ExamplePlayer* pl = Local();
    if (!pl || !pl->Character || !pl->Character->Motor) return;
    CharacterMotor* motor = pl->Character->Motor.get();
    // Without this, falling speed from before the spawn would carry on at the new place.
    motor->baseVelocity = Vector3::zero();
    motor->SetPositionAndRotation(Vector3(x, y, z), Quaternion::Euler(0, yaw, 0), true);
    if (pl->CharacterCamera) pl->CharacterCamera->SetRotation(yaw);
    pl->Character->ResetPos(x, y, z);
    // Permission from a volume at the old place must not follow the player; entering a volume
    // grants it again.
    pl->Character->SetAutoCrouchAllowed(false);
    pl->Character->ResetPlayerStateAdditional();
}

void ExamplePlayer::Update() {
    if (!Character || !CharacterCamera) return;
    // Linked once, on the first update with both parts set. Inactive child colliders are included,
    // so one switched on later does not block the camera either.
    if (!m_linked) {
        m_linked = true;
        CharacterCamera->SetFollowTransform(Character->CameraFollowPoint.get());
        CharacterCamera->IgnoredColliders.clear();
        for (Collider* c : Character->gameObject()->GetComponentsInChildren<Collider>(true))
            CharacterCamera->IgnoredColliders.emplace_back(c);
    }
    // The camera has to turn first: the character takes its heading from the camera's rotation in
    // the same frame.
    HandleCameraInput();
    HandleCharacterInput();
}

void ExamplePlayer::HandleCameraInput() {
    if (ControllHooks::deathCamShown()) return;
    const Vector3 kick = ControllHooks::takeKick();
    // kick.y turns sideways. kick.x is subtracted here and UpdateWithInput subtracts the result,
    // so a positive kick.x raises the vertical angle.
    const Vector3 input(ControllTouch::tx + kick.y, ControllTouch::ty - kick.x, 0);
    CharacterCamera->UpdateWithInput(Time::deltaTime(), 0, input);
}

void ExamplePlayer::HandleCharacterInput() {
    PlayerCharacterInputs in;
    // In the touch controls, movex is the forward axis and movez the sideways one.
    in.MoveAxisForward = ControllTouch::movex;
    in.MoveAxisRight = ControllTouch::movez;
    // The freeze zeroes the move axes and nothing else, so looking around still works; the first
    // frame at or past freezetime ends it and already moves.
    if (Controll::inFreeze) {
        if (Time::time() >= Controll::freezetime) {
            Controll::inFreeze = false;
        } else {
            in.MoveAxisForward = in.MoveAxisRight = 0;
        }
    }
    in.CameraRotation = CharacterCamera->transform()->rotation();
    // Holding the key yields one request: it is marked as used below and ignored until that mark
    // is cleared.
    in.JumpDown = ControllTouch::inJumpKey && !ControllTouch::inJumpKeyUsed;
    if (ControllTouch::inJumpKey) ControllTouch::inJumpKeyUsed = true;
    Character->SetInputs(in);
}

// The volumes.

void AutoCrouchTrigger::OnTriggerEnter(Collider* other) {
    // Other bodies are ignored by layer; 13 is also the layer Attach gives a character that has no
    // motor yet.
    if (!other || other->gameObject()->layer != m_LayerLocalPlayer) return;
    if (ExamplePlayer* pl = ExamplePlayer::Local(); pl && pl->Character)
        pl->Character->SetAutoCrouchAllowed(true);
}

void AutoCrouchTrigger::OnTriggerExit(Collider* other) {
    // Leaving withdraws the permission to crouch automatically; it does not itself stand the
    // character up.
    if (!other || other->gameObject()->layer != m_LayerLocalPlayer) return;
    if (ExamplePlayer* pl = ExamplePlayer::Local(); pl && pl->Character)
        pl->Character->SetAutoCrouchAllowed(false);
}
