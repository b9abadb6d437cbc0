/*
 * Moves the local player through the voxel world in steps of cl_fps seconds and smooths the motion
 * on the frames between them. _Update reads the keys each frame; when a step is due it runs
 * horizontal movement, vertical physics, the stuck test and the send, in that order, and movement
 * and physics change Pos. LerpMove then blends prevPos and Pos into currPos, which places the
 * controller and the camera. The state is static, so Create has to run before a step can move
 * anything. Collisions are asked of VUtil, whose contact flags describe its latest box test only.
 */
#include "match/VoxelControll.h"

#include <algorithm>
#include <cmath>

#include "core/Layers.h"
#include "core/PlayerData.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/resources/UnloadUnusedAssets.h"
#include "match/Controll.h"
#include "match/ControllHooks.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/PlayerAudio.h"
#include "match/VUtil.h"
#include "net/Client.h"
#include "world/VoxelMap.h"

using engine::Input;
using engine::KeyCode;

float Movement::ground_accelerate = 8.0f;
float Movement::max_velocity_ground = 8.0f;
float Movement::air_accelerate = 1.0f;
float Movement::max_velocity_air = 1.0f;
float Movement::friction = 8.0f;
float Movement::dt = 0.0f;

// Adds speed along accelDir until the part of the velocity in that direction reaches max_velocity.
// With a cap of 8, a projection of 7.9 and a possible gain of 0.16, only 0.1 is added. A zero
// direction leaves the velocity unchanged.
Vector3 Movement::Accelerate(const Vector3& accelDir, const Vector3& prevVelocity, float accelerate,
                             float max_velocity) {
    const float projected = Vector3::Dot(prevVelocity, accelDir);
    float add = accelerate * dt;
    // Above the cap this turns negative and brakes along accelDir down to it.
    if (projected + add > max_velocity) add = max_velocity - projected;
    return prevVelocity + accelDir * add;
}

Vector3 Movement::MoveGround(const Vector3& accelDir, Vector3 prevVelocity) {
    const float s = prevVelocity.magnitude();
    // Friction shortens the vector without turning it: speed 4, friction 8 and dt 0.02 lose 0.64
    // and leave 3.36. The max stops it from reversing, and the test on s avoids a division by
    // zero.
    if (s != 0.0f) prevVelocity = prevVelocity * (std::max(s - s * friction * dt, 0.0f) / s);
    return Accelerate(accelDir, prevVelocity, ground_accelerate, max_velocity_ground);
}

Vector3 Movement::MoveAir(const Vector3& accelDir, const Vector3& prevVelocity) {
    return Accelerate(accelDir, prevVelocity, air_accelerate, max_velocity_air);
}

namespace {

// Eye and box heights above the feet. The standing box is higher than 2, so VUtil also samples it
// 2 above the bottom; the crouched one is not.
constexpr float kStandCam = 2.4f, kStandBox = 2.75f;
constexpr float kDuckCam = 1.65f, kDuckBox = 1.9f;
constexpr float kJumpVelocity = 2.35f;
// The box's half width is 0.4, so a centre kept at 0.5 or more from the map's edge leaves its
// corners inside the map.
constexpr float kMapMin = 0.5f, kMapMax = 1023.5f, kMapTop = 1024.0f;

// Two decimals, halves to even (the rounding of the default floating-point mode).
float Round2(float v) {
    // For example 0.125 becomes 12.5, rounds to the even 12 and gives 0.12, while 0.375 gives
    // 0.38.
    return static_cast<float>(std::nearbyint(static_cast<double>(v * 100.0f)) / 100.0);
}

}  // namespace

