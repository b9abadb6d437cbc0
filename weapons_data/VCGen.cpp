#include "weapons_data/VCGen.h"

Ref<GameObject> VCGen::goHandsTemplate;

GameObject* VCGen::BuildHands() {
    return nullptr;
}

void VCGen::CacheHandsTemplate() {
    GameObject* hands = BuildHands();
    if (!hands) return;
    Object::DontDestroyOnLoad(hands);
    hands->transform()->SetLocalPosition(Vector3(0, -1998, 0));
    goHandsTemplate = hands;
}
