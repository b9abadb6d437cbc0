// The fire loop of the local weapon: the gate that lets a shot through, and the four stages of a
// shot (flash; cartridge, timing, sound and kick; recoil and spread; animation, shell and throw). The
// recoil has three parts: the spread of the ray, the camera swing that returns by itself, and the
// spray kick that really turns the view and is given back once the player stops firing.
#include <algorithm>
#include <cmath>

#include "combat/CombatHooks.h"
#include "combat/ItemTools.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "engine/audio/AudioSource.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "net/Client.h"

using GameClass::BaseItemInfo;

namespace {

int ItemId(const GameClass::WeaponObject& w) {
    return w.it ? w.it->id : -1;
}

int ItemClass(const GameClass::WeaponObject& w) {
    return w.it ? w.it->subid : -1;
}

// The kind of the fitted attachment in `slot` (0 muzzle, 1 foregrip), or -1 without one.
int AttachKind(const GameClass::WeaponObject& w, size_t slot) {
    return w.ait[slot] ? w.ait[slot]->subid : -1;
}

float RandomSign() {
    return engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
}

// A uniform value between -v and v (v itself when it is 0).
float Spreaded(float v) {
    return v == 0 ? 0.0f : engine::Random::Range(-v, v);
}

}  // namespace

void Shooter::UpdateAttack() {
    if (Controll::inFreeze) return;
    if (!currweapon) return;
    if (Controll::inReload) return;
    if (!ControllTouch::inAttackKey) return;
    if (Time::time() < nextattack) return;
    if (UpdateAttack_CheckAmmo()) return;
    UpdateAttack_MuzzleFlash();
    UpdateAttack_0();
    UpdateAttack_1();
    UpdateAttack_2();
    // Bolt-action scopes close after each shot and reopen once the bolt is worked.
    if (Controll::inZoom && (currweapon->ScopeID == 7 || currweapon->ScopeID == 8)) {
        inZoomClose = true;
        tZoomClose = Time::time() + 0.2f;
    }
}

bool Shooter::UpdateAttack_CheckAmmo() {
    if (!currweapon || currweapon->caliber == 0 || currweapon->_clip > 0) return false;
    if (currweapon->_backpack > 0) StartReload();
    return true;
}

void Shooter::UpdateAttack_MuzzleFlash() {
    auto& w = *currweapon;
    if (!w.goMuzzle[0] || !w.goMuzzle[1]) return;
    GameObject* flash = w.goMuzzle[static_cast<size_t>(engine::Random::Range(0, 2))].get();
    flash->SetActive(true);
    w.muzzletime = Time::time() + 0.025f;
    w.bMuzzle = true;

    float r = static_cast<float>(engine::Random::Range(0, 360));
    float s = engine::Random::Range(0.9f * w.muzzlescale, 1.1f * w.muzzlescale);
    switch (AttachKind(w, 0)) {
        case 0:
            s *= 0.6f;
            break;
        case 1:
            r = std::floor(r / 90.0f) * 90.0f;
            s *= 0.75f;
            break;
        case 2:
            s *= 0.85f;
            break;
        default:
            break;
    }
    flash->transform()->SetLocalEulerAngles(Vector3(0, 90, r));
    flash->transform()->SetLocalScale(Vector3(s, s, s));
}

void Shooter::UpdateAttack_0() {
    auto& w = *currweapon;
    const float now = Time::time();
    w.SetAmmo(std::max(w._clip - 1, 0), w._backpack);
    CombatHooks::showAmmo(w._clip, w._backpack);
    CombatHooks::spreadCrosshair(10);

    CountShot(now);
    const int id = ItemId(w);
    nextattack = now + w.firerate + (Controll::inZoom && (id == 35 || id == 37) ? 0.05f : 0.0f);

    const auto& sound = AttachKind(w, 0) == 2 ? w.sFireS : w.sFire;
    if (sound && Controll::asW && Controll::asW->isActiveAndEnabled()) Controll::asW->PlayOneShot(sound);

    KickWeapon();
}

void Shooter::CountShot(float now) {
    if (now > currattack + 2.0f * currweapon->stability)
        spc = 0;
    else
        ++spc;
    currattack = now;
}

void Shooter::KickWeapon() {
    const auto& w = *currweapon;
    vOffsetPos.z = std::max(vOffsetPos.z - w.weaponzoffset, -3.0f * w.weaponzoffset);
    vOffsetRot.x -= w.weaponxrotation;
}

float Shooter::CalcRecoilPattern() const {
    // Without an extended magazine size there is no pattern to walk (and nothing to divide by).
    if (spc == 0 || !currweapon || currweapon->magazine_ext <= 0) return 0.0f;
    return static_cast<float>(spc) / static_cast<float>(currweapon->magazine_ext) * currweapon->recoilpattern;
}

