// Random five-slot loadouts of the voxel mode: per slot a list of catalogue ids (a normal and a
// haste one), an id drawn uniformly from the list. An id listed several times is that much more
// likely. Static only; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/WeaponProgress.h"

class WeaponPresetGen {
public:
    WeaponPresetGen() = delete;

    static const std::vector<int> pitem, sitem, mitem, titem, bitem;
    static const std::vector<int> hpitem, hsitem, hmitem, htitem, hbitem;

    // Slots 0 to 4, each drawn with GetRandomItem.
    static GameClass::WeaponPreset Generate(bool haste);
    // None for a slot outside 0-4 or an id the catalogue lacks.
    static std::shared_ptr<GameClass::BaseItemInfo> GetRandomItem(int weaponslot, bool haste);
};
