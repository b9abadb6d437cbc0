/*
 * Keeps one third-person weapon model and steers the first-person copy that goes with it. Store
 * supplies the model that the other methods work on, and they skip it while there is none. Placing
 * the model, and building or selecting the copy, goes out through the static hooks.
 */
#include "core/PlayerWeaponObject.h"

#include "core/BaseItemInfo.h"
#include "core/Layers.h"
#include "core/SceneObjectExtensions.h"
#include "core/WeaponObject.h"

namespace GameClass {

Hook<void(int, PlayerData*, PlayerWeaponObject*)> PlayerWeaponObject::hangOnBody;
Hook<bool()> PlayerWeaponObject::deathCamShown;
Hook<void(int, int)> PlayerWeaponObject::createDeathCamWeapon;
Hook<void(int, int, const std::shared_ptr<WeaponObject>&)> PlayerWeaponObject::selectDeathCamWeapon;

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
    // The flashes are put out after the hook has run, so a weapon placed in mid-shot doesn't keep
    // a lit flash.
    hangOnBody(pos, pl, this);
    bMuzzle = false;
    for (auto& m : goMuzzle)
        if (m) m->SetActive(false);
}

void PlayerWeaponObject::TryCreateDeathCamWeapon(int id) {
    // Both tests are needed: a copy whose object is gone counts as not built and is requested
    // again.
    if (deathCamWeapon && deathCamWeapon->go) return;
    createDeathCamWeapon(slot, id);
}

void PlayerWeaponObject::ActivateDeathCamWeapon(int playerId) {
    if (!deathCamShown()) return;
    // The model is hidden by layer and its object stays active; SetMainWeaponLayers can bring it
    // back.
    SceneObjectExtensions::ChangeLayers(goWeapon.get(), Layers::Hidden);
    selectDeathCamWeapon(playerId, slot, deathCamWeapon);
}

void PlayerWeaponObject::DeactivateDeathCamWeapon() {
    if (deathCamWeapon && deathCamWeapon->go) deathCamWeapon->go->SetActive(false);
}

void PlayerWeaponObject::Remove() {
    if (goWeapon) {
        // Destruction can stay pending for a while, so the new name keeps lookups by the old one
        // from matching the dying model.
        goWeapon->name += "_del";
        Object::Destroy(goWeapon.get());
    }
    if (deathCamWeapon && deathCamWeapon->go) Object::Destroy(deathCamWeapon->go.get());
}

}  // namespace GameClass
