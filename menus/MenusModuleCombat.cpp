// What the options give the weapon's effects: whether bullet holes and blood are drawn.
#include "combat/CombatHooks.h"
#include "menus/GUIOptions.h"
#include "menus/MenusModule.h"

void MenusModule::RegisterCombat() {
    CombatHooks::bulletHoles.Set([] { return GUIOptions::r_bullethole; });
    CombatHooks::blood.Set([] { return GUIOptions::r_blood; });
}
