#include "hud/HUDWeapon.h"

bool HUDWeapon::show = false;
int HUDWeapon::selectorcount = 0;

void HUDWeapon::ResetStatic() {
    show = false;
    selectorcount = 0;
    fullarmor = false;
    defaultteam = -1;
}
