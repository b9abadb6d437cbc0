// The scope of the local weapon: raising and lowering it, and the bolt-action close after a shot.
#include "combat/Shooter.h"
#include "engine/time/Time.h"
#include "hud/HUD.h"
#include "match/Controll.h"

void Shooter::SetZoomToggle() {
    ++zoomtoggles;
    SetZoom(!Controll::inZoom);
}

void Shooter::SetZoom(bool val) {
    holdzoom = false;
    Controll::inZoom = val;
    inIdle = false;
    if (val) {
        if (Controll::inReload || Time::time() < nextattack || !currweapon || currweapon->ScopeID == 0) {
            Controll::inZoom = false;
            return;
        }
        Controll::SetFov(currweapon->ScopeFov, currweapon->ScopeSpeed);
        if (sZoom && Controll::asW && Controll::asW->isActiveAndEnabled()) Controll::asW->PlayOneShot(sZoom);
        if (inPlay) FixLastFrame();
        tPlay = 0;
        inPlay = false;
        cycles = 0;
        return;
    }
    Controll::SetFov(Controll::basefov, currweapon ? currweapon->ScopeSpeed : Controll::basefovspeed);
    HUD::SetZoom(false, std::string());
}

void Shooter::UpdateWeaponZoom() {
    const float now = Time::time();
    if (inZoomClose && now >= tZoomClose) {
        inZoomClose = false;
        SetZoom(false);
        if (currweapon && currweapon->_clip > 0) inZoomAuto = true;
    }
    if (inZoomAuto && now >= nextattack) {
        inZoomAuto = false;
        SetZoom(true);
    }
}
