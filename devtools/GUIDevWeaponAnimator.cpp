#include "devtools/GUIDevWeaponAnimator.h"

GUIDevWeaponAnimator* GUIDevWeaponAnimator::cs = nullptr;
bool GUIDevWeaponAnimator::show = false;

void GUIDevWeaponAnimator::ResetStatic() {
    cs = nullptr;
    show = false;
}