float VoxelControll::speed = 0.0f;
float VoxelControll::radius = 0.4f;
float VoxelControll::camheight = kStandCam;
float VoxelControll::boxheight = kStandBox;
Ref<GameObject> VoxelControll::goControll;
Ref<Transform> VoxelControll::trControll;
Ref<Transform> VoxelControll::trCamera;
Ref<GameObject> VoxelControll::goCamera;
Ref<engine::Camera> VoxelControll::csCam;
Ref<engine::CapsuleCollider> VoxelControll::collider;
Vector3 VoxelControll::Pos;
Vector3 VoxelControll::prevPos;
Vector3 VoxelControll::currPos;
Vector3 VoxelControll::nextPos;
Vector3 VoxelControll::nextPos0;
Vector3 VoxelControll::nextPos1;
Vector3 VoxelControll::vel;
Vector3 VoxelControll::velocity;
float VoxelControll::movex = 0.0f;
float VoxelControll::movez = 0.0f;
bool VoxelControll::usekey = false;
bool VoxelControll::inDuckKey = false;
bool VoxelControll::inSpeedKey = false;
bool VoxelControll::inJumpKey = false;
bool VoxelControll::inJumpKeyPressed = true;
bool VoxelControll::inDuck = false;
// True means that the current press is already used up, so no jump is pending until Space goes
// down.
bool VoxelControll::inSpeed = false;
bool VoxelControll::inAir = false;
bool VoxelControll::inWater = false;
bool VoxelControll::inStuck = false;
Vector3 VoxelControll::camRot;
float VoxelControll::currCamheight = 0.0f;
Vector3 VoxelControll::vCurrCamHeight;
float VoxelControll::fcurrFrame = 0.0f;
float VoxelControll::fnextFrame = 0.0f;
float VoxelControll::fdifFrame = 0.0f;
float VoxelControll::fdeltatime = 0.0f;
float VoxelControll::sendpos[3] = {0, 0, 0};
float VoxelControll::sendrot[3] = {0, 0, 0};
int VoxelControll::bitmask = 0;
bool VoxelControll::sendinAir = false;
bool VoxelControll::sendinDuck = false;
int VoxelControll::skippedsend = 0;
bool VoxelControll::touchJump = false;
bool VoxelControll::touchJumpUsed = false;

void VoxelControll::ResetStatic() {
    speed = 0.0f;
    radius = 0.4f;
    camheight = kStandCam;
    boxheight = kStandBox;
    goControll = {};
    trControll = {};
    trCamera = {};
    goCamera = {};
    csCam = {};
    collider = {};
    Pos = prevPos = currPos = nextPos = nextPos0 = nextPos1 = Vector3();
    vel = velocity = Vector3();
    movex = movez = 0.0f;
    usekey = false;
    inDuckKey = inSpeedKey = inJumpKey = false;
    inJumpKeyPressed = true;
    inDuck = inSpeed = inAir = inWater = inStuck = false;
    camRot = Vector3();
    currCamheight = 0.0f;
    vCurrCamHeight = Vector3();
    fcurrFrame = fnextFrame = fdifFrame = fdeltatime = 0.0f;
    std::fill(std::begin(sendpos), std::end(sendpos), 0.0f);
    std::fill(std::begin(sendrot), std::end(sendrot), 0.0f);
    bitmask = 0;
    sendinAir = sendinDuck = false;
    skippedsend = 0;
    touchJump = touchJumpUsed = false;
    Movement::dt = 0.0f;
    VUtil::ResetStatic();
}

void VoxelControll::Create() {
    GameObject* go = GameObject::Create("VoxelControll");
    go->layer = Layers::LocalPlayer;
    goControll = go;
    trControll = go->transform();
    // The camera is placed afresh each frame at the eye point, not carried by the controller.
    GameObject* cam = GameObject::Create("VoxelCamera");
    cam->transform()->SetLocalPosition(Vector3(0.0f, camheight, 0.0f));
    goCamera = cam;
    trCamera = cam->transform();
    auto* cs = cam->AddComponent<engine::Camera>();
    cs->nearClipPlane = 0.05f;
    cs->farClipPlane = 256.0f;
    cs->cullingMask = -257;  // every layer but 8
    csCam = cs;
    Controll::trCamera = trCamera;
    Controll::csCam = csCam;
    Controll::asW = cam->AddComponent<engine::AudioSource>();
    Controll::asF = cam->AddComponent<engine::AudioSource>();
    cs->fieldOfView = Controll::basefov;
    cam->AddComponent<engine::AudioListener>();
    cam->transform()->SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
    auto* cc = go->AddComponent<engine::CapsuleCollider>();
    // Half of height 2.9 is the centre's 1.45, so the capsule's lower end sits at the controller's
    // origin, the player's feet.
    cc->height = 2.9f;
    cc->center = Vector3(0.0f, 1.45f, 0.0f);
    cc->radius = 0.45f;
    collider = cc;
}

