// The weapons on the other players' bodies: each slot's third-person model built from the catalogue
// with its muzzle flashes, attachments, skin and fire sounds, hung on the right hand, the back or the
// right hip, switched by the server's slot selection and removed with its slot. Models are children
// of body bones, so a rebuilt body takes them along while the slot records stay.
#include <fmt/format.h>

#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "core/SceneObjectExtensions.h"
#include "core/WeaponObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Template.h"
#include "match/PLH.h"
#include "match/PLHHooks.h"
#include "match/PLHUtil.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/WSkin.h"
#include "weapons_data/WeaponDataHandler.h"

using GameClass::PlayerData;
using GameClass::PlayerWeaponObject;

namespace {

constexpr int kWeaponSlots = 6;

bool IsWeaponSlot(int slot) {
    return slot >= 0 && slot < kWeaponSlots;
}

Ref<Transform> ChildTransform(GameObject* go, const char* name) {
    if (!go) return nullptr;
    return go->transform()->Find(name);
}

GameObject* Child(GameObject* go, const char* name) {
    Transform* t = ChildTransform(go, name).get();
    return t ? t->gameObject() : nullptr;
}

engine::MeshRenderer* RendererOf(const Ref<GameObject>& go) {
    return go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
}

void DestroyAndClear(Ref<GameObject>& go) {
    if (go) Object::Destroy(go.get());
    go = nullptr;
}

// A copy of a flash template under the muzzle bone at its origin; an empty object where the grid
// has no template, so that the weapon still has its two flash objects.
GameObject* MakeFlash(const PrefabGen::ObjectGrid& grid, int kind, int variant, Transform* bone) {
    GameObject* tmpl = nullptr;
    if (kind >= 0 && kind < PrefabGen::kFlashKinds) tmpl = grid[static_cast<size_t>(kind)][variant].get();
    GameObject* go = tmpl ? engine::Instantiate(tmpl, bone) : GameObject::Create("muzzle");
    if (!tmpl) go->SetActive(false);
    go->transform()->SetParent(bone, false);
    go->transform()->SetLocalPosition(Vector3::zero());
    return go;
}

void SetFlashes(PlayerWeaponObject* w, GameObject* a, GameObject* b) {
    w->goMuzzle = {a, b};
    w->trMuzzle = {a ? a->transform() : nullptr, b ? b->transform() : nullptr};
}

// Half the x size of the first mesh of the attachment model, in its own space.
float MeshExtentX(GameObject* go) {
    auto* mf = go->GetComponentInChildren<engine::MeshFilter>(true);
    return mf && mf->sharedMesh ? mf->sharedMesh->bounds().extents.x : 0.0f;
}

// Where a weapon hangs on the body: bone, local position, local rotation; the hand also sets the scale.
struct Placement {
    Vector3 pos, rot;
};
constexpr float kHandScale = 0.0235f;
const Placement kPlacements[3] = {
    {{0.218f, 0.036f, -0.04f}, {270.0f, 0.0f, 0.0f}},       // right hand
    {{-0.63f, -0.13f, -0.28f}, {75.07f, 195.8f, 225.55f}},  // back
    {{0.11f, 0.08f, 0.14f}, {-179.22f, 0.62f, -9.97f}},     // right hip
};

bool In(int id, std::initializer_list<int> ids) {
    for (int i : ids)
        if (i == id) return true;
    return false;
}

}  // namespace

void PLH::WeaponSetPosition_func(int pos, PlayerData* pl, PlayerWeaponObject* w) {
    if (!w || !pl || !pl->po || pos < 0 || pos > 2) return;
    GameObject* model = w->GoWeapon();
    if (!model) return;
    const GameClass::PlayerObject& po = *pl->po;
    GameObject* bone = pos == 0 ? po.goHand_R.get() : pos == 1 ? po.goSpine1.get() : po.goHip_R.get();
    if (!bone) return;
    Transform* t = model->transform();
    t->SetParent(bone->transform(), false);
    t->SetLocalPosition(kPlacements[pos].pos);
    t->SetLocalEulerAngles(kPlacements[pos].rot);
    if (pos != 0) {
        model->SetActive(true);
        return;
    }
    t->SetLocalScale(Vector3(kHandScale, kHandScale, kHandScale));
    // Some models have a grip of their own and sit differently in the hand.
    const int id = w->itemid;
    if (In(id, {3, 85})) {
        t->SetLocalEulerAngles(Vector3(89.0f, 0.0f, -80.0f));
        t->SetLocalScale(Vector3(0.015f, 0.015f, 0.015f));
    } else if (In(id, {14, 31, 68, 69, 86}) || (id >= 72 && id <= 84)) {
        t->SetLocalPosition(Vector3(0.12f, 0.0f, 0.014f));
        t->SetLocalEulerAngles(Vector3(89.0f, 0.0f, -80.0f));
        t->SetLocalScale(Vector3(0.015f, 0.015f, 0.015f));
    } else if (In(id, {64, 65, 66})) {
        t->SetLocalPosition(Vector3(0.12f, 0.056f, -0.04f));
        t->SetLocalEulerAngles(Vector3(270.0f, 0.0f, 0.0f));
        t->SetLocalScale(Vector3(0.05f, 0.05f, 0.05f));
    }
}

