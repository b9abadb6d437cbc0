#include "hud/HUDInv.h"

#include "core/Items.h"
#include "engine/io/Debug.h"

std::array<std::shared_ptr<GameClass::Weapon>, 6> HUDInv::wpn;
std::array<int, 6> HUDInv::refills{};

void HUDInv::ResetStatic() {
    wpn.fill(nullptr);
    refills.fill(0);
}

static bool IsSlot(int slot) {
    return slot >= 0 && slot < static_cast<int>(HUDInv::wpn.size());
}

void HUDInv::AddWeapon(int slot, int itemid, int uid, int skin, int muzzle, int foregrip, int magazine,
                       int scope, int stock) {
    if (!IsSlot(slot) || !Items::GetItem(itemid)) return;
    // Until the first-person weapons exist, say what was handed out.
    engine::Debug::Logf("HUDInv.AddWeapon slot {} item {} uid {} skin {} attach {} {} {} {} {}", slot, itemid,
                        uid, skin, muzzle, foregrip, magazine, scope, stock);
    auto w = std::make_shared<GameClass::Weapon>(slot);
    w->info = Items::iteminfo[itemid];
    w->uid = uid;
    wpn[slot] = std::move(w);
}

void HUDInv::ClearWeapon(int slot) {
    if (IsSlot(slot)) wpn[slot].reset();
}

void HUDInv::ClearWeapons() {
    for (auto& w : wpn) w.reset();
}

void HUDInv::RefillWeapons() {
    for (int i = 0; i < 6; ++i) RefillWeapon(i);
}

void HUDInv::RefillWeapon(int slot) {
    if (IsSlot(slot) && wpn[slot]) ++refills[slot];
}
