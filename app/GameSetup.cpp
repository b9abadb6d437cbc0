/*
 * Calls the Register function of every module in one fixed order, and does nothing on later calls.
 */
#include "app/GameSetup.h"

#include "combat/CombatModule.h"
#include "core/CoreModule.h"
#include "devtools/DevtoolsModule.h"
#include "hud/HudModule.h"
#include "inventory/InventoryModule.h"
#include "match/MatchModule.h"
#include "menus/MenusModule.h"
#include "net/NetModule.h"
#include "social/SocialModule.h"
#include "weapons_data/WeaponsDataModule.h"
#include "world/WorldModule.h"

void RegisterGame() {
    static bool done = false;
    if (done) return;
    // Set before the modules register, so a call to RegisterGame from inside one of them would
    // return at once instead of starting over.
    done = true;
    CoreModule::Register();
    NetModule::Register();
    WorldModule::Register();
    WeaponsDataModule::Register();
    MatchModule::Register();
    CombatModule::Register();
    HudModule::Register();
    MenusModule::Register();
    InventoryModule::Register();
    SocialModule::Register();
    DevtoolsModule::Register();
}
