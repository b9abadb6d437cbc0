// The console words of the weapon layer.
#include "combat/CombatModule.h"
#include "combat/DeathCam.h"
#include "core/Console.h"

void CombatModule::RegisterWords() {
    Console::AddCommand("follownext",
                        [](const Console::Words&) { DeathCam::TryFollowNextSpecPlayer(-1, 0); });
}
