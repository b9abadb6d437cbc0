#include "hud/HUDWeapon.h"

#include "hud/HUD.h"

bool HUDWeapon::show = false;
int HUDWeapon::selectorcount = 0;

void HUDWeapon::ResetStatic() {
    show = false;
    selectorcount = 0;
    fullarmor = false;
    defaultteam = -1;
    bGenerated = bHaste = false;
}

void HUDWeapon::Show(bool on) {
    if (on && !show) HUD::ForceUpdateMoney();
    show = on;
}
