// What the developer editors give the inventory: the level table of the progress editor, which the
// weapon preview's level track and attachment editor read.
#include "devtools/DevtoolsModule.h"
#include "devtools/GUIDevProgress.h"
#include "inventory/GUIPrevProgress.h"

void DevtoolsModule::RegisterInventory() {
    GUIPrevProgress::loadLevels.Set([](std::string_view prefix, std::string_view codename) {
        GUIDevProgress::LoadWeaponData(prefix, codename);
        GUIPrevProgress::LevelTable table;
        table.wp = GUIDevProgress::wp;
        table.wpcount = GUIDevProgress::wpcount;
        return table;
    });
}