void VoxelControll::SetPos(float x, float y, float z) {
    // All three positions change together; otherwise LerpMove would glide the player from the old
    // place to the new one.
    currPos = Pos = prevPos = Vector3(x, y, z);
    if (trControll) trControll->SetLocalPosition(currPos);
}

void VoxelControll::SetRot(float yaw) {
    // The pitch is reset as well, so the view starts level.
    camRot = Vector3(0.0f, yaw, 0.0f);
    if (trCamera) trCamera->SetLocalEulerAngles(camRot);
    if (trControll) trControll->SetLocalEulerAngles(camRot);
}

void VoxelControll::Frame() {
    if (Controll::developer) return;
    _Update();
    Controll::UpdateFreeze();
}

void VoxelControll::_Update() {
    if (Controll::developer) return;
    UpdateKey();
    const float now = Time::realtimeSinceStartup();
    if (now > fnextFrame) {
        // One step at most per frame; a step late by a whole step or more forgets the lateness.
        fdifFrame = now - fcurrFrame - cl_fps;
        if (fdifFrame >= cl_fps) fdifFrame = 0.0f;
        // The order matters: movement reads the jump key before it is cleared, and physics acts in
        // the same step on the velocity a jump has set.
        UpdateMove2();
        if (!Input::GetKey(KeyCode::Space)) inJumpKey = false;
        UpdatePhysics();
        UpdateStuck();
        UpdateSendPos();
    }
    LerpCamera();
    LerpMove();
    if (trControll) trControll->SetLocalPosition(currPos);
    UpdateCamera();
}

void VoxelControll::UpdateKey() {
    if (Input::GetKeyDown(KeyCode::LeftControl)) inDuckKey = true;
    if (Input::GetKeyUp(KeyCode::LeftControl)) inDuckKey = false;
    if (Input::GetKeyDown(KeyCode::LeftShift)) inSpeedKey = true;
    if (Input::GetKeyUp(KeyCode::LeftShift)) inSpeedKey = false;
    // Space is let go only after a movement step (_Update), so that a press of any shortness reaches one.
    if (Input::GetKeyDown(KeyCode::Space)) {
        inJumpKey = true;
        inJumpKeyPressed = false;
    }
    // A developer's key: give back what the match no longer uses.
    if (Input::GetKeyUp(KeyCode::F12)) engine::UnloadUnusedAssets();
}

void VoxelControll::UpdateMoveKey() {
    usekey = false;
    // The touch stick gives the base values and a held key replaces its axis. Here movex is
    // forward and movez sideways; W wins over S and D over A when both are held.
    movex = ControllTouch::movex;
    movez = ControllTouch::movez;
    if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) {
        movex = 1.0f;
        usekey = true;
    } else if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) {
        movex = -1.0f;
        usekey = true;
    }
    if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) {
        movez = 1.0f;
        usekey = true;
    } else if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) {
        movez = -1.0f;
        usekey = true;
    }
    // The touch jump key is read beside the keyboard's Space, not over it: either may jump.
    touchJump = ControllTouch::inJumpKey;
    touchJumpUsed = ControllTouch::inJumpKeyUsed;
}

void VoxelControll::Duck(bool on) {
    // The collision height changes at once, while camheight is only a goal that LerpCamera
    // approaches.
    inDuck = on;
    camheight = on ? kDuckCam : kStandCam;
    boxheight = on ? kDuckBox : kStandBox;
}

