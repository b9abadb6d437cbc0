/*
 * Hooks the combat classes into the program: it runs the group registrations, ties their Init
 * calls to named start steps, and hands over one callback that resets their static state.
 */
#include "combat/CombatModule.h"

#include "combat/BlockCursor.h"
#include "combat/BlockDamage.h"
#include "combat/DeathCam.h"
#include "combat/GOC.h"
#include "combat/Grenade.h"
#include "combat/ItemTools.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/ShooterDeathCam.h"
#include "combat/Tracer.h"
#include "combat/VoxelShooter.h"
#include "core/GameStatics.h"
#include "core/Main.h"

void CombatModule::Register() {
    RegisterWords();
    RegisterCore();
    RegisterControls();
    RegisterWorld();
    RegisterPlayers();
    RegisterClient();
    Main::AddStartStep(StartStep::FirstFrame, [] {
        DeathCam::Init();
        Misc::Init();
    });
    Main::AddStartStep(StartStep::Grenades, [] { Grenade::Init(); });
    Main::AddStartStep(StartStep::VoxelPowerups, [] { ItemTools::IntiVoxel(); });
    // A combat class that gains static state needs its reset added here. For BlockCursor and
    // BlockDamage this only drops the references; destroying their objects is left to Clear and
    // Reset.
    GameStatics::Add([] {
        ShooterDeathCam::cs = nullptr;
        BlockCursor::ResetStatic();
        BlockDamage::ResetStatic();
        VoxelShooter::ResetStatic();
        DeathCam::ResetStatic();
        ItemTools::ResetStatic();
        GOC::ResetStatic();
        Misc::ResetStatic();
        Shooter::ResetStatic();
        Grenade::ResetStatic();
        ProjectilePredict::ResetStatic();
        Tracer::ResetStatic();
    });
}
