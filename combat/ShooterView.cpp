// The first-person weapon's per-frame chain: the pose steps that ease and sway the weapon in front of
// the camera, the recoil returns, the keyframe animation player and the late pass. The bob step
// also measures the player's speed and air state for the match hub, which every other reader takes.
#include <cmath>

#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/VoxelShooter.h"
#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "engine/audio/AudioSource.h"
#include "match/CamShake.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/ExampleCharacterController.h"
#include "match/VoxelControll.h"
#include "weapons_data/WAnim.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;

Vector3 LerpAngles(Vector3 a, Vector3 b, float t) {
    return {Mathf::LerpAngle(a.x, b.x, t), Mathf::LerpAngle(a.y, b.y, t), Mathf::LerpAngle(a.z, b.z, t)};
}

float Toward0(float v, float rate) {
    return Mathf::MoveTowards(v, 0.0f, rate);
}

}  // namespace

void Shooter::LoadSounds() {
    const char* wield[6] = {"sounds/s_wield0", "sounds/s_wield1", "sounds/s_wield2",
                            "sounds/s_wield3", "sounds/s_wield0", "sounds/s_wield0"};
    for (size_t i = 0; i < sWieldDefault.size(); ++i) sWieldDefault[i] = engine::AudioClip::Load(wield[i]);
    sZoom = engine::AudioClip::Load("sounds/zoom");
    soundsLoaded = true;
}

void Shooter::Start() {
    if (!soundsLoaded) LoadSounds();
}

// UpdateWeaponBob refreshes motion, which the angle and idle steps read in the same frame.
// UpdateWeaponTransform comes after the steps that fill the offsets it adds up; moved earlier, it
// would place the weapon with last frame's values. The whole chain stands still while Controll is
// inactive.
void Shooter::Update() {
    if (!Controll::active) return;
    const float dt = Time::deltaTime();
    // The voxel controller steps inside the chain so that its camera takes this frame's kick.
    if (Controll::voxelplayer) {
        VoxelControll::Frame();
        VoxelShooter::Update();
    }
    UpdateAttack();
    UpdateKey();
    UpdateWeaponClip(dt);
    UpdateWeaponBase(dt);
    UpdateWeaponBob(dt);
    UpdateWeaponAngle(dt);
    UpdateWeaponSway(dt);
    UpdateWeaponZoom();
    UpdateWeaponOffset(dt);
    UpdateMuzzle();
    UpdateWeaponComp(dt);
    UpdateCameraOffset(dt);
    UpdateCameraRotation();
    UpdateReloadTask();
    UpdateDefuse();
    UpdateIdle(dt);
    UpdateAnimation();
    UpdateSmoke();
    UpdateWeaponTransform();
    UpdateDeveloper();
    Controll::UpdateFov();
    DrawZoom();
}

void Shooter::LateUpdate() {
    if (!IsLocal()) return;
    CamShake::ShakeCamera();
    UpdateLaser();
    UpdateGrenade();
}

// Both factors grow with the frame time and are capped at 1, so a long frame lands on the target.
// At dt 0.02 the position covers a fifth of the remaining gap and the rotation two fifths.
void Shooter::UpdateWeaponClip(float dt) {
    vClipPosLerp = Vector3::Lerp(vClipPosLerp, vClipPos, std::min(dt * 10.0f, 1.0f));
    vClipRotLerp = LerpAngles(vClipRotLerp, vClipRot, std::min(dt * 20.0f, 1.0f));
}

void Shooter::UpdateWeaponBase(float dt) {
    vPosLerp = Vector3::Lerp(vPosLerp, vPos, dt * 10.0f);
    vRotLerp = LerpAngles(vRotLerp, vRot, dt * 20.0f);
}

