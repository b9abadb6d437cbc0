/*
 * Switches existing materials to the standard shader in place, so other displays sharing those
 * materials change with them. The AutoChange methods test the quality setting, while the
 * SetStandard methods act regardless of it.
 */
#include "world/ShaderChanger.h"

#include "core/BaseItemInfo.h"
#include "core/Game.h"
#include "core/Items.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace {

void ToStandard(engine::Material* m, float metallic) {
    if (!m) return;
    m->SetShader(engine::Shader::Find("Standard"));
    m->SetFloat("_Metallic", metallic);
    m->SetFloat("_Glossiness", 0.0f);
}

}  // namespace

void ShaderChanger::AutoChange() {
    if (Game::shaderquality != 0) SetStandard();
}

void ShaderChanger::AutoChange(GameObject* go) {
    if (Game::shaderquality != 0) SetStandard(go);
}

void ShaderChanger::SetStandard() {
    GameObject* world = GameObject::Find("solid_group_world", true);
    auto* mr = world ? world->GetComponent<engine::MeshRenderer>() : nullptr;
    // Without a world renderer the item models are left as they are too.
    if (!mr) return;
    for (auto& m : mr->sharedMaterials) ToStandard(m.get(), 0.0f);
    for (int id = 0; id < Items::MAX_ITEMS; ++id) {
        auto& item = Items::iteminfo[static_cast<size_t>(id)];
        // Item slots may be empty or have no model.
        if (!item || !item->pgo) continue;
        // Item models get a metallic value of 0.25, where the world gets 0.
        if (auto* imr = item->pgo->GetComponent<engine::MeshRenderer>())
            ToStandard(imr->sharedMaterial().get(), 0.25f);
    }
}

void ShaderChanger::SetStandard(GameObject* go) {
    auto* mr = go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
    if (mr) ToStandard(mr->sharedMaterial().get(), 0.0f);
}
