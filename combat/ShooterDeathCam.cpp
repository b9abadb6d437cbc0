#include "combat/ShooterDeathCam.h"

#include "combat/DeathCam.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "hud/HUD.h"

ShooterDeathCam* ShooterDeathCam::cs = nullptr;

// The spectated weapon view is built with the combat subsystem; until then these do nothing.
void ShooterDeathCam::CreateWeapon(int, int, int) {}
void ShooterDeathCam::SelectWeapon_DeathCam(int, int, const std::shared_ptr<GameClass::WeaponObject>&, bool) {
}

void ShooterDeathCam::SetUIHealth(const GameClass::PlayerData* p) {
    if (!p || !DeathCam::show || !DeathCam::FirstPerson || !Main::DeathCamFirstPersonNew) return;
    if (DeathCam::mode != DeathCam::Mode::Follow || DeathCam::followid < 0 || DeathCam::followid > 9) return;
    if (p->id == DeathCam::followid) HUD::SetHealth(p->health, p->armor);
}
