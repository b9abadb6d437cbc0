/*
 * Plugs the match floor into the floors below. Register runs the partial registrations, then hands
 * over callbacks for the voxel kind, the start sequence, the console's preview mode and the reset
 * of statics. The callbacks share their state through static members of the match classes.
 */
#include "match/MatchModule.h"

#include "core/Console.h"
#include "core/GameStatics.h"
#include "core/Main.h"
#include "match/BotAISystem.h"
#include "match/BotZombie.h"
#include "match/BotsControl.h"
#include "match/CEntities.h"
#include "match/CamChanger.h"
#include "match/CamShake.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "match/PlayerAudio.h"
#include "match/PlayerPhys.h"
#include "match/SV.h"
#include "match/SmoothedMouseLook.h"
#include "match/VoxelPlayer.h"

void MatchModule::Register() {
    RegisterWords();
    RegisterCore();
    RegisterWorld();
    RegisterWeaponsData();
    RegisterClient();
    Main::voxelKind.Set([] { return Controll::voxelplayer; });
    // This step sets the same flag that the voxelKind callback above reads.
    Main::AddStartStep(StartStep::VoxelKind, [] { Controll::voxelplayer = true; });
    Main::AddStartStep(StartStep::PlayerSounds, [] { PlayerAudio::Init(); });
    Main::AddStartStep(StartStep::VoxelPowerups, [] { PLHUtil::IntiVoxel(); });
    // Preview mode also undoes the touch debug flag that the debugjoy command turns on.
    Console::previewMode.Add([] {
        ControllTouch::debug = false;
        PLH::debug = false;
    });
    // The instance pointers are only set to null, nothing is deleted here; classes with more
    // static state clear it in their own ResetStatic.
    GameStatics::Add([] {
        SV::cs = nullptr;
        BotAISystem::Instance = nullptr;
        BotsControl::Instance = nullptr;
        BotZombie::ResetStatic();
        CamChanger::current = GameCamera::None;
        CEntItem::lc = CEntPowerup::lc = cecmd::lc = nullptr;
        CamShake::ResetStatic();
        Controll::ResetStatic();
        ControllTouch::ResetStatic();
        PlayerAudio::ResetStatic();
        VoxelPlayer::ResetStatic();
        PlayerPhys::ResetStatic();
        SmoothedMouseLook::ResetStatic();
        PLH::ResetStatic();
        PLHUtil::ResetStatic();
    });
}
