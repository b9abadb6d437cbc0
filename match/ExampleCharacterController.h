// The local player on classic maps: a capsule on the character motor. ExamplePlayer feeds the
// touch controls into the first-person camera (ExampleCharacterCamera) and the character
// (ExampleCharacterController); the motor calls the character back on every fixed step for its
// rotation and velocity. The character walks and jumps, crouches only by itself under low
// overhangs inside AutoCrouchTrigger volumes, waits out the round-start freeze, and sends its
// position to the game server at most once per `Controll.cl_fps` of real time, pulled back along
// its recent positions when one message would report too long a move.
#pragma once

#include <array>
#include <deque>
#include <limits>
#include <vector>

#include "core/EngineNames.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/render/Camera.h"

struct PlayerCharacterInputs {
    float MoveAxisForward = 0;
    float MoveAxisRight = 0;
    Quaternion CameraRotation = Quaternion::identity();
    bool JumpDown = false;
    bool CrouchDown = false;
    bool CrouchUp = false;
};

struct AICharacterInputs {
    Vector3 MoveVector;
    Vector3 LookVector;
};

enum class CharacterState { Default };
enum class OrientationMethod { TowardsCamera = 0, TowardsMovement = 1 };

class ExampleCharacterController : public engine::CharacterController {
public:
    float MaxStableMoveSpeed = 5;
    float StableMovementSharpness = 15;
    float OrientationSharpness = 10000;
    OrientationMethod orientationMethod = OrientationMethod::TowardsCamera;
    float MaxAirMoveSpeed = 5;
    float AirAccelerationSpeed = 45;
    float Drag = 0.1f;
    bool AllowJumpingWhenSliding = false;
    float JumpUpSpeed = 7;
    float JumpScalableForwardSpeed = 0;
    float JumpPreGroundingGraceTime = 0;
    float JumpPostGroundingGraceTime = 0;
    float CrouchedCapsuleHeightFactor = 0.65f;
    float CrouchedCameraHeightFactor = 0.65f;
    float CrouchingSpeed = 6;
    bool UseAutoCrouch = true;
    float m_CrouchMoveSpeedFactor = 1;
    std::vector<Ref<engine::Collider>> IgnoredColliders;
    bool OrientTowardsGravity = false;
    Vector3 Gravity{0, -30, 0};
    Ref<Transform> MeshRoot, CameraFollowPoint;
    Ref<engine::CharacterMotor> Motor;

    CharacterState CurrentCharacterState = CharacterState::Default;
    Vector3 _moveInputVector, _lookInputVector;
    Vector3 moveInputVector, lookInputVector;
    bool _jumpRequested = false, _jumpConsumed = false, _jumpedThisFrame = false;
    float _timeSinceJumpRequested = std::numeric_limits<float>::infinity();
    float _timeSinceLastAbleToJump = 0;
    Vector3 _internalVelocityAdd;
    bool _shouldBeCrouchingByKey = false;
    bool m_AutoCrouchingIsAllowed = false;
    bool m_IsCrouching = false, m_IsAutoCrouched = false;
    float m_AutoCrouchLockTimer = 0;
    float m_CameraFollowPositionY = 0, _initCameraHeight = 0;
    Vector3 _initMeshRootScale{1, 1, 1};
    std::array<Ref<engine::Collider>, 8> _probedColliders;

    // Position sending.
    float lastsend = 0;
    std::array<float, 3> sendpos{}, sendrot{};
    int bitmask = 0;
    bool sendinAir = false, sendinDuck = false;
    int skippedsend = 0;
    static constexpr size_t kStoreCapacity = 25;
    std::deque<Vector3> storepos;
    Vector3 p, r;

    // The weapon class's walking speed (ground and air alike).
    static float SpeedForWeaponClass(int weaponClass);
    // What a weapon selection sets: both speeds by class and the crouched factor.
    void ApplyWeapon(int weaponClass);

    void SetInputs(const PlayerCharacterInputs& inputs);
    void SetInputs(const AICharacterInputs& inputs);
    void ResetPos(float x, float y, float z);
    void ResetPlayerStateAdditional();
    void SetAutoCrouchAllowed(bool allowed) { m_AutoCrouchingIsAllowed = allowed; }
    void SetCrouchMoveSpeedFactor(float f) { m_CrouchMoveSpeedFactor = f; }
    void SetCameraFollowPosition(float y) { m_CameraFollowPositionY = y; }
    void AddVelocity(const Vector3& v);
    void TransitionToState(CharacterState state) { CurrentCharacterState = state; }
    bool IsCrouching() const { return m_IsCrouching || m_IsAutoCrouched; }
    // Bits of message 1 for a raw input (x right, z forward) and the air and crouch states.
    static int MovementBits(const Vector3& input, bool inAir, bool crouched);
    // Nearest hundredth, halves to even.
    static float Round2(float v);

    void Awake() override;
    void Start() override;

    void UpdateRotation(Quaternion& currentRotation, float deltaTime) override;
    void UpdateVelocity(Vector3& currentVelocity, float deltaTime) override;
    void AfterCharacterUpdate(float deltaTime) override;
    bool IsColliderValidForCollisions(engine::Collider* collider) override;

    void UpdateSendPosition();

private:
    bool GroundCountsForJump() const;
    int Probe(float radius, float height, float yOffset);
    int Overlaps();
    void SetCrouchedShape();
    void SetStandingShape();
    void MoveFollowPoint(float deltaTime);
    bool m_started = false;
};

class ExampleCharacterCamera : public Component {
public:
    Ref<engine::Camera> Camera;
    Vector2 FollowPointFraming{0, 0};
    float FollowingSharpness = 10000;
    float DefaultDistance = 6, MinDistance = 0, MaxDistance = 10;
    float DistanceMovementSpeed = 5, DistanceMovementSharpness = 10;
    bool InvertX = false, InvertY = false;
    float DefaultVerticalAngle = 20, MinVerticalAngle = -90, MaxVerticalAngle = 90;
    float RotationSpeed = 1, RotationSharpness = 10000;
    float ObstructionCheckRadius = 0.2f;
    int ObstructionLayers = ~0;
    float ObstructionSharpness = 10000;
    std::vector<Ref<engine::Collider>> IgnoredColliders;

    Ref<Transform> Transform_;
    Vector3 PlanarDirection{0, 0, 1};
    Ref<Transform> FollowTransform;
    float TargetDistance = 0;
    bool _distanceIsObstructed = false;
    float _currentDistance = 0, _targetVerticalAngle = 0;
    int _obstructionCount = 0;
    static constexpr int MaxObstructions = 32;
    Vector3 _currentFollowPosition;

    void Awake() override;
    void SetFollowTransform(Transform* t);
    void SetRotation(float yaw);
    void UpdateWithInput(float deltaTime, float zoomInput, Vector3 rotationInput);
};

class ExamplePlayer : public Component {
public:
    Ref<ExampleCharacterController> Character;
    Ref<ExampleCharacterCamera> CharacterCamera;

    // Puts the classic kit on the hub's objects: the motor (when the template has none), the
    // controller with its follow point and mesh root, the camera component and this feeder.
    static ExamplePlayer* Attach(GameObject* character, GameObject* camera, GameObject* player);
    // The hub's spawn: motor placed, camera turned, send state, history and crouch reset.
    static void SpawnAt(float x, float y, float z, float yaw);
    // The hub's player, or null.
    static ExamplePlayer* Local();

    void Update() override;
    void HandleCameraInput();
    void HandleCharacterInput();

private:
    bool m_linked = false;
};

class AutoCrouchTrigger : public Component {
public:
    int m_LayerLocalPlayer = 13;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
