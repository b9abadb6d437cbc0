// Helpers of the player table.
#pragma once

#include <string_view>

#include "core/EngineNames.h"

class PLHUtil {
public:
    // The right-hand, upper-spine and right-hip bones of the character object with that name.
    static GameObject* FindHand_R(std::string_view name);
    static GameObject* FindSpine1(std::string_view name);
    static GameObject* FindHip_R(std::string_view name);
    // Preloads the power-up templates of the voxel world.
    static void IntiVoxel();
};
