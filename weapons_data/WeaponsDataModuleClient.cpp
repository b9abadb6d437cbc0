// The game client's hook that the weapon models answer: the theme a match is played in.
#include "net/ClientHooks.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/WeaponsDataModule.h"

void WeaponsDataModule::RegisterClient() {
    ClientHooks::theme.Set([](int theme) { PrefabGen::SetTheme(theme); });
}
