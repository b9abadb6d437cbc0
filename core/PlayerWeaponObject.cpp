#include "core/PlayerWeaponObject.h"

#include "combat/DeathCam.h"
#include "combat/ShooterDeathCam.h"
#include "core/BaseItemInfo.h"
#include "core/Layers.h"
#include "core/SceneObjectExtensions.h"
#include "core/WeaponObject.h"
#include "match/PLH.h"

namespace GameClass {

PlayerWeaponObject::PlayerWeaponObject(int slot_, int itemid_, std::shared_ptr<BaseItemInfo> it_)
    : it(std::move(it_)), slot(slot_), itemid(itemid_) {}

void PlayerWeaponObject::Store(GameObject* go) {
    goWeapon = go;
    trWeapon = go ? go->transform() : nullptr;
}

engine::MeshRenderer* PlayerWeaponObject::Renderer() const {
    return goWeapon ? goWeapon->GetComponent<engine::MeshRenderer>() : nullptr;
}

void PlayerWeaponObject::SetActive(bool val) {
    if (goWeapon) goWeapon->SetActive(val);
}

void PlayerWeaponObject::SetMainWeaponLayers(int layer) {
    SceneObjectExtensions::ChangeLayers(goWeapon.get(), layer);
}

void PlayerWeaponObject::SetPosition(int pos, PlayerData* pl) {
    if (!pl) return;
    PLH::WeaponSetPosition_func(pos, pl, this);
    bMuzzle = false;
    for (auto& m : goMuzzle)
        if (m) m->SetActive(false);
}

void PlayerWeaponObject::TryCreateDeathCamWeapon(int id) {
    if (deathCamWeapon && deathCamWeapon->go) return;
    if (ShooterDeathCam::cs) ShooterDeathCam::cs->CreateWeapon(slot, 777, id);
}

void PlayerWeaponObject::ActivateDeathCamWeapon(int playerId) {
    if (!DeathCam::show()) return;
    SceneObjectExtensions::ChangeLayers(goWeapon.get(), Layers::Hidden);
    if (ShooterDeathCam::cs) ShooterDeathCam::cs->SelectWeapon_DeathCam(playerId, slot, deathCamWeapon, true);
}

void PlayerWeaponObject::DeactivateDeathCamWeapon() {
    if (deathCamWeapon && deathCamWeapon->go) deathCamWeapon->go->SetActive(false);
}

void PlayerWeaponObject::Remove() {
    if (goWeapon) {
        goWeapon->name += "_del";
        Object::Destroy(goWeapon.get());
    }
    if (deathCamWeapon && deathCamWeapon->go) Object::Destroy(deathCamWeapon->go.get());
}

}  // namespace GameClass