void VoxelControll::SetForceDuck(bool on) {
    // False does nothing: standing up is left to UpdateMoveSpeed, which checks the headroom first.
    if (on) Duck(true);
}

void VoxelControll::UpdateMoveSpeed() {
    if (inDuckKey && !inDuck) {
        Duck(true);
    } else if (!inDuckKey && inDuck && VUtil::isValidBBox(currPos, radius, kStandBox)) {
        Duck(false);
    }
    // Here speed is still the value of the previous step, which UpdateMove2 sets to 0 for a player
    // at rest, so a run starts only out of a walk.
    if (inSpeedKey && !inSpeed && !inDuck && !inWater && speed > 0.1f && movex > 0.0f) inSpeed = true;
    if (inSpeed && (!inSpeedKey || movex <= 0.0f)) inSpeed = false;
    if (inDuck)
        speed = default_speed * 0.5f;
    else if (inSpeed)
        speed = default_speed * 1.4f;
    else
        speed = default_speed;
    // The factors multiply: running with this power-up gives 1.4 * 1.4 = 1.96 times the default
    // speed.
    if (ControllHooks::powerupId() == 4 && Time::time() < ControllHooks::powerupEnd()) speed *= 1.4f;
    if (Pos.y < 1.0f) {
        if (!inWater) {
            inWater = true;
            // The run ends on entering the water and the test above keeps it from starting again
            // there. This step's speed was already chosen, so a runner's first step in water still
            // has 1.4 * 0.6 = 0.84 of the default.
            inSpeed = false;
        }
        speed *= 0.6f;
    } else {
        inWater = false;
    }
}

void VoxelControll::UpdateMove2() {
    if (!trControll) return;
    UpdateMoveKey();
    UpdateMoveSpeed();
    // LerpMove draws from prevPos to Pos, so the old position must be kept before anything moves.
    prevPos = Pos;
    // The length of the step scheduled last time. Both times start at 0, so the very first step
    // has a dt of 0 and gains no speed.
    fdeltatime = fnextFrame - fcurrFrame;
    Movement::dt = fdeltatime;

    Vector3 wish = trControll->forward() * movex + trControll->right() * movez;
    // W and D together would give a length of about 1.41 and a faster diagonal. Touch values keep
    // their length, so a half-pushed stick walks slower.
    if (usekey) wish = wish.normalized();
    // In the air the wish is zero and no friction applies, so the player keeps the horizontal
    // velocity of the take-off and cannot steer.
    vel = inAir ? Movement::MoveAir(Vector3(), vel) : Movement::MoveGround(wish, vel);
    if (vel.magnitude() * speed < 0.01f) speed = 0.0f;

    bool stepped = false;
    if (speed != 0.0f) {
        // The product is the distance for one whole step; dt is not applied again here.
        nextPos = Pos + vel * speed;
        nextPos0 = Pos + Vector3(vel.x * speed, 0.0f, 0.0f);
        nextPos1 = Pos + Vector3(0.0f, 0.0f, vel.z * speed);
        const Vector3 up(0.0f, 1.0f, 0.0f);
        // The full move is tried first, then its x part and its z part alone, which lets the
        // player slide along a wall. The first place that fits wins; if none does, Pos stays.
        for (const Vector3& p : {nextPos, nextPos0, nextPos1}) {
            if (VUtil::isValidBBox(p, radius, boxheight)) {
                Pos = p;
                break;
            }
            // The crouched box is tried at the same place before the next direction, so walking
            // into a low passage makes the player duck.
            if (VUtil::isValidBBox(p, radius, kDuckBox)) {
                Pos = p;
                SetForceDuck(true);
                break;
            }
            if (inAir) continue;
            // A single block is climbed on the ground, crouched when only a low box fits above it.
            if (VUtil::isValidBBox(p + up, radius, kDuckBox)) {
                Pos = p + up;
                SetForceDuck(true);
                stepped = true;
                break;
            }
            if (VUtil::isValidBBox(p + up, radius, boxheight)) {
                Pos = p + up;
                stepped = true;
                break;
            }
        }
    }
    // A step that climbed a block does not jump as well.
    if (!stepped) UpdateMoveJump();

    const float now = Time::realtimeSinceStartup();
    // Dating the step back by its lateness keeps the schedule even.
    fcurrFrame = now - fdifFrame;
    fnextFrame = fcurrFrame + cl_fps;
    ClampPosClip();
}

