/*
 * Replaces entries in the material slots of the world's renderer, either at once or over time.
 * SetTheme and Activate finish within the call, while ActivateAnimationWorld stores its materials
 * and a timetable in one component on the world object, whose Update carries the change out. Each
 * entry point does nothing when the world's renderer is not found.
 */
#include "world/ShaderMod.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "core/Log.h"
#include "core/TEX.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"

// The component that runs the animation, reused by later calls until it is destroyed.
ShaderMod* ShaderMod::cs = nullptr;

namespace {

struct ThemeSwap {
    std::string_view texture;
    std::string_view material;
};

// Several textures may share a replacement, but each texture appears once, so the search can stop
// at its first match.
constexpr ThemeSwap kThemeSwaps[] = {
    {"floor00", "materials/mat_FLOOR11"}, {"floor09", "materials/mat_FLOOR11"},
    {"floor07", "materials/mat_FLOOR13"}, {"floor02", "materials/mat_FLOOR12"},
    {"floor03", "materials/mat_FLOOR12"}, {"wall00", "materials/mat_WALL13"},
    {"wall03", "materials/mat_WALL14"},
};

engine::MeshRenderer* WorldRenderer() {
    GameObject* world = GameObject::Find("solid_group_world", true);
    return world ? world->GetComponent<engine::MeshRenderer>() : nullptr;
}

// The single colour as an 8 x 8 texture on a diffuse material, and the flat white one.
std::pair<std::shared_ptr<engine::Material>, std::shared_ptr<engine::Material>> MakeMaterials(int r, int g,
                                                                                              int b) {
    auto tex = TEX::GenerateTexture(Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f), "world", true);
    auto replace = engine::Material::Create("Mobile/Diffuse");
    replace->SetMainTexture(tex);
    replace->SetMainTextureScale(Vector2(8.0f, 8.0f));
    auto flash = engine::Material::Create("Unlit/Color");
    flash->SetMainTexture(TEX::tWhite);
    return {replace, flash};
}

}  // namespace

void ShaderMod::SetTheme(int) {
    engine::MeshRenderer* mr = WorldRenderer();
    if (!mr) return;
    // Works on a copy of the list, which takes effect when it is handed back at the end.
    auto mats = mr->materials();
    for (auto& m : mats) {
        auto tex = m ? m->mainTexture() : nullptr;
        if (!tex) continue;
        for (const auto& swap : kThemeSwaps) {
            if (tex->name != swap.texture) continue;
            // If the replacement fails to load, the slot keeps its old material.
            if (auto replacement = engine::Material::Load(swap.material)) m = replacement;
            break;
        }
    }
    mr->SetMaterials(std::move(mats));
}

void ShaderMod::Activate(int r, int g, int b) {
    engine::MeshRenderer* world = WorldRenderer();
    if (!world) return;
    auto [replace, flash] = MakeMaterials(r, g, b);
    for (auto& m : world->sharedMaterials) {
        // Logged before the slot is overwritten, while the old name is still there.
        Log::Add(fmt::format("mat name: {}", m ? m->name : std::string()));
        m = replace;
    }
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (auto* mr : root->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (mr != world)
                for (auto& m : mr->sharedMaterials) m = flash;
}

void ShaderMod::ActivateAnimationWorld(int r, int g, int b) {
    engine::MeshRenderer* world = WorldRenderer();
    if (!world) return;
    if (!cs) cs = world->gameObject()->AddComponent<ShaderMod>();
    auto [replace, flash] = MakeMaterials(r, g, b);
    cs->anim_replace = replace;
    cs->anim_flash = flash;
    cs->anim_mr = world;
    // A copy of the present slots; Update changes entries here and writes the whole list back.
    cs->anim_mats = world->sharedMaterials;
    const size_t n = cs->anim_mats.size();
    cs->anim_time0.assign(n, 0.0f);
    cs->anim_time1.assign(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        // Slot 3 flashes from 0.30 s after the call and takes its colour after 0.32 s.
        cs->anim_time0[i] = Time::time() + 0.1f * static_cast<float>(i);
        cs->anim_time1[i] = cs->anim_time0[i] + 0.02f;
    }
}

void ShaderMod::OnDestroy() {
    // Another instance's registration must survive this one's end.
    if (cs == this) cs = nullptr;
}

void ShaderMod::Update() {
    if (anim_mats.empty() || !anim_mr) return;
    const float now = Time::time();
    for (size_t i = 0; i < anim_mats.size() && i < anim_time0.size(); ++i) {
        // The later time is tested first, because past it the earlier one has passed as well. A
        // frame longer than the flash can go straight to the final colour.
        if (now > anim_time1[i])
            anim_mats[i] = anim_replace;
        else if (now > anim_time0[i])
            anim_mats[i] = anim_flash;
    }
    // Written on each update, even after the last slot has changed, so slot changes made elsewhere
    // on this renderer are overwritten.
    anim_mr->SetSharedMaterials(anim_mats);
}
