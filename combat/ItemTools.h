// Dropped items and power-ups.
#pragma once

#include <memory>
#include <vector>

#include "core/EngineNames.h"

namespace GameClass {
class Weapon;
}

class ItemTools {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // Preloads the power-up base template of the voxel world.
    static void IntiVoxel();
    // The local player's view angles (pitch, yaw), eye position and velocity, as a drop sends them.
    static void GetPlayerData(float& rx, float& ry, Vector3& pos, Vector3& vel);
    // An offline drop of the item from the local player's eye, removed after `lifetime` seconds;
    // uid -1 marks an item with no server entity, which nobody can pick up. The thrown model comes
    // with the dropped items; until then the drop is recorded.
    static void DropLocalPlayer(const std::shared_ptr<GameClass::Weapon>& item, float lifetime, int uid);
    struct Drop {
        std::shared_ptr<GameClass::Weapon> item;
        float lifetime = 0.0f;
        int uid = 0;
        Vector3 pos;
    };
    static std::vector<Drop> drops;
};
