#include "combat/ItemTools.h"

#include "match/Controll.h"

std::vector<ItemTools::Drop> ItemTools::drops;

void ItemTools::ResetStatic() {
    drops.clear();
}

// The power-up base template is preloaded here once it exists.
void ItemTools::IntiVoxel() {}

void ItemTools::GetPlayerData(float& rx, float& ry, Vector3& pos, Vector3& vel) {
    rx = Controll::GetPlayerRotX();
    ry = Controll::GetPlayerRotY();
    pos = Controll::GetPlayerCameraPos();
    vel = Controll::GetPlayerSpeed();
}

void ItemTools::DropLocalPlayer(const std::shared_ptr<GameClass::Weapon>& item, float lifetime, int uid) {
    // Only the latest few matter to anyone; keep the record bounded.
    if (drops.size() >= 16) drops.erase(drops.begin());
    drops.push_back({item, lifetime, uid, Controll::GetPlayerCameraPos()});
}
