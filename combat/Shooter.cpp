#include "combat/Shooter.h"

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "match/ExampleCharacterController.h"
#include "match/PLH.h"
#include "net/Client.h"

Shooter* Shooter::cs = nullptr;
int Shooter::killed = 0;
std::array<std::shared_ptr<GameClass::WeaponObject>, 6> Shooter::weapon;
int Shooter::lefthand = 0;
Vector3 Shooter::vAddRot;
Vector3 Shooter::vCamRot;
float Shooter::smoke_r = 0.5f;
float Shooter::smoke_g = 0.5f;
float Shooter::smoke_b = 0.5f;
float Shooter::smoke_a = 0.5f;

void Shooter::ResetStatic() {
    cs = nullptr;
    smoke_r = smoke_g = smoke_b = smoke_a = 0.5f;
    killed = 0;
    weapon.fill(nullptr);
    lefthand = 0;
    vAddRot = vCamRot = Vector3::zero();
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
    if (Controll::voxelplayer || !Controll::goCharacter) return;
    auto* ctrl = Controll::goCharacter->GetComponent<ExampleCharacterController>();
    const auto& info = HUDInv::wpn[static_cast<size_t>(slot)]->info;
    if (ctrl && info) ctrl->ApplyWeapon(info->subid);
}

std::shared_ptr<GameClass::Weapon> Shooter::currweapon() const {
    return HasSlot(currslot) ? HUDInv::wpn[static_cast<size_t>(currslot)] : nullptr;
}

void Shooter::ClearCurrWeapon() {
    if (currslot < 0) return;
    PLH::RemovePlayerWeapon(PLH::Get(Controll::localid), currslot);
    HUDInv::ClearWeapon(currslot);
    currslot = -1;
    HUD::ClearWeaponIcon();
}

void Shooter::AutoSelectWeapon() {
    ++autoselects;
    for (int slot = 0; slot <= 3; ++slot)
        if (HasSlot(slot)) {
            SelectWeapon(slot, false, false);
            return;
        }
}

static bool IsSlot(int slot) {
    return slot >= 0 && slot < static_cast<int>(Shooter::weapon.size());
}

void Shooter::CreateWeapon(int slot, int uid) {
    if (!HasSlot(slot) || weapon[slot]) return;
    auto w = std::make_shared<GameClass::WeaponObject>();
    w->it = HUDInv::wpn[slot]->info;
    w->uid = uid;
    GameObject* go = GameObject::Create("weapon");
    go->name = "weapon_" + std::to_string(go->GetInstanceID());
    go->SetActive(false);
    w->go = go;
    w->tr = go->transform();
    w->goWeapon = go;
    auto renderer = [](GameObject* g) {
        auto* mr = g->AddComponent<engine::MeshRenderer>();
        mr->SetSharedMaterial(engine::Material::Create("Mobile/Diffuse"));
        return mr;
    };
    w->mrWeapon = renderer(go);
    auto part = [go, renderer](const char* name) {
        GameObject* p = GameObject::Create(name);
        p->transform()->SetParent(go->transform(), false);
        renderer(p);
        return Ref<GameObject>(p);
    };
    w->goMagazine = part("magazine");
    w->goStock = part("stock");
    weapon[slot] = std::move(w);
}

void Shooter::CreateWeaponAttach(int slot, int itemid, int, int cat, int) {
    if (itemid == 0 || !IsSlot(slot) || !weapon[slot]) return;
    auto& w = *weapon[slot];
    std::shared_ptr<GameClass::BaseItemInfo> item;
    if (Items::GetItem(itemid)) item = Items::iteminfo[itemid];
    int kind = (item ? item->cat : cat) - 1;
    if (kind < 0 || kind >= static_cast<int>(w.ait.size())) return;
    w.ait[kind] = item;
}

void Shooter::RemoveWeapon(int slot) {
    if (!IsSlot(slot)) return;
    if (auto& w = weapon[slot]) {
        if (w->go) Object::Destroy(w->go.get());
        w.reset();
    }
    if (cs && cs->currslot == slot) {
        cs->currslot = -1;
        Controll::inReload = false;
    }
}
