/*
 * Builds the arms first, then hangs a copy of the item's model under the arms' root, places that
 * root under the caller's parent, and gathers the pieces into one record. The record shares the
 * arms' root object and transform, so moving it moves arms and model together. Fire sounds come
 * last because the handler's path needs the finished record to fill.
 */
#include "weapons_data/FWeapon.h"

#include <fmt/format.h>

#include "core/BaseItemInfo.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/WeaponObject.h"
#include "engine/audio/AudioClip.h"
#include "weapons_data/VCGen.h"
#include "weapons_data/WeaponDataHandler.h"
#include "weapons_data/WeaponsDataHooks.h"
#include "world/ShaderChanger.h"

using GameClass::WeaponObject;

std::shared_ptr<engine::Material> FWeapon::zombiemat;

namespace {

constexpr int kZombieHands = 87;

// Accepts null and returns null for a missing child, so the part lookups in Create need no checks
// of their own when the item has no model or its model lacks a part.
GameObject* Child(GameObject* go, const char* name) {
    if (!go) return nullptr;
    Transform* t = go->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

Ref<Transform> ChildTransform(GameObject* go, const char* name) {
    GameObject* c = Child(go, name);
    return c ? c->transform() : nullptr;
}

}  // namespace

std::shared_ptr<WeaponObject> FWeapon::Create(Transform* trParent,
                                              const std::shared_ptr<GameClass::BaseItemInfo>& it) {
    if (!it) return nullptr;

    auto hands = VCGen::BuildHands();
    // The product is about (0.0414, 0.0383, 0.0383), applied to both arms so they stay matched.
    const Vector3 armScale = Vector3(0.04875f, 0.045f, 0.045f) * 0.85f;
    for (auto& arm : {hands->goLArm[0], hands->goRArm[0]}) {
        if (!arm) continue;
        arm->transform()->SetLocalScale(armScale);
        arm->transform()->SetLocalPosition(Vector3(0, 0, 0));
    }

    if (const GameClass::PlayerData* local = WeaponsDataHooks::localPlayer())
        VCGen::SetSkin(*hands, local->skin);
    // Runs after the player's skin is set, so the zombie material replaces it; in the other order
    // the skin would win. A failed load leaves zombiemat empty, so the next zombie hands try
    // again.
    if (it->id == kZombieHands) {
        if (!zombiemat) zombiemat = engine::Material::Load("legacy_player/matskin_body_z");
        if (zombiemat) VCGen::SetSkinMaterial(*hands, zombiemat);
    }

    GameObject* model = nullptr;
    if (it->pgo) {
        model = engine::Instantiate(it->pgo.get(), hands->tr.get());
        model->transform()->SetLocalPosition(Vector3(0, 0, 0));
        // The instance id keeps copies of the same model apart by name.
        model->name = fmt::format("weaponmodel_{}", model->GetInstanceID());
    } else {
        // Without its model the weapon would be invisible and unanimated; the arms still come.
        Log::Add("weapon " + it->codename + " has no model");
    }

    Transform* root = hands->tr.get();
    // Without a parent the root stays where BuildHands left it in the hierarchy, and the offset
    // below then counts from there. The local pose is set after parenting, so it is relative to
    // the new parent.
    if (trParent) root->SetParent(trParent, false);
    root->SetLocalPosition(Vector3(0.5f, -0.5f, 0.75f));
    root->SetLocalRotation(Quaternion::identity());

    auto wo = std::make_shared<WeaponObject>();
    wo->go = hands->go;
    wo->tr = hands->tr;
    wo->goWeapon = model;
    wo->goLArm = hands->goLArm;
    wo->goRArm = hands->goRArm;
    wo->it = it;
    wo->goMagazine = Child(model, "weaponmodel_magazine");
    wo->goStock = Child(model, "weaponmodel_stock");
    wo->trBoneMuzzle = ChildTransform(model, "bone_muzzle");
    wo->trBoneForegrip = ChildTransform(model, "bone_foregrip");
    wo->trBoneMagazine = ChildTransform(model, "bone_magazine");
    wo->trBoneScope = ChildTransform(model, "bone_scope");
    wo->trBoneStock = ChildTransform(model, "bone_stock");

    // Both paths use the same pair of names: codename "x" gives "sounds/s_x" and "sounds/s_x_s".
    const std::string fire = "sounds/s_" + it->codename;
    if (Main::UseNewWeaponData && WeaponDataHandler::Instance) {
        // No clip is assigned here, so code using the returned record should not assume sFire and
        // sFireS are already set.
        WeaponDataHandler::Instance->LoadFireSoundAsync(wo, fire, fire + "_s");
    } else {
        wo->sFire = engine::AudioClip::Load(fire);
        wo->sFireS = engine::AudioClip::Load(fire + "_s");
    }

    ShaderChanger::AutoChange(wo->goLArm[0].get());
    return wo;
}
