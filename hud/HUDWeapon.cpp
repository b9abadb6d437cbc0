#include "hud/HUDWeapon.h"

bool HUDWeapon::show = false;
int HUDWeapon::selectorcount = 0;
