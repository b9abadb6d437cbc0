// What the developer editors give the weapon data: the animation names of the animator and the
// progress texts of the progress editor.
#include "devtools/DevtoolsModule.h"
#include "devtools/GUIDevProgress.h"
#include "devtools/GUIDevWeaponAnimator.h"
#include "weapons_data/WeaponsDataHooks.h"

void DevtoolsModule::RegisterWeaponsData() {
    WeaponsDataHooks::animationNames.Set(
        [] { return std::span<const std::string>(GUIDevWeaponAnimator::animlist); });
    WeaponsDataHooks::loadProgress.Set([](std::string_view codename) {
        GUIDevProgress::LoadWeaponData("progress", codename);
        return GUIDevProgress::wpcount;
    });
}