// Speed has a different scale in each branch: the voxel velocity's length times 25, or the motor's
// squared velocity, where 5 gives 25. Without a character, controller or motor the player reads as
// standing on the ground.
void Shooter::MeasureLocalMotion() {
    motion.walk = ControllTouch::movex;
    motion.strafe = ControllTouch::movez;
    float speed = 0;
    bool air = false;
    if (Controll::voxelplayer) {
        speed = VoxelControll::vel.magnitude() * 25.0f;
        air = VoxelControll::inAir;
    } else {
        auto* ctrl = Controll::goCharacter ? Controll::goCharacter->GetComponent<ExampleCharacterController>()
                                           : nullptr;
        if (ctrl && ctrl->Motor) {
            speed = ctrl->Motor->baseVelocity.sqrMagnitude();
            air = !ctrl->Motor->groundingStatus().isStableOnGround;
        }
    }
    // This tests last frame's inAir, before it is replaced below. The count therefore survives the
    // landing frame and drops to 0 one frame later, while a take-off starts it at 1.
    if (!Controll::inAir) Controll::inAirFrame = 0;
    if (air) Controll::inAirFrame += 1;
    Controll::speed = speed;
    Controll::inAir = air;
    motion.speed = speed;
    motion.air = air;
}

int Shooter::AirFrames() const {
    return IsLocal() ? Controll::inAirFrame : inAirFrame;
}

void Shooter::UpdateWeaponBob(float dt) {
    // The local view measures the player's motion here for the whole hub; a spectated view is handed
    // the followed player's before the chain runs.
    if (IsLocal()) {
        MeasureLocalMotion();
    } else if (motion.air) {
        ++inAirFrame;
    } else {
        inAirFrame = 0;
    }
    const float movex = motion.walk, movez = motion.strafe, speed = motion.speed;
    const bool air = motion.air;
    if (movez != 0 || movex != 0) {
        // The sine is taken before the timer moves, so the first step after standing still starts
        // at sin(0) = 0 and the weapon does not jump sideways.
        waveslice = std::sin(timer);
        timer += bobbingSpeed * dt * 220.0f;
        if (timer > kTwoPi) timer -= kTwoPi;
    } else {
        timer = 0;
        waveslice = 0;
    }

    // Speed counts up to 40, which limits the sideways swing to 1.2 times bobbingAmount. The axes
    // are clamped to 1 below so that a diagonal walk swings no wider than a straight one.
    translateChange = std::min(speed, 40.0f) * (waveslice * bobbingAmount) * 0.03f;
    totalAxes = Mathf::Clamp(std::abs(movez) + std::abs(movex), 0.0f, 1.0f);
    translateChange *= totalAxes;
    const float y = std::min(std::abs(translateChange), 0.01f);

    // In the air the weapon rises to 0.01. After landing it sinks at one unit per second to -0.04,
    // about 0.05 s, then jumpreverse sends it back to 0 at half that rate, about 0.08 s. The flag
    // stays set until the player is next in the air, which keeps the dip from repeating on the
    // ground.
    if (air) {
        jumpreverse = false;
        vBobJump.y = std::min(vBobJump.y + dt, 0.01f);
    } else if (jumpreverse) {
        vBobJump.y = std::min(vBobJump.y + dt * 0.5f, 0.0f);
    } else {
        vBobJump.y -= dt;
        if (vBobJump.y < -0.04f) {
            vBobJump.y = -0.04f;
            jumpreverse = true;
        }
    }

    float z = vBobPos.z;
    if (movex < 0)
        z = std::min(z + dt * 0.2f, 0.035f);
    else if (movex > 0)
        z = std::max(z - dt * 0.2f, -0.035f);
    else
        z = Toward0(z, dt * 0.2f);
    vBobPos = Vector3(translateChange, y, z);
}

