// The local player of the voxel world: not a physics body but a box moved through the block grid on
// a fixed step of 0.05 s. Each step reads the movement input, works out the horizontal velocity
// (ground friction and acceleration), slides the box along the blocks, climbs single blocks, ducks
// under low ceilings, jumps and falls, and tells the game server the position when it changed.
// Between steps the drawn position is interpolated and the camera follows every frame. All state
// is static: hit scan, grenades, bodies and the block tool read it directly.
#pragma once

#include "core/EngineNames.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"

// Horizontal velocity of the voxel player: friction and acceleration on the ground, none of
// either in the air.
class Movement {
public:
    static float ground_accelerate, max_velocity_ground, air_accelerate, max_velocity_air, friction;
    // The controller's step length, set before each use.
    static float dt;
    static Vector3 Accelerate(const Vector3& accelDir, const Vector3& prevVelocity, float accelerate,
                              float max_velocity);
    static Vector3 MoveGround(const Vector3& accelDir, Vector3 prevVelocity);
    static Vector3 MoveAir(const Vector3& accelDir, const Vector3& prevVelocity);
};

class VoxelControll {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();

    // World scale of the voxel kind's bodies and thrown objects.
    static constexpr float scl = 1.4f;
    // Step length in seconds and the base speed factor of a step.
    static constexpr float cl_fps = 0.05f;
    static constexpr float default_speed = 0.35f;
    static float speed;
    // Half width of the box; eye and box height (crouched 1.65 and 1.9).
    static float radius, camheight, boxheight;

    static Ref<GameObject> goControll;
    static Ref<Transform> trControll, trCamera;
    static Ref<GameObject> goCamera;
    static Ref<engine::Camera> csCam;
    // On the controller: map pickups know the local player by it.
    static Ref<engine::CapsuleCollider> collider;

    // Simulated bottom centre, its value before the step, the drawn (interpolated) position every
    // other part sees, and the three move candidates of a step.
    static Vector3 Pos, prevPos, currPos, nextPos, nextPos0, nextPos1;
    // Horizontal velocity per unit of speed (a step moves vel * speed); vertical velocity (y only).
    static Vector3 vel, velocity;
    // Input of the step: forward (+) / back and right (+) / left, -1..1; from the keyboard.
    static float movex, movez;
    static bool usekey;
    // Keyboard: crouch (left Control) and sprint (left Shift) held; Space held and this press used.
    static bool inDuckKey, inSpeedKey, inJumpKey, inJumpKeyPressed;
    static bool inDuck, inSpeed, inAir, inWater, inStuck;
    // View angles (pitch, yaw, 0) in degrees.
    static Vector3 camRot;
    static float currCamheight;
    static Vector3 vCurrCamHeight;
    // Step clock in real time: start of this step, start of the next, lateness carried and the step
    // length used by the velocity.
    static float fcurrFrame, fnextFrame, fdifFrame, fdeltatime;
    // What was last sent: position, pitch and yaw, movement bits, air and crouch.
    static float sendpos[3], sendrot[3];
    static int bitmask;
    static bool sendinAir, sendinDuck;
    static int skippedsend;

    // Makes the controller and its camera and hands the camera to the hub.
    static void Create();
    // Teleport; velocities and flags are kept.
    static void SetPos(float x, float y, float z);
    static void SetPos(const Vector3& p) { SetPos(p.x, p.y, p.z); }
    static void SetRot(float yaw);
    // The whole per-frame work: keys, at most one step, eye height, interpolation and camera.
    static void _Update();
    // The weapon's frame step for the voxel kind: the controller, then the freeze end. Nothing while a
    // developer editor owns the view.
    static void Frame();
    // Crouch forced by a low ceiling; ends like a crouch by key.
    static void SetForceDuck(bool on);

private:
    static void UpdateKey();
    static void UpdateMove2();
    static void UpdateMoveKey();
    static void UpdateMoveSpeed();
    static void UpdateMoveJump();
    static void UpdatePhysics();
    static void UpdateStuck();
    static void UpdateSendPos();
    static void ClampPosClip();
    static void LerpCamera();
    static void LerpMove();
    static void UpdateCamera();
    static void Duck(bool on);
    // The touch jump key this step (the touch side keeps its own flags).
    static bool touchJump, touchJumpUsed;
};
