#include "combat/Shooter.h"

Shooter* Shooter::cs = nullptr;

static engine::ComponentType<Shooter> kShooterType("Shooter");

void Shooter::Awake() {
    cs = this;
}

void Shooter::OnDestroy() {
    if (cs == this) cs = nullptr;
}

// The first-person weapons come with the combat code.
void Shooter::SelectWeapon(int, bool, bool) {}
