/*
 * Marks the solid block under the main camera's aim by moving one overlay box onto it.
 * BuildDamageObject has to run first, since UpdatePosition returns at once without an overlay.
 * Each later update either shows the box and records its cell, or hides it and clears the state.
 * Hiding keeps the last cell, while Reset zeroes it.
 */
#include "combat/BlockDamage.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "weapons_data/ItemGen.h"
#include "world/VoxelMap.h"

Ref<GameObject> BlockDamage::go;
std::shared_ptr<engine::Material> BlockDamage::mat;
Vector3 BlockDamage::blockPos;
bool BlockDamage::blockstate = false;

void BlockDamage::ResetStatic() {
    go = nullptr;
    mat.reset();
    blockPos = Vector3::zero();
    blockstate = false;
}

GameObject* BlockDamage::BuildDamageObject() {
    auto tex = engine::Texture2D::Load("blockdamage");
    GameObject* obj = ItemGen::BuildBox(tex, Vector3(kSize, kSize, kSize), Vector3(kPivot, kPivot, kPivot));
    // Returning here leaves an earlier overlay in place, because the old one is destroyed only
    // once its replacement is ready.
    if (!obj) return nullptr;
    obj->name = fmt::format("blockcursor_{}", obj->GetInstanceID());
    if (auto source = engine::Material::Load("materials/legacy_transparent")) {
        mat = engine::Material::Create(*source);
        mat->SetTexture("_MainTex", tex);
        obj->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    }
    obj->SetActive(false);
    if (go) Object::Destroy(go.get());
    go = obj;
    return obj;
}

void BlockDamage::UpdatePosition() {
    if (!go) return;
    engine::Camera* cam = engine::Camera::main();
    engine::RaycastHit hit;
    if (!cam) {
        HideDamage();
        return;
    }
    Transform* tr = cam->transform();
    if (!engine::Physics::Raycast(tr->position(), tr->forward(), hit, kReach)) {
        HideDamage();
        return;
    }
    // Half a unit into the surface: the block whose face was hit.
    const Vector3 in = hit.point - hit.normal * 0.5f;
    // A hit at (3.4, 5, 7.8) on a top face moves in to y 4.5 and gives cell (3, 4, 7). Truncation
    // leaves whole numbers, so the integer casts below lose nothing.
    const Vector3 c(std::trunc(in.x), std::trunc(in.y), std::trunc(in.z));
    // The ray can hit something that is not a voxel block; a cell value of zero or less then hides
    // the overlay.
    if (VoxelMap::GetBlock(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z)) <= 0) {
        HideDamage();
        return;
    }
    go->SetActive(true);
    go->transform()->SetPosition(c);
    blockPos = c;
    blockstate = true;
}

void BlockDamage::HideDamage() {
    if (go && go->activeSelf()) go->SetActive(false);
    blockstate = false;
}

void BlockDamage::Reset() {
    if (go) Object::Destroy(go.get());
    go = nullptr;
    blockPos = Vector3::zero();
    blockstate = false;
}
