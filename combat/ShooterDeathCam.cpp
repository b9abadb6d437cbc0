#include "combat/ShooterDeathCam.h"

ShooterDeathCam* ShooterDeathCam::cs = nullptr;

// The spectated weapon view is built with the combat subsystem; until then these do nothing.
void ShooterDeathCam::CreateWeapon(int, int, int) {}
void ShooterDeathCam::SelectWeapon_DeathCam(int, int, const std::shared_ptr<GameClass::WeaponObject>&, bool) {
}
