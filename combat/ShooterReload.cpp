// Reloading and inspecting the local weapon, the automatic reload after a pause, and putting the
// weapon down when the player dies. A reload ends only when the ammunition count for the held slot
// comes back (from the game server, or from the offline server once its reload time is over).
#include <algorithm>

#include "combat/CombatHooks.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "core/Log.h"
#include "engine/time/Time.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/SV.h"
#include "net/Client.h"
#include "weapons_data/WAnim.h"

namespace {

// The kind of the attachment fitted in `slot` (1 foregrip, 2 magazine, 4 stock); -1 without one.
int AttachKind(const GameClass::WeaponObject& w, size_t slot) {
    return w.ait[slot] ? w.ait[slot]->subid : -1;
}

bool Offline() {
    return !Client::cs || Client::cs->isOffline();
}

// The reload power-up only speeds up reloads in the voxel world.
bool ReloadPowerup() {
    return Controll::voxelplayer && CombatHooks::powerupId() == 3 && Time::time() < CombatHooks::powerupEnd();
}

}  // namespace

int Shooter::ReloadSize(const GameClass::WeaponObject& w) {
    const int kind = AttachKind(w, 2);
    return kind == 2 || kind == 3 ? w.magazine_ext : w.magazine;
}

int Shooter::ReloadCycles(const GameClass::WeaponObject& w, float& start, float& end) {
    start = end = 0;
    const int id = w.it ? w.it->id : -1;
    switch (id) {
        case 43:
        case 44:
        case 47:
        case 48:
            start = 0.4f;
            end = 1.0f;
            break;
        case 46:
            start = 0.367f;
            end = 0.7f;
            break;
        case 49:
            start = 0.334f;
            end = 0.734f;
            break;
        default:
            return 0;
    }
    // One pass is the animation itself; each further shell repeats the loading section.
    return std::max(Misc::PredictReloadClip(w._clip, w._backpack, w.magazine) - 1, 0);
}

float Shooter::ReloadTime(const GameClass::WeaponObject& w) {
    float start = 0, end = 0;
    const int n = ReloadCycles(w, start, end);
    const float anim = w.anim_reload ? w.anim_reload->tmaxframe : 2.0f;
    return anim + (end - start) * static_cast<float>(n);
}

void Shooter::StartReload() {
    ++reloads;
    if (Controll::inReload) {
        Log::Add("already inReload");
        return;
    }
    if (!currweapon) {
        Log::Add("currweapon == null");
        return;
    }
    auto& w = *currweapon;
    if (w._clip >= ReloadSize(w)) {
        StartInspect();
        return;
    }
    if (w._backpack <= 0) return;

    Controll::inReload = true;
    SetZoom(false);
    inZoomClose = inZoomAuto = false;
    PlayReloadAnim(!Controll::developer);

    if (Client::cs) Client::cs->send_reload();
    // Offline the local server completes the reload; faster playback does not shorten it.
    if (Offline() && SV::cs) SV::cs->tReload = Time::time() + ReloadTime(w);
}

void Shooter::PlayReloadAnim(bool play) {
    auto& w = *currweapon;
    if (!w.anim_reload) Log::Add("!anim reload is null");
    if (curranim) FixLastFrame();

    if (play && w.anim_reload) {
        StartAnim(w.anim_reload);
        switch (AttachKind(w, 1)) {
            case 1:
                WAnim::SetOverrideFrame(1, w.vlhand_rot, 2);
                break;
            case 2:
                WAnim::SetOverrideFrame(1, w.alhand_rot, 2);
                break;
            default:
                break;
        }
        switch (AttachKind(w, 2)) {
            case 1:
                WAnim::SetSpeed(1.3f);
                break;
            case 3:
                WAnim::SetSpeed(1.15f);
                break;
            default:
                break;
        }
        if (ReloadPowerup()) WAnim::SetSpeed(WAnim::GetSpeed() * 2.0f);
        cycles = ReloadCycles(w, tCycleStart, tCycleEnd);
        tCycleDuration = tCycleEnd - tCycleStart;
    }
}

void Shooter::StartInspect() {
    if (Controll::inZoom || !currweapon) return;
    if (curranim) FixLastFrame();
    if (Controll::developer || !currweapon->anim_inspect) return;
    StartAnim(currweapon->anim_inspect);
    if (AttachKind(*currweapon, 1) == 1) WAnim::SetOverrideFrame(1, currweapon->vlhand_rot, 2);
}

void Shooter::UpdateReloadTask() {
    if (Controll::developer || Controll::inFreeze || !currweapon || Controll::inReload) return;
    if (ControllTouch::inAttackKey) return;
    if (Time::time() > nextattack + 1.0f) UpdateAttack_CheckAmmo();
}

void Shooter::Kill() {
    ++killed;
    Shooter* s = cs;
    if (!s) return;
    if (s->currweapon && s->curranim) s->FixLastFrame();
    s->curranim.reset();
    s->inPlay = false;
    Controll::inReload = false;
    s->SetZoom(false);
    s->inZoomClose = s->inZoomAuto = false;
}

float Shooter::GetWeaponSpeed() const {
    return currweapon ? static_cast<float>(currweapon->mobility) * 0.01f : 1.0f;
}