float Shooter::CalcSpreadPattern() const {
    if (spc == 0 || !currweapon || currweapon->magazine_ext <= 0) return 0.0f;
    return static_cast<float>(spc) / static_cast<float>(currweapon->magazine_ext) * currweapon->spreadpattern;
}

void Shooter::CalcBulletSpread() {
    const auto& w = *currweapon;
    const float base = w.spread + w.spread * sp;
    const int id = ItemId(w);
    const bool scout = id >= 51 && id <= 54, sniper = id >= 55 && id <= 58;
    const bool moving = Controll::speed > 1, zoom = Controll::inZoom, air = Controll::inAir;
    float f;
    if (moving)
        f = zoom ? (air ? 16.0f : 12.0f) : (air ? 22.0f : 16.0f);
    else if (zoom)
        f = air ? 14.0f : (scout ? 0.0f : sniper ? 3.0f : 10.0f);
    else
        f = air ? 20.0f : 10.0f;
    if (!zoom && scout) f = 50;
    if (!zoom && sniper) f = 25;
    bx = Spreaded(f * base);
    by = Spreaded(f * base);

    // Keep the sideways walk of a spray inside the weapon's dead zones: at an edge the pending yaw
    // kick turns round.
    deadzone = false;
    if (spc == 0) {
        spo = 0;
        return;
    }
    spo += vAddRot.y;
    auto turn = [this] {
        deadzone = true;
        spo -= vAddRot.y;
        vAddRot.y = -vAddRot.y;
        spo += vAddRot.y;
    };
    if (spo > 0 && spo > w.deadzoneright) turn();
    if (spo < 0 && spo < -w.deadzoneleft) turn();
}

void Shooter::UpdateAttack_1() {
    const auto& w = *currweapon;
    const float now = Time::time();
    RecoilRoll(now);
    rp = CalcRecoilPattern();
    sp = CalcSpreadPattern();
    // A kind-1 muzzle carries a narrower spread, but the offsets are worked out afresh right after,
    // so it never shows.
    if (AttachKind(w, 0) == 1) {
        bx *= 0.8f;
        by *= 0.8f;
    }
    CalcBulletSpread();
    RecoilSwing(now);
    FireRays();
}

void Shooter::RecoilRoll(float now) {
    const auto& w = *currweapon;
    if (now > tCamRotStart[2] + tCamRotLenght[2]) {
        tCamRotStart[2] = now;
        tCamRotLenght[2] = w.stability;
        tCamRotPower[2] = w.camerazrotation * (spc == 0 ? -1.0f : RandomSign());
    }
}

void Shooter::RecoilSwing(float now) {
    const auto& w = *currweapon;
    const float L = std::clamp(w.stability * static_cast<float>(spc), w.stability, 3.0f * w.stability);
    const float vertical = w.recoilvertical + w.recoilvertical * rp;
    tCamRotStart[0] = now;
    tCamRotLenght[0] = L;
    tCamRotPower[0] = vertical;
    if (spc > 0) {
        vAddRot.x = -vertical * (AttachKind(w, 1) == 1 ? 0.75f : 1.0f);
        vAddRotComp.x += vAddRot.x;
    }
    const float horizontal = w.recoilhorizontal + w.recoilhorizontal * rp;
    tCamRotStart[1] = now;
    tCamRotLenght[1] = L;
    tCamRotPower[1] = horizontal * RandomSign();
    if (spc > 0) {
        vAddRot.y = -horizontal * RandomSign() * (AttachKind(w, 1) == 2 ? 0.75f : 1.0f);
        vAddRotComp.y += vAddRot.y;
    }
}

void Shooter::UpdateAttack_PlayAnimation() {
    if (Controll::developer || !currweapon || !currweapon->anim_attack) return;
    auto anim = currweapon->anim_attack;
    if (currweapon->anim_attack2) {
        if (++swing >= 2) {
            swing = 0;
            anim = currweapon->anim_attack2;
        }
    }
    StartAnim(anim, true);
}

void Shooter::UpdateAttack_2() {
    AnimateShot();
    const int id = ItemId(*currweapon);
    if (id == 64 || id == 65 || id == 66 || id == 92 || id == 93) {
        if (Client::cs && !Client::cs->isOffline()) {
            float rx = 0, ry = 0;
            Vector3 pos, vel;
            ItemTools::GetPlayerData(rx, ry, pos, vel);
            Client::cs->send_grenade(rx, ry, pos);
        } else {
            CreateGrenade(id);
        }
    }
    inIdle = false;
}

void Shooter::AnimateShot() {
    FixLastFrame();
    UpdateAttack_PlayAnimation();
    const auto& w = *currweapon;
    const int id = ItemId(w), cls = ItemClass(w);
    // Weapons whose attack has action keys eject their shell from the animation.
    if (cls != 6 && cls != 8 && id != 15 && curranim && curranim->ActionFrameCount == 0)
        Misc::CreateShell(currweapon.get());
}