void PLHUtil::UpdateWeaponSpine(PlayerData* pl) {
    if (!pl) return;
    if (auto& w = pl->wpn[0]; w && w != pl->currwpn) w->SetPosition(1, pl);
    if (auto& w = pl->wpn[1]; w && w != pl->currwpn) w->SetPosition(2, pl);
}

void PLH::InitBones(PlayerWeaponObject* w, GameObject* goWeapon) {
    if (!w) return;
    w->goMagazine = Child(goWeapon, "weaponmodel_magazine");
    w->goStock = Child(goWeapon, "weaponmodel_stock");
    w->trBoneMuzzle = ChildTransform(goWeapon, "bone_muzzle");
    w->trBoneForegrip = ChildTransform(goWeapon, "bone_foregrip");
    w->trBoneMagazine = ChildTransform(goWeapon, "bone_magazine");
    w->trBoneScope = ChildTransform(goWeapon, "bone_scope");
    w->trBoneStock = ChildTransform(goWeapon, "bone_stock");
}

void PLH::CreateWeaponAttach(PlayerWeaponObject* w, int itemid, int, const GameClass::WeaponObject* data) {
    if (!w || itemid == 0) return;
    GameClass::BaseItemInfo* it = Items::GetItem(itemid);
    if (!it) {
        Log::Add(fmt::format("error load item {}", itemid));
        return;
    }
    const int cat = it->cat;
    if (cat < 1 || cat > 5) return;
    const auto& entry = Items::iteminfo[static_cast<size_t>(itemid)];
    const int n = itemid - Items::catoffset[static_cast<size_t>(cat)] + 1;

    // What the new attachment replaces goes first, whether or not the new one can be fitted.
    Ref<GameObject>* slot = nullptr;
    Transform* parent = nullptr;
    switch (cat) {
        case 1:
            slot = &w->goMuzzleAtt;
            parent = w->trBoneMuzzle.get();
            break;
        case 2:
            slot = &w->goForegrip;
            parent = w->trBoneForegrip.get();
            break;
        case 3:
            slot = &w->goMagazineAtt;
            if (auto* r = RendererOf(w->goMagazine)) r->SetEnabled(false);
            parent = w->goMagazine ? w->goMagazine->transform() : nullptr;
            break;
        case 4:
            slot = &w->goScope;
            parent = w->trBoneScope.get();
            break;
        default:
            slot = &w->goStockAtt;
            if (auto* r = RendererOf(w->goStock)) r->SetEnabled(false);
            parent = w->trBoneStock.get();
            break;
    }
    DestroyAndClear(*slot);
    w->ait[static_cast<size_t>(cat - 1)] = nullptr;
    if (n <= 0 || !it->pgo || !parent) return;

    GameObject* go = engine::Instantiate(it->pgo.get(), parent);
    Transform* t = go->transform();
    t->SetParent(parent, false);
    t->SetLocalScale(Vector3::one());
    t->SetLocalRotation(Quaternion::identity());
    t->SetLocalPosition(Vector3(0.0f, 0.0f, -0.5f));
    *slot = go;
    w->ait[static_cast<size_t>(cat - 1)] = entry;

    if (cat == 1) {
        // The attachment brings its own flashes, out at its far end.
        for (auto& m : w->goMuzzle) DestroyAndClear(m);
        SetFlashes(w, nullptr, nullptr);
        GameObject *a = nullptr, *b = nullptr;
        switch (it->subid) {
            case 0:
                a = MakeFlash(PrefabGen::goMuzzleF, 5, 0, parent);
                b = MakeFlash(PrefabGen::goMuzzleF, 5, 0, parent);
                break;
            case 1:
                a = MakeFlash(PrefabGen::goMuzzleF, 4, 0, parent);
                b = MakeFlash(PrefabGen::goMuzzleF, 4, 1, parent);
                break;
            case 2:
                a = MakeFlash(PrefabGen::goMuzzleF, 6, 0, parent);
                b = MakeFlash(PrefabGen::goMuzzleF, 6, 0, parent);
                break;
            default:
                break;
        }
        const Vector3 tip(2.0f * MeshExtentX(go), 0.0f, 0.0f);
        for (GameObject* f : {a, b})
            if (f) f->transform()->SetLocalPosition(tip);
        SetFlashes(w, a, b);
    } else if (cat == 2 && (itemid == 130 || itemid == 137)) {
        t->SetLocalScale(Vector3(1.01f, 1.0f, 1.01f));
        t->SetLocalPosition(Vector3(0.0f, 0.0f, 2.5f));
        t->SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    } else if (cat == 4) {
        // The weapon's offset for this scope; the offset table is bounded, and outside it (or with
        // no weapon data) the scope sits at the bone's origin.
        float x = 0.0f;
        if (data && n < static_cast<int>(data->scopezoffset.size()))
            x = data->scopezoffset[static_cast<size_t>(n)];
        t->SetLocalPosition(Vector3(x, 0.0f, 0.0f));
    }
}

