/*
 * Wires the in-match interface into the rest of the game: the Register calls fill the hooks, two
 * start steps serve the voxel kind, and one function handed to GameStatics resets the interface's
 * static state.
 */
#include "hud/HudModule.h"

#include "core/Console.h"
#include "core/GameStatics.h"
#include "core/Main.h"
#include "hud/GUITeam.h"
#include "hud/HUD.h"
#include "hud/HUDBadge.h"
#include "hud/HUDGG.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "hud/MatchScreens.h"
#include "hud/Radar.h"

void HudModule::Register() {
    RegisterWords();
    RegisterControls();
    RegisterWorld();
    RegisterCombat();
    RegisterPlayers();
    RegisterClient();
    // Money type 1 makes the scoreboard head its money column with points and print PTS in place
    // of the dollar sign.
    Main::AddStartStep(StartStep::VoxelKind, [] { HUD::moneytype = 1; });
    Main::AddStartStep(StartStep::VoxelHud, [] { HUD::IntiVoxel(); });
    Console::showStats.Set([](bool on) { HUD::AddStats(on); });
    GameStatics::Add([] {
        HUDGG::cs = nullptr;
        HUDBadge::cs = nullptr;
        GameEnd::ResetStatic();
        GUITeam::ResetStatic();
        Radar::ResetStatic();
        HUD::ResetStatic();
        HUDIndicator::ResetStatic();
        HUDInv::ResetStatic();
        HUDScore::ResetStatic();
        HUDWeapon::ResetStatic();
    });
}