void Shooter::UpdateWeaponAngle(float dt) {
    if (AirFrames() != 0)
        vBobRot.x = std::min(vBobRot.x + dt * 15.0f, 5.0f);
    else
        vBobRot.x = Toward0(vBobRot.x, dt * 30.0f);
    const float movez = motion.strafe;
    if (movez != 0)
        vBobRot.z = Mathf::Clamp(vBobRot.z + movez * dt * -15.0f, -maxanglez, maxanglez);
    else
        vBobRot.z = Toward0(vBobRot.z, dt * 15.0f);
}

void Shooter::UpdateWeaponSway(float dt) {
    if (Controll::developer) return;
    const float tx = ControllTouch::tx;
    if (tx != 0)
        vBobRot.y = Mathf::Clamp(vBobRot.y + dt * 10.0f * (tx > 0 ? 1.0f : -1.0f), -maxangley, maxangley);
    else
        vBobRot.y = Toward0(vBobRot.y, dt * 20.0f);
}

void Shooter::UpdateWeaponOffset(float dt) {
    vOffsetPos.z = Toward0(vOffsetPos.z, 0.5f * dt);
    vOffsetRot.x = Toward0(vOffsetRot.x, 15.0f * dt);
}

void Shooter::UpdateMuzzle() {
    if (!currweapon || !currweapon->bMuzzle || Time::time() < currweapon->muzzletime) return;
    currweapon->bMuzzle = false;
    for (auto& go : currweapon->goMuzzle)
        if (go) go->SetActive(false);
}

// Pays the stored recoil back in slices once 0.1 s have passed since currattack. Each slice goes
// into vAddRot with the opposite sign and is taken off vAddRotComp, so nothing is returned twice.
// With 0.25 stored and a step of 0.1 the slices are -0.1, -0.1 and -0.05.
void Shooter::UpdateWeaponComp(float dt) {
    if (Time::time() < currattack + 0.1f) return;
    const float step = 10.0f * dt;
    for (int i = 0; i < 2; ++i) {
        float& c = vAddRotComp[i];
        if (c > 0) {
            if (c >= step) {
                vAddRot[i] = -step;
                c -= step;
            } else {
                vAddRot[i] = -c;
                c = 0;
            }
        } else if (c < 0) {
            if (c <= -step) {
                vAddRot[i] = step;
                c += step;
            } else {
                vAddRot[i] = -c;
                c = 0;
            }
        }
    }
}

void Shooter::UpdateCameraOffset(float dt) {
    if (Time::time() < currattack + 0.1f) return;
    const float stability = currweapon ? currweapon->stability : default_stability;
    vCamRot.x = Toward0(vCamRot.x, stability * dt);
    vCamRot.y = Toward0(vCamRot.y, stability * dt);
    vCamRot.z = Toward0(vCamRot.z, 3.0f * dt);
}

void Shooter::UpdateCameraRotation() {
    const float now = Time::time();
    for (int i = 0; i < 3; ++i) {
        // t is the share of the kick's duration that has passed. The test below is written in the
        // negative so that a NaN from a zero length, 0 / 0, is skipped as well.
        const float t = (now - tCamRotStart[i]) / tCamRotLenght[i];
        if (!(t >= 0 && t <= 1)) continue;
        // The curve starts at 0, reaches -2 times the power at t = 0.5 and is back at 0 at t = 1.
        // It replaces what UpdateCameraOffset left on this axis, so it has to run after that step.
        const float v = (std::cos(kTwoPi * t) - 1.0f) * tCamRotPower[i];
        vCamRot[i] = std::isnan(v) ? 0.0f : v;
    }
}

void Shooter::UpdateIdle(float dt) {
    if (Controll::developer) return;
    const float now = Time::time();
    // Without a weapon or during an animation, a player at speed 0 passes both tests each frame,
    // so the three-second wait keeps starting anew until the reason is gone.
    if (!currweapon || inPlay || motion.speed > 0 || motion.air) inIdle = false;
    if (!inIdle && motion.speed == 0) {
        tIdleStart = now + 3.0f;
        inIdle = true;
    }
    if (inIdle && now > tIdleStart) {
        vIdle.y += dt * 0.012f * IdleReverse;
        if (vIdle.y > 0.005f) {
            vIdle.y = 0.005f;
            IdleReverse = -IdleReverse;
        } else if (vIdle.y < -0.015f) {
            vIdle.y = -0.015f;
            IdleReverse = -IdleReverse;
        }
    } else {
        vIdle.y = Toward0(vIdle.y, dt * 0.1f);
    }
}