void PLH::AddPlayerWeapon(PlayerData* pd, int slot, int itemid, int uid, int skin, int muzzle, int foregrip,
                          int magazine, int scope, int stock, bool preview) {
    if (!pd || !IsWeaponSlot(slot)) return;
    RemovePlayerWeapon(pd, slot);
    GameClass::BaseItemInfo* it = Items::GetItem(itemid);
    if (!it || !it->pgo) return;
    const auto& entry = Items::iteminfo[static_cast<size_t>(itemid)];
    auto w = std::make_shared<PlayerWeaponObject>(slot, itemid, entry);
    // Only the flash kind and scale and the scope offsets of the parameters are wanted here.
    GameClass::WeaponObject data;
    GUIDevWeapon::LoadWeaponData(data, "c", it->codename, false);

    GameObject* model = engine::Instantiate(it->pgo.get());
    model->name = fmt::format("weapon_{}_{}", it->codename, model->GetInstanceID());
    if (Transform* bone = model->transform()->Find("bone_muzzle")) {
        SetFlashes(w.get(), MakeFlash(PrefabGen::goMuzzle, data.muzzletype, 0, bone),
                   MakeFlash(PrefabGen::goMuzzle, data.muzzletype, 1, bone));
        w->muzzlescale = data.muzzlescale;
    }
    InitBones(w.get(), model);
    w->Store(model);
    w->SetPosition(0, pd);

    w->skinid = skin;
    w->scopeid = scope;
    w->muzzleid = muzzle;
    w->foregripid = foregrip;
    w->stockid = stock;
    w->magazineid = magazine;

    const std::string fire = "sounds/s_" + it->codename;
    if (Main::UseNewWeaponData && WeaponDataHandler::Instance) {
        WeaponDataHandler::Instance->LoadFireSoundAsync(w, fire, fire + "_s");
    } else {
        w->sFire = engine::AudioClip::Load(fire);
        w->sFireS = engine::AudioClip::Load(fire + "_s");
    }

    for (int id : {muzzle, foregrip, magazine, scope, stock}) CreateWeaponAttach(w.get(), id, uid, &data);

    // Item 69 has its stock and magazine in the weapon's texture, items 76 and 79 the magazine.
    const bool withStock = itemid == 69;
    const bool withMagazine = itemid == 69 || itemid == 76 || itemid == 79;
    WSkin::ApplySkin(itemid, skin, scope, w->Renderer(), withStock ? RendererOf(w->goStock) : nullptr,
                     withMagazine ? RendererOf(w->goMagazine) : nullptr);

    model->SetActive(preview);
    pd->wpn[static_cast<size_t>(slot)] = w;
    if (PLHHooks::deathCamFirstPerson() && Main::DeathCamFirstPersonNew)
        SceneObjectExtensions::ChangeLayers(model, pd->SpectatingMode ? 15 : 0);
}

void PLH::RemovePlayerWeapon(PlayerData* pl, int slot) {
    if (!pl || !IsWeaponSlot(slot)) return;
    auto& w = pl->wpn[static_cast<size_t>(slot)];
    if (!w) return;
    w->Remove();
    w.reset();
}

void PLH::RemovePlayerWeapons(PlayerData* pl) {
    for (int i = 0; i < kWeaponSlots; ++i) RemovePlayerWeapon(pl, i);
}

void PLH::SelectWeapon(int id, int slot) {
    PlayerData* p = Get(id);
    if (!p || !IsWeaponSlot(slot) || !p->wpn[static_cast<size_t>(slot)]) return;
    if (p->currwpn) {
        p->currwpn->SetActive(false);
        p->currwpn->DeactivateDeathCamWeapon();
    }
    p->currwpn = p->wpn[static_cast<size_t>(slot)];
    if (p->po && p->po->go && p->po->go->activeSelf() && p->po->anim && p->po->anim->isActiveAndEnabled()) {
        p->po->anim->SetInteger("weapon_class", slot);
        p->po->anim->CrossFade("weapon_draw", 0.15f);
    }
    p->currwpn->SetActive(true);
    p->currwpn->SetPosition(0, p);
    if (PLHHooks::deathCamFirstPerson() && Main::DeathCamFirstPersonNew && PLHHooks::deathCamShown() &&
        PLHHooks::deathCamFollowId() == id)
        p->currwpn->ActivateDeathCamWeapon(id);
    PLHUtil::UpdateWeaponSpine(p);
    UpdatePlayerUISpecBarWeapon(p);
}

void PLH::ClearWeapon(int id, int slot) {
    // The weapon in the hands stays recorded; the next selection replaces it.
    RemovePlayerWeapon(Get(id), slot);
}

void PLH::ClearWeapons(int id) {
    PlayerData* p = Get(id);
    if (!p) return;
    RemovePlayerWeapons(p);
    p->currwpn.reset();
    if (!p->localplayer) return;
    PLHHooks::localWeaponsCleared();
}
