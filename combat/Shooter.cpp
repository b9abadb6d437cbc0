#include "combat/Shooter.h"

#include "hud/HUDInv.h"
#include "net/Client.h"

Shooter* Shooter::cs = nullptr;
int Shooter::killed = 0;
int Shooter::lefthand = 0;
float Shooter::smoke_r = 0.5f;
float Shooter::smoke_g = 0.5f;
float Shooter::smoke_b = 0.5f;
float Shooter::smoke_a = 0.5f;

Vector3 Shooter::vAddRot;
Vector3 Shooter::vCamRot;

void Shooter::ResetStatic() {
    cs = nullptr;
    smoke_r = smoke_g = smoke_b = smoke_a = 0.5f;
    killed = 0;
    vAddRot = vCamRot = Vector3();
    lefthand = 0;
}

static engine::ComponentType<Shooter> kShooterType("Shooter");

static bool HasSlot(int slot) {
    return slot >= 0 && slot < static_cast<int>(HUDInv::wpn.size()) && HUDInv::wpn[slot];
}

void Shooter::SetAmmo(int slot, int clip_, int reserve_) {
    if (!HasSlot(slot)) return;
    clip[slot] = clip_;
    reserve[slot] = reserve_;
}

void Shooter::SelectWeapon(int slot, bool, bool) {
    if (!HasSlot(slot) || slot == currslot) return;
    currslot = slot;
    if (Client::cs) Client::cs->send_selectslot(slot);
}

std::shared_ptr<GameClass::Weapon> Shooter::currweapon() const {
    return HasSlot(currslot) ? HUDInv::wpn[static_cast<size_t>(currslot)] : nullptr;
}