void Shooter::UpdateAnimation() {
    if (!currweapon || !curranim || !inPlay) return;
    if (tPlay == 0) OnWeaponAnimationStart();
    WAnim::PlayFrame(tPlay, currweapon.get(), curranim.get());
    if (auto clip = WAnim::PlaySound(tPlay, curranim.get());
        clip && Controll::asW && (IsLocal() || Controll::asW->isActiveAndEnabled()))
        Controll::asW->PlayOneShot(clip);
    if (WAnim::GetPlayAction(tPlay, curranim.get()) == "ejectshell") Misc::CreateShell(currweapon.get());
    tPlay += Time::smoothDeltaTime();
    // A looped stretch is replayed by stepping the time back. With a cycle from 1.0 to 1.5 and a
    // duration of 0.5, 1.52 becomes 1.02; the played marks in that range are cleared so its sounds
    // can play again.
    if (cycles > 0 && tPlay > tCycleEnd) {
        --cycles;
        tPlay -= tCycleDuration;
        WAnim::ClearPlaySound(curranim.get(), tCycleStart, tCycleEnd);
    }
    if (tPlay > curranim->tmaxframe) {
        WAnim::PlayFrame(tPlay, currweapon.get(), curranim.get());
        // The play state is cleared before the end handler runs, because clearing it afterwards
        // would stop an animation started from there.
        tPlay = 0;
        inPlay = false;
        OnWeaponAnimationEnd();
    }
}

void Shooter::UpdateWeaponTransform() {
    if (!currweapon || !currweapon->tr) return;
    Transform* t = currweapon->tr.get();
    t->SetLocalPosition(vBobPos + vZoomPos + vOffsetPos + vPosLerp + vClipPosLerp + vBobJump + vIdle);
    t->SetLocalEulerAngles(vBobRot + vOffsetRot + vRotLerp + vClipRotLerp - vLeanRot * 2.0f + vIdle * 50.0f);
}

void Shooter::OnWeaponAnimationStart() {
    if (currweapon && currweapon->go && !currweapon->go->activeSelf()) currweapon->go->SetActive(true);
}

void Shooter::OnWeaponAnimationEnd() {
    // A thrown grenade hands over to the next weapon; a replayed throw has nothing to hand over.
    if (!IsLocal() || !currweapon || !currweapon->it || currweapon->it->subid != 8) return;
    if (!curranim || curranim->animname != "attack") return;
    HidePredictGrenade();
    ClearCurrWeapon();
    AutoSelectWeapon();
}

// Jumps to the final pose without calling OnWeaponAnimationEnd, so a grenade throw cut short here
// does not hand over to the next weapon.
void Shooter::FixLastFrame() {
    if (!curranim) return;
    WAnim::PlayFrame(curranim->tmaxframe, currweapon.get(), curranim.get());
    tPlay = 0;
    inPlay = false;
    cycles = 0;
}

void Shooter::ResetAnim() {
    if (currweapon) FixLastFrame();
}

void Shooter::StartAnim(const std::shared_ptr<GameClass::Anim>& a, bool keepOverrides) {
    if (!a) return;
    // The running animation is finished first, while curranim still points at it, so the parts it
    // moved are not left halfway.
    if (curranim) FixLastFrame();
    tPlay = 0;
    cycles = 0;
    inPlay = true;
    curranim = a;
    WAnim::ClearPlaySound(curranim.get());
    if (keepOverrides) return;
    WAnim::ClearOverride();
    WAnim::ClearSpeed();
}
