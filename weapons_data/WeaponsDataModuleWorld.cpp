// What the weapon data floor does for the map loader: the weapon models take a loaded map's theme.
#include "weapons_data/PrefabGen.h"
#include "weapons_data/WeaponsDataModule.h"
#include "world/WorldHooks.h"

void WeaponsDataModule::RegisterWorld() {
    WorldHooks::weaponTheme.Set([](int theme) { PrefabGen::SetTheme(theme); });
}
