// The scope of the local weapon: raising and lowering it, the bolt-action close after a shot, the
// weapon's travel toward the eye and the scope overlay.
#include <algorithm>
#include <cmath>

#include "combat/CombatHooks.h"
#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "engine/time/Time.h"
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
    CombatHooks::showZoom(false, std::string());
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

    // The weapon slides to the middle of the view, a little up and back, and is hidden halfway.
    const float dt = Time::deltaTime();
    const float a = currweapon ? -currweapon->camera_pos.x : -0.4f;
    if (Controll::inZoom) {
        zoom_x = std::max(zoom_x - 5.0f * dt, a);
        zoom_y = std::max(zoom_y - 5.0f * dt, 0.05f);
        zoom_z = std::max(zoom_z - 5.0f * dt, -0.25f);
        // A weapon held at the centre has no way to go: it counts as arrived.
        zoom_p = a == 0 ? 100.0f : std::trunc(zoom_x / a * 100.0f);
        if (zoom_p > 50) HideWeaponRender();
    } else {
        zoom_p = 0;
        zoom_x = std::min(zoom_x + 2.5f * dt, 0.0f);
        zoom_y = std::min(zoom_y + 2.5f * dt, 0.0f);
        zoom_z = std::min(zoom_z + 2.5f * dt, 0.0f);
        ShowWeaponRender();
    }
    vZoomPos = Vector3(lefthand > 0 ? -zoom_x : zoom_x, zoom_y, zoom_z);
}

void Shooter::DrawZoom() {
    if (!Controll::inZoom || !currweapon || currweapon->ScopeID == 0) return;
    // The overlay sways with the weapon; the sway is kept only while there is an overlay to move.
    const Vector3 offset(vBobPos.x * 500.0f + vBobRot.y * 2.5f, vBobPos.y * 500.0f, vCalcOffset.z);
    const Vector3 scale(1.0f - vOffsetPos.z, 1.0f - vOffsetPos.z, vCalcScale.z);
    if (CombatHooks::placeZoomOverlay(offset, scale, Time::time() < currattack + 0.05f)) {
        vCalcOffset = offset;
        vCalcScale = scale;
    }
    if (zoom_p > 50) {
        const auto& scope = currweapon->ait[3];
        CombatHooks::showZoom(true, scope ? scope->codename : std::string());
    }
}
