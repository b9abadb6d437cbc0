/*
 * Defines the animator's shared state, the current editor and the open flag, and the fixed list of
 * animation names lent to the weapon data.
 */
#include "devtools/GUIDevWeaponAnimator.h"

GUIDevWeaponAnimator* GUIDevWeaponAnimator::cs = nullptr;
bool GUIDevWeaponAnimator::show = false;

void GUIDevWeaponAnimator::ResetStatic() {
    cs = nullptr;
    show = false;
}

const std::array<std::string, 6> GUIDevWeaponAnimator::animlist = {"wield",   "reload",  "attack",
                                                                   "attack2", "attack3", "inspect"};
