// A small weapon model for catalogue entries made in a test: a drawn body with the mount points and
// the own magazine and stock parts the first-person weapon looks for. Inactive, like a template.
#pragma once

#include <memory>
#include <string>

#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/EngineNames.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace testsupport {

inline GameObject* FakeWeaponModel() {
    auto drawn = [](GameObject* g) {
        g->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Load("Cube"));
        g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            engine::Material::Create("Mobile/Diffuse"));
    };
    GameObject* model = GameObject::Create("model");
    drawn(model);
    for (const char* bone : {"bone_muzzle", "bone_foregrip", "bone_magazine", "bone_scope", "bone_stock",
                             "weaponmodel_magazine", "weaponmodel_stock"}) {
        GameObject* part = GameObject::Create(bone);
        part->transform()->SetParent(model->transform(), false);
        if (bone[0] == 'w') drawn(part);
    }
    model->SetActive(false);
    return model;
}

// A carried weapon for an inventory slot whose catalogue entry has the model above, so that the
// first-person weapon can be built and held.
inline std::shared_ptr<GameClass::Weapon> FakeCarriedWeapon(int slot) {
    auto w = std::make_shared<GameClass::Weapon>(slot);
    w->info = std::make_shared<GameClass::BaseItemInfo>(200 + slot, 0, "fake" + std::to_string(slot));
    w->info->pgo = FakeWeaponModel();
    return w;
}

}  // namespace testsupport
