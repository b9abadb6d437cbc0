#include "devtools/DevtoolsModule.h"

#include "core/GameStatics.h"
#include "devtools/GUIDevProgress.h"
#include "devtools/GUIDevWeaponAnimator.h"

void DevtoolsModule::Register() {
    RegisterWords();
    RegisterWeaponsData();
    GameStatics::Add([] {
        GUIDevWeaponAnimator::ResetStatic();
        GUIDevProgress::ResetStatic();
    });
}
