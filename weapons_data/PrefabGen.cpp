/*
 * Builds inactive muzzle-flash objects by copying two loaded templates and giving their named
 * children additive materials. CreateMuzzles fills the object grids through BuildMuzzleF and
 * BuildMuzzle, which also store their materials in grids by kind and variant. SetTheme works on
 * those stored materials, so it can recolour flashes without finding the objects. BuildCursor
 * stands apart and assembles a one-block mesh with the shared builders.
 */
#include "weapons_data/PrefabGen.h"

#include <fmt/format.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "weapons_data/WeaponsDataHooks.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

int PrefabGen::theme = 0;
PrefabGen::MaterialGrid PrefabGen::mMat{};
PrefabGen::MaterialGrid PrefabGen::mMat_s{};
PrefabGen::MaterialGrid PrefabGen::mMatF{};
PrefabGen::ObjectGrid PrefabGen::goMuzzleF{};
PrefabGen::ObjectGrid PrefabGen::goMuzzle{};
std::shared_ptr<Template> PrefabGen::pgoMuzzleF;
std::shared_ptr<Template> PrefabGen::pgoMuzzle;

namespace {

// Run before any grid access: a negative id cast to size_t would become a huge index.
bool ValidCell(int id, int v) {
    return id >= 0 && id < PrefabGen::kFlashKinds && (v == 0 || v == 1);
}

// A copy of the additive particle material showing the flash texture; smoke and the empty kind are
// faint.
std::shared_ptr<engine::Material> FlashMaterial(int id, const std::string& texture) {
    // Works on a copy so that the tint and texture set here stay out of the loaded material and
    // the other cells.
    auto base = engine::Material::Load("materials/particle_additive");
    auto mat = base ? engine::Material::Create(*base) : engine::Material::Create("Particles/Additive");
    if (auto tex = engine::Texture2D::Load(texture)) mat->SetTexture("_MainTex", tex);
    // SetTheme skips these same two kinds; a change to the list has to be made in both places.
    if (id == 5 || id == 6) mat->SetColor("_TintColor", Color{0.5f, 0.5f, 0.5f, 0.15f});
    return mat;
}

void SetChildMaterial(GameObject* go, const char* child, const std::shared_ptr<engine::Material>& mat) {
    Transform* t = go->transform()->Find(child);
    // A missing child or renderer is passed over, leaving the rest of the flash usable.
    if (!t) return;
    if (auto* mr = t->gameObject()->GetComponent<engine::MeshRenderer>()) mr->SetSharedMaterial(mat);
}

// A copy of the template at the world origin, inactive, named prefix + its instance id.
GameObject* CopyTemplate(const Template& t, const char* prefix) {
    GameObject* go = engine::Instantiate(t, Vector3(0, 0, 0), Quaternion::identity());
    if (!go) return nullptr;
    go->name = fmt::format("{}{}", prefix, go->GetInstanceID());
    return go;
}

}  // namespace

void PrefabGen::CreateMuzzles() {
    for (int kind = 0; kind < kFlashKinds; ++kind) {
        const auto k = static_cast<size_t>(kind);
        for (int v = 0; v < 2; ++v) {
            GameObject* go = BuildMuzzleF(kind, v);
            // A cell whose build failed stores null, so readers of the grids must check it.
            if (go) Object::DontDestroyOnLoad(go);
            goMuzzleF[k][static_cast<size_t>(v)] = go;
        }
        for (int v = 0; v < 2; ++v) {
            GameObject* go = BuildMuzzle(kind, v);
            if (go) Object::DontDestroyOnLoad(go);
            goMuzzle[k][static_cast<size_t>(v)] = go;
        }
    }
}

