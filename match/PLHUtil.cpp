#include "match/PLHUtil.h"

#include <fmt/format.h>

#include "match/CEntities.h"
namespace {

// A bone of the named character, by its path in the skeleton.
GameObject* FindBone(std::string_view name, std::string_view path) {
    return GameObject::Find(fmt::format("{}/{}", name, path), true);
}

}  // namespace

GameObject* PLHUtil::FindHand_R(std::string_view name) {
    return FindBone(name, "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4/B_Shoulder_R/B_Arm_R/B_Hand_R");
}
GameObject* PLHUtil::FindSpine1(std::string_view name) {
    return FindBone(name, "Bone_Root/B_Spine1");
}
GameObject* PLHUtil::FindHip_R(std::string_view name) {
    return FindBone(name, "Bone_Root/B_Spine1/B_Hip_R");
}

// The power-up templates are preloaded here once they exist.
void PLHUtil::IntiVoxel() {}

int PLHUtil::ragdolls = 0;

GameObject* PLHUtil::InstantiateRD(GameClass::EntityTypes, int, bool, Vector3, Vector3, Vector3) {
    ++ragdolls;
    return nullptr;
}

// The dumps come with the player bodies.
void PLHUtil::DumpTransform(engine::GameObject*) {}
void PLHUtil::DumpRaycastPlayerFixed(engine::GameObject*) {}
GameObject* PLHUtil::CreateBomb(int uid, Vector3 position) {
    GameObject* go = GameObject::Create(fmt::format("bomb_{}", uid));
    go->transform()->SetPosition(position);
    go->AddComponent<CEntBomb>()->uid = uid;
    return go;
}

GameObject* PLHUtil::CreatePowerup(int uid, Vector3 position, int kind) {
    if (kind < 0 || kind > 4) return nullptr;
    GameObject* go = GameObject::Create(fmt::format("powerup_{}", uid));
    go->transform()->SetPosition(position);
    auto* p = go->AddComponent<CEntPowerup>();
    p->uid = uid;
    p->kind = kind;
    return go;
}
