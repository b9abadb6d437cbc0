// What the menus tell the player table and the offline server of the match floor.
#include "match/PLHHooks.h"
#include "match/SV.h"
#include "menus/GUIOptions.h"
#include "menus/GUIPlay.h"
#include "menus/MenusModule.h"

void MenusModule::RegisterPlayers() {
    PLHHooks::optionsShown.Set([] { return GUIOptions::show; });
    SV::voxelMapName.Set([] { return GUIPlay::connect_mapname; });
}
