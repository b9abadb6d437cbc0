// A generated loadout (`WeaponPreset`) and the steps of a weapon's progress (`WeaponProgress`,
// with what a step unlocks in `ProgressContent`).
#pragma once

#include <array>
#include <memory>

#include "core/GameClassFwd.h"

namespace GameClass {

class WeaponPreset {
public:
    std::array<std::shared_ptr<BaseItemInfo>, 5> it;  // by slot
};

class ProgressContent {
public:
    int unlock_type = 0;
    int unlock_id = 0;  // catalogue id
    std::shared_ptr<BaseItemInfo> unlock_item;
};

class WeaponProgress {
public:
    int id = 0;  // step number
    int require_type = 0;
    int require_count = 0;
    // Each empty when the step unlocks nothing of that kind.
    std::shared_ptr<ProgressContent> pc, fc;
};

}  // namespace GameClass
