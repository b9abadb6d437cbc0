// A weapon in another player's hands: the third-person model of one slot with its muzzle flashes,
// attachment points and fitted attachments, and the first-person copy shown when spectating that
// player. The player table owns these; `Remove` destroys the model and the copy's object. Hanging
// the model on a body and the death camera's copy are done by the floors that own them, through
// the seams below.
#pragma once

#include <array>
#include <memory>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "core/Hook.h"
#include "engine/render/MeshRenderer.h"

namespace GameClass {

class PlayerWeaponObject {
public:
    PlayerWeaponObject(int slot, int itemid, std::shared_ptr<BaseItemInfo> it);

    std::array<std::shared_ptr<BaseItemInfo>, 5> ait;  // fitted attachments by kind
    std::shared_ptr<BaseItemInfo> it;
    Ref<Transform> trWeapon;
    std::shared_ptr<engine::AudioClip> sFire, sFireS;
    std::array<Ref<GameObject>, 2> goMuzzle;
    std::array<Ref<Transform>, 2> trMuzzle;
    float muzzletime = 0;
    bool bMuzzle = false;
    float muzzlescale = 1;
    Ref<Transform> trBoneScope, trBoneStock, trBoneMuzzle, trBoneForegrip, trBoneMagazine;
    Ref<GameObject> goScope, goStock, goMagazine, goForegrip, goStockAtt, goMagazineAtt, goMuzzleAtt;
    std::shared_ptr<WeaponObject> deathCamWeapon;  // the first-person copy, none until built
    int skinid = 0, scopeid = 0, muzzleid = 0, foregripid = 0, stockid = 0, magazineid = 0;
    int slot = 0;
    int itemid = 0;

    // Keeps the model object and its transform.
    void Store(GameObject* go);
    // The model object (set only by Store).
    GameObject* GoWeapon() const { return goWeapon.get(); }
    // The model's mesh renderer.
    engine::MeshRenderer* Renderer() const;
    void SetActive(bool val);
    void SetMainWeaponLayers(int layer);
    // Hangs the model on the player's body and puts the muzzle flashes out.
    void SetPosition(int pos, PlayerData* pl);
    void TryCreateDeathCamWeapon(int id);
    // While the death camera shows: the model hidden, the first-person copy selected.
    void ActivateDeathCamWeapon(int playerId);
    void DeactivateDeathCamWeapon();
    // Destroys the model (renamed with "_del") and the copy's object.
    void Remove();

    // Seams to the floors above, set at start-up.
    // Hangs a weapon's model on player `pl`'s body at body position `pos`.
    static Hook<void(int pos, PlayerData* pl, PlayerWeaponObject* pwo)> hangOnBody;
    // Whether the death camera is showing.
    static Hook<bool()> deathCamShown;
    // The death camera builds the first-person copy of the weapon `playerId` holds in `slot`.
    static Hook<void(int slot, int playerId)> createDeathCamWeapon;
    // The death camera shows that copy at once.
    static Hook<void(int playerId, int slot, const std::shared_ptr<WeaponObject>& copy)> selectDeathCamWeapon;

private:
    Ref<GameObject> goWeapon;
};

}  // namespace GameClass