void VoxelControll::UpdateMoveJump() {
    // A jump needs ground under the feet, and no earlier jump may still be rising.
    if (inAir || velocity.y > 0.0f) return;
    // Space jumps once per press; the touch key again at every landing while it is held.
    const bool key = inJumpKey && !inJumpKeyPressed;
    const bool touch = touchJump && !touchJumpUsed;
    if (!key && !touch) return;
    velocity = Vector3(0.0f, kJumpVelocity, 0.0f);
    // A touch jump sets this too, so a Space press waiting at the same moment is used up with it.
    inJumpKeyPressed = true;
}

void VoxelControll::ClampPosClip() {
    Pos.x = std::clamp(Pos.x, kMapMin, kMapMax);
    Pos.z = std::clamp(Pos.z, kMapMin, kMapMax);
    // The ceiling leaves room for the box: standing, the feet stay at or below 1024 - 2.75 =
    // 1021.25.
    Pos.y = std::clamp(Pos.y, 0.0f, kMapTop - boxheight);
}

void VoxelControll::UpdatePhysics() {
    if (!trControll) return;
    float dy = -1.0f;
    if (velocity.y > 0.0f) {
        dy = 0.8f * velocity.y - 1.0f;
        velocity.y -= 0.3f;
    }
    // A player at rest is tested one unit lower each step: a free box there means falling, a
    // blocked one means ground.
    if (VUtil::isValidBBox(Pos.x, Pos.y + dy, Pos.z, radius, boxheight)) {
        Pos.y += dy;
        inAir = true;
        return;
    }
    // The contact flags come from the test just above and must be read before the next isValidBBox
    // call overwrites them.
    if (VUtil::isHeadContact()) velocity.y = 0.0f;
    if (VUtil::isGroundContact()) {
        velocity.y = 0.0f;
        inAir = false;
    }
    // Lands on the block's top: falling from 5.6, the test at 4.6 meets the block in cell 4 and
    // the feet are set to 5.
    Pos.y = std::trunc(Pos.y);
    // If the rounded position lies inside a block, the player is lifted by one, provided the box
    // fits there.
    if (VoxelMap::GetBlock(Pos) != 0 && VUtil::isValidBBox(Pos.x, Pos.y + 1.0f, Pos.z, radius, boxheight))
        Pos.y += 1.0f;
}

void VoxelControll::UpdateStuck() {
    inStuck = !VUtil::isValidBBox(Pos, radius, boxheight);
}

void VoxelControll::LerpCamera() {
    if (currCamheight != camheight) {
        // At 5 units a second the 0.75 between standing and crouching takes 0.15 seconds. The min
        // and max stop exactly at the goal, so the comparison above can end the motion.
        const float step = 5.0f * Time::deltaTime();
        if (currCamheight < camheight)
            currCamheight = std::min(currCamheight + step, camheight);
        else
            currCamheight = std::max(currCamheight - step, camheight);
    }
    vCurrCamHeight = Vector3(0.0f, currCamheight, 0.0f);
}

