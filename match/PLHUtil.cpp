#include "match/PLHUtil.h"

namespace {

// A bone anywhere below the named character.
GameObject* FindBone(std::string_view name, std::string_view bone) {
    GameObject* go = GameObject::Find(name, true);
    if (!go) return nullptr;
    for (Transform* t : go->GetComponentsInChildren<Transform>(true))
        if (t->gameObject()->name == bone) return t->gameObject();
    return nullptr;
}

}  // namespace

GameObject* PLHUtil::FindHand_R(std::string_view name) {
    return FindBone(name, "Hand_R");
}
GameObject* PLHUtil::FindSpine1(std::string_view name) {
    return FindBone(name, "Spine1");
}
GameObject* PLHUtil::FindHip_R(std::string_view name) {
    return FindBone(name, "Hip_R");
}

// The power-up templates are preloaded here once they exist.
void PLHUtil::IntiVoxel() {}
