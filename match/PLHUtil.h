// Helpers of the player table.
#pragma once

#include <string_view>

#include "core/EngineNames.h"
#include "core/PlayerData.h"

class PLHUtil {
public:
    // The right-hand, upper-spine and right-hip bones of the character object with that name.
    static GameObject* FindHand_R(std::string_view name);
    static GameObject* FindSpine1(std::string_view name);
    static GameObject* FindHip_R(std::string_view name);
    // Preloads the power-up templates of the voxel world.
    static void IntiVoxel();
    // Developer aids: write a body's bones, or its fixed ray-cast pose, to the engine log.
    static void DumpTransform(engine::GameObject* go);
    static void DumpRaycastPlayerFixed(engine::GameObject* go);
    // Places the planted bomb with the uid at the position; its model and marker come with the
    // entity templates.
    static GameObject* CreateBomb(int uid, Vector3 position);
    // Places a power-up of kind 0-4 (armour, damage, health, reload, speed); other kinds place nothing.
    static GameObject* CreatePowerup(int uid, Vector3 position, int kind);
    // A ragdoll of the skin falling from the pose with the push; counted until the ragdoll
    // templates exist.
    static GameObject* InstantiateRD(GameClass::EntityTypes kind, int skin, bool local, Vector3 pos,
                                     Vector3 rot, Vector3 dir);
    static int ragdolls;
    static void ResetStatic() { ragdolls = 0; }
};
