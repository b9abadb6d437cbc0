#include "combat/Shooter.h"

#include "engine/Debug.h"

// Until the first-person weapons exist, say what was selected.
void Shooter::SelectWeapon(int slot, bool, bool) {
    engine::Debug::Logf("Shooter.SelectWeapon slot {}", slot);
}