GameObject* PrefabGen::BuildMuzzleF(int id, int v) {
    if (!ValidCell(id, v)) return nullptr;
    // Loaded on first use and then held; after a failed load the pointer stays null and the next
    // call tries again.
    if (!pgoMuzzleF) pgoMuzzleF = Template::Load("prefabs/MuzzleF");
    auto mat = FlashMaterial(id, fmt::format("muzzletex/Muzzle{}_{}", id, v));
    // Stored before the template check, so the material cell is filled even when no object can be
    // made.
    mMatF[static_cast<size_t>(id)][static_cast<size_t>(v)] = mat;
    if (!pgoMuzzleF) return nullptr;
    GameObject* go = CopyTemplate(*pgoMuzzleF, "muzzlef_");
    if (!go) return nullptr;
    SetChildMaterial(go, "Front", mat);
    go->SetActive(false);
    return go;
}

GameObject* PrefabGen::BuildMuzzle(int id, int v) {
    if (!ValidCell(id, v)) return nullptr;
    if (!pgoMuzzle) pgoMuzzle = Template::Load("prefabs/Muzzle");
    const std::string name = fmt::format("muzzletex/Muzzle{}_{}", id, v);
    auto front = FlashMaterial(id, name);
    // The sides use their own texture, named with a trailing s: kind 2, variant 1 takes
    // muzzletex/Muzzle2_1 in front and muzzletex/Muzzle2_1s on both sides.
    auto sides = FlashMaterial(id, name + "s");
    mMat[static_cast<size_t>(id)][static_cast<size_t>(v)] = front;
    mMat_s[static_cast<size_t>(id)][static_cast<size_t>(v)] = sides;
    if (!pgoMuzzle) return nullptr;
    GameObject* go = CopyTemplate(*pgoMuzzle, "muzzle_");
    if (!go) return nullptr;
    SetChildMaterial(go, "Front", front);
    SetChildMaterial(go, "Side0", sides);
    SetChildMaterial(go, "Side1", sides);
    go->SetActive(false);
    return go;
}

GameObject* PrefabGen::BuildCursor(const Vector3& pos, int block, const Color& c) {
    GameObject* go = GameObject::Create(fmt::format("cursor_{}", Time::time()));
    go->transform()->SetPosition(pos);
    GameObject* obj = GameObject::Create("obj");
    obj->transform()->SetParent(go->transform(), false);
    obj->transform()->SetLocalPosition(Vector3(0, 0, 0));
    obj->AddComponent<engine::MeshRenderer>();
    auto* mf = obj->AddComponent<engine::MeshFilter>();
    // The builders are static and take no mesh argument, so no other mesh may be built between
    // Create and ToMesh.
    _MeshBuilder::Create();
    _BlockBuilder::BuildFree(block, Vector3(0, 0, 0), c);
    mf->SetMesh(_MeshBuilder::ToMesh());
    return go;
}

void PrefabGen::SetTheme(int theme_) {
    // Values other than 0 and 1 are only recorded.
    theme = theme_;
    if (theme_ == 0) {
        const Color plain{0.5f, 0.5f, 0.5f, 0.5f};
        for (int kind = 0; kind < kFlashKinds; ++kind) {
            if (kind == 5 || kind == 6) continue;  // smoke and empty keep their faint tint
            for (auto* grid : {&mMat, &mMat_s, &mMatF}) {
                for (auto& m : (*grid)[static_cast<size_t>(kind)])
                    if (m) m->SetColor("_TintColor", plain);
            }
        }
    } else if (theme_ == 1) {
        if (engine::Camera* cam = WeaponsDataHooks::playerCamera()) {
            cam->clearFlags = engine::CameraClearFlags::SolidColor;
            cam->backgroundColor = Color{2.0f / 255.0f, 49.0f / 255.0f, 83.0f / 255.0f, 1.0f};
        }
    }
}

void PrefabGen::ResetStatic() {
    theme = 0;
    mMat = {};
    mMat_s = {};
    mMatF = {};
    goMuzzleF = {};
    goMuzzle = {};
    // With the templates dropped, the next build loads them again.
    pgoMuzzleF.reset();
    pgoMuzzle.reset();
}