void VoxelControll::LerpMove() {
    const float now = Time::realtimeSinceStartup();
    const float left = std::min(cl_fps, std::max(fnextFrame - now, 0.0f));
    // Runs from 0 right after a step to 1 when the next is due, so the drawn position trails Pos
    // by up to one step. If cl_fps were 0.05, 0.02 left would give 0.6.
    const float t = std::clamp((cl_fps - left) / cl_fps, 0.0f, 1.0f);
    currPos = Vector3::Lerp(prevPos, Pos, t);
    // Movement sounds need ground contact and a valid slot index, which must be checked before the
    // player table is read.
    if (inAir || Controll::localid < 0 || Controll::localid >= PLH::kSlots) return;
    if (auto& p = PLH::player[Controll::localid])
        PlayerAudio::UpdateAudio(p.get(), currPos.x, currPos.y, currPos.z);
}

void VoxelControll::UpdateCamera() {
    if (ControllHooks::deathCamShown() || !trCamera || !trControll) return;
    const Vector3 kick = ControllHooks::takeKick();
    // The kick is added to camRot and so lasts, whereas the swing below is added only to the
    // displayed angles and does not build up.
    camRot = camRot + Vector3(kick.x - ControllTouch::ty, ControllTouch::tx + kick.y, 0.0f);
    trCamera->SetLocalPosition(currPos + vCurrCamHeight);
    // Stopping at 89 degrees keeps the view from tipping over the vertical.
    camRot.x = std::clamp(std::fmod(camRot.x, 360.0f), -89.0f, 89.0f);
    camRot.y = std::fmod(camRot.y, 360.0f);
    trCamera->SetLocalEulerAngles(camRot + ControllHooks::cameraSwing());
    // The controller gets the yaw alone, so the forward direction used by UpdateMove2 stays level
    // when the player looks up or down.
    trControll->SetLocalEulerAngles(Vector3(0.0f, camRot.y, 0.0f));
}

void VoxelControll::UpdateSendPos() {
    if (!trControll || !trCamera) return;
    const float pitch = trCamera->localEulerAngles().x;
    const float yaw = trControll->localEulerAngles().y;
    // This runs before LerpMove, so currPos is still the position drawn on the previous frame.
    // Rounding hides changes too small to show in two decimals.
    const float pos[3] = {Round2(currPos.x), Round2(currPos.y), Round2(currPos.z)};
    const bool moved = pos[0] != sendpos[0] || pos[1] != sendpos[1] || pos[2] != sendpos[2];
    // A change of pitch alone sends nothing; the new pitch goes out with the next move, turn, jump
    // or crouch.
    if (!moved && yaw == sendrot[1] && inAir == sendinAir && inDuck == sendinDuck) {
        skippedsend = (skippedsend + 1) % 20;
        return;
    }
    if (moved && Controll::localid >= 0 && Controll::localid < PLH::kSlots &&
        PLH::player[Controll::localid]) {
        // The walked distance is measured on the ground plane, so falls and climbs add nothing.
        const float dx = pos[0] - sendpos[0], dz = pos[2] - sendpos[2];
        PLH::player[Controll::localid]->dist += std::sqrt(dx * dx + dz * dz);
    }
    std::copy(std::begin(pos), std::end(pos), std::begin(sendpos));
    sendrot[0] = pitch;
    sendrot[1] = std::fmod(yaw, 360.0f);
    sendinAir = inAir;
    sendinDuck = inDuck;

    // An axis well below the stronger one counts as still.
    const float m = std::max(std::fabs(movez), std::fabs(movex)) * 0.5f;
    const float mz = std::fabs(movez) < m ? 0.0f : movez;
    const float mx = std::fabs(movex) < m ? 0.0f : movex;
    int bits = 0;
    // The axis names cross here: sideways movez sets the x bits and forward movex the z bits.
    if (mz > 0.0f) bits |= GameClass::plus_x;
    if (mz < 0.0f) bits |= GameClass::minus_x;
    if (mx > 0.0f) bits |= GameClass::plus_z;
    if (mx < 0.0f) bits |= GameClass::minus_z;
    if (inAir) bits |= GameClass::inair;
    if (inDuck) bits |= GameClass::induck;
    bitmask = bits;
    if (Client::cs) Client::cs->send_pos(Vector3(pos[0], pos[1], pos[2]), pitch, yaw, bits);
}
