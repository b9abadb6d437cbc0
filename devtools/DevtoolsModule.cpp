#include "devtools/DevtoolsModule.h"

#include "core/GameStatics.h"
#include "devtools/GUIDevProgress.h"
#include "devtools/GUIDevWeaponAnimator.h"

void DevtoolsModule::Register() {
    RegisterWords();
    GameStatics::Add([] {
        GUIDevWeaponAnimator::ResetStatic();
        GUIDevProgress::ResetStatic();
    });
}
