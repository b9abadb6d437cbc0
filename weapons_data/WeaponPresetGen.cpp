/*
 * Draws each slot of a loadout independently from fixed id lists and resolves the id through the
 * item catalogue, which must be filled beforehand.
 */
#include "weapons_data/WeaponPresetGen.h"

#include "core/EngineNames.h"
#include "core/Items.h"

const std::vector<int> WeaponPresetGen::pitem = {41, 39, 35, 37, 54, 47, 23, 40, 52, 48, 24};
const std::vector<int> WeaponPresetGen::sitem = {4, 5, 8, 10};
// Four of the six entries are 71, so it comes up two times in three, while 14 and 31 have one
// chance in six each.
const std::vector<int> WeaponPresetGen::mitem = {14, 31, 71, 71, 71, 71};
const std::vector<int> WeaponPresetGen::titem = {64, 65, 66};
const std::vector<int> WeaponPresetGen::bitem = {70};
const std::vector<int> WeaponPresetGen::hpitem = {1, 51, 33, 34, 32};
const std::vector<int> WeaponPresetGen::hsitem = {2, 15};
const std::vector<int> WeaponPresetGen::hmitem = {3, 68, 69};
const std::vector<int> WeaponPresetGen::htitem = {64, 65, 66};
const std::vector<int> WeaponPresetGen::hbitem = {70};

GameClass::WeaponPreset WeaponPresetGen::Generate(bool haste) {
    GameClass::WeaponPreset p;
    for (int slot = 0; slot < 5; ++slot) p.it[static_cast<size_t>(slot)] = GetRandomItem(slot, haste);
    return p;
}

std::shared_ptr<GameClass::BaseItemInfo> WeaponPresetGen::GetRandomItem(int weaponslot, bool haste) {
    // Both tables are indexed by slot and must keep the same slot order.
    static const std::vector<int>* const normal[] = {&pitem, &sitem, &mitem, &titem, &bitem};
    static const std::vector<int>* const fast[] = {&hpitem, &hsitem, &hmitem, &htitem, &hbitem};
    if (weaponslot < 0 || weaponslot > 4) return nullptr;
    const auto& list = *(haste ? fast : normal)[weaponslot];
    const int id = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    // The id indexes the catalogue directly, so it must reach at least the highest listed id, 71.
    return Items::iteminfo[static_cast<size_t>(id)];
}
