// What the local player's controls ask of the weapon and the death camera.
#include "combat/CombatModule.h"
#include "combat/DeathCam.h"
#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/VoxelShooter.h"
#include "match/CamChanger.h"
#include "match/ControllHooks.h"

void CombatModule::RegisterControls() {
    using H = ControllHooks;
    // These hooks look at DeathCam::Mode and Shooter::cs when they are called, not when they are
    // registered. A call while Shooter::cs is null therefore does nothing, and weaponInHand
    // answers false.
    H::deathCamShown.Set([] { return DeathCam::show(); });
    H::takeKick.Set([] { return Shooter::TakeKick(); });
    H::cameraSwing.Set([] { return Shooter::CameraSwing(); });
    H::weaponInHand.Set([] { return Shooter::cs && Shooter::cs->currhudweapon; });
    H::autoSelectWeapon.Set([] {
        if (Shooter::cs) Shooter::cs->AutoSelectWeapon();
    });
    H::reload.Set([] {
        if (Shooter::cs) Shooter::cs->StartReload();
    });
    H::toggleZoom.Set([] {
        if (Shooter::cs) Shooter::cs->SetZoomToggle();
    });
    H::blockKey.Set([](bool pressed) {
        if (pressed)
            VoxelShooter::OnPress();
        else
            VoxelShooter::OnRelease();
    });
    // The seconds are a duration: GOC::Add turns them into a due time, so 5 seconds asked for at
    // time 100 gives 105.
    H::expireAfter.Set([](GameObject* go, float seconds, int group) { GOC::Add(go, seconds, group); });
    H::roundEndSound.Set([] { Misc::PlayRoundEnd(); });
    // CreateCamera leaves the death camera's object inactive, and this is how CamChanger switches
    // it on and off.
    CamChanger::deathCameraActive.Set([](bool on) { DeathCam::SetCameraActiveOnlyForCamChanger(on); });
}
