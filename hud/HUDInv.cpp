/*
 * Keeps each slot's inventory record in wpn in step with the first-person weapon that Shooter
 * holds under the same slot number. AddWeapon first empties both, then looks the item up, stores
 * the record, has Shooter build the weapon and its attachments, applies the skin and last draws
 * the icon. ClearWeapon undoes all of that, and the loops over all slots go through the
 * single-slot methods. Each public per-slot method tests its slot with IsSlot before indexing, so
 * an out-of-range number does nothing.
 */
#include "hud/HUDInv.h"

#include "combat/Shooter.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/HUD.h"
#include "weapons_data/WSkin.h"

std::array<std::shared_ptr<GameClass::Weapon>, 6> HUDInv::wpn;

// Drops the records only; the weapons in Shooter and the HUD icons stay as they are, unlike after
// ClearWeapons.
void HUDInv::ResetStatic() {
    wpn.fill(nullptr);
}

namespace {

bool IsSlot(int slot) {
    return slot >= 0 && slot < static_cast<int>(HUDInv::wpn.size());
}

// Only the first four slots have an icon on the HUD.
bool HasIcon(int slot) {
    // The HUD test belongs here because callers go on to dereference HUD::cs; slots 4 and 5 fail
    // even with a HUD.
    return slot >= 0 && slot < 4 && HUD::cs;
}

void BlankIcon(int slot) {
    if (!HasIcon(slot)) return;
    if (const auto& img = HUD::cs->imgSlot[static_cast<size_t>(slot)]) img->color = Color(0, 0, 0, 0);
}

engine::MeshRenderer* RendererOf(const Ref<GameObject>& go) {
    return go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

void HUDInv::AddWeapon(int slot, int itemid, int uid, int skinid, int muzzleid, int foregripid,
                       int magazineid, int scopeid, int stockid) {
    if (!IsSlot(slot)) return;
    // The old weapon goes before the new one is built.
    wpn[slot].reset();
    Shooter::RemoveWeapon(slot);
    GameClass::BaseItemInfo* info = Items::GetItem(itemid);
    if (!info) {
        BlankIcon(slot);
        return;
    }
    auto w = std::make_shared<GameClass::Weapon>(slot);
    w->info = Items::iteminfo[itemid];
    w->uid = uid;
    w->zone = 0;
    wpn[slot] = std::move(w);

    Shooter::CreateWeapon(slot, uid);
    for (int id : {muzzleid, foregripid, magazineid, scopeid, stockid})
        Shooter::CreateWeaponAttach(slot, id, 777, info->cat, 0);

    if (const auto& fw = Shooter::weapon[slot]; fw && fw->go) {
        // The renderer is looked up once and kept on the weapon, and it has to be set before
        // ApplySkin reads it below.
        if (!fw->mrWeapon && fw->goWeapon) fw->mrWeapon = fw->goWeapon->GetComponent<engine::MeshRenderer>();
        // Of the built-in parts, the knives with a skinned handle take the skin on their magazine
        // part, and item 69 on its stock too.
        bool magazine = itemid == 69 || itemid == 76 || itemid == 79;
        bool stock = itemid == 69;
        WSkin::ApplySkin(itemid, skinid, scopeid, fw->mrWeapon.get(),
                         stock ? RendererOf(fw->goStock) : nullptr,
                         magazine ? RendererOf(fw->goMagazine) : nullptr);
    }
    if (HasIcon(slot))
        GUIDevWeapon::UpdateItemIcon(HUD::cs->imgSlot[slot].get(), HUD::cs->rtSlot[slot].get(), info, 160, 80,
                                     true, 0);
}

void HUDInv::ClearWeapon(int slot) {
    if (!IsSlot(slot)) return;
    wpn[slot].reset();
    Shooter::RemoveWeapon(slot);
    BlankIcon(slot);
}

void HUDInv::ClearWeapons() {
    for (int i = 0; i < static_cast<int>(wpn.size()); ++i) ClearWeapon(i);
}

void HUDInv::RefillWeapons() {
    for (int i = 0; i < static_cast<int>(wpn.size()); ++i) RefillWeapon(i);
}

void HUDInv::RefillWeapon(int slot) {
    if (IsSlot(slot) && Shooter::weapon[slot]) Shooter::weapon[slot]->Refill();
}
