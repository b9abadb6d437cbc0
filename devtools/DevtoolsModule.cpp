/*
 * Connects the developer tools to the game: runs the three registration steps, then gives
 * GameStatics one callback that resets the tools' static state.
 */
#include "devtools/DevtoolsModule.h"

#include "core/GameStatics.h"
#include "devtools/BotAStarMoving.h"
#include "devtools/GUIDevProgress.h"
#include "devtools/GUIDevWeaponAnimator.h"
#include "devtools/GUIDevWeaponEditor.h"
#include "devtools/LineInBoxCast.h"
#include "devtools/Loader.h"
#include "devtools/NMR.h"
#include "devtools/WadImport.h"

void DevtoolsModule::Register() {
    RegisterWords();
    RegisterWeaponsData();
    RegisterInventory();
    // Static state added to a tool must be reset here or in that tool's ResetStatic, or it
    // survives the reset.
    GameStatics::Add([] {
        GUIDevWeaponAnimator::ResetStatic();
        GUIDevProgress::ResetStatic();
        GUIDevProgress::show = false;
        GUIDevWeaponEditor::ResetStatic();
        BotAStarMoving::ResetStatic();
        NMR::ResetStatic();
        WadImport::ResetStatic();
        Loader::texdir.clear();
        LineInBoxCast::dir2 = {};
        LineInBoxCast::enter2 = 0;
        LineInBoxCast::exit2 = 1;
    });
}
