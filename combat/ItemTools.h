// Builds the scene objects of thrown and dropped entities: weapons and items dropped by players,
// power-ups flying to the floor and hand grenades, each with its flight (a Grenade component), its
// catalogue model and, for a server entity, its pick-up trigger. Also static display models of
// items. The static fields are the scratch state of the drop being built; each call overwrites them.
#pragma once

#include <array>
#include <optional>

#include "core/EngineNames.h"

namespace GameClass {
class BaseItemInfo;
}
class Grenade;

class ItemTools {
public:
    // Attachment item ids of muzzle, foregrip, magazine, scope and stock, then the skin id.
    using Data = std::optional<std::array<int, 12>>;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // Preloads the power-up floor ring of the voxel world.
    static void IntiVoxel();
    // The local player's view angles (pitch, yaw), eye position and velocity into lr, lp and lv.
    static void GetPlayerData();
    static void GetPlayerData(float& rx, float& ry, Vector3& pos, Vector3& vel);
    static void CalcVectors(float rx, float ry);

    static GameObject* Drop(GameClass::BaseItemInfo* it, int uid, int itemid, const Data& data, Vector2 r,
                            Vector3 p, Vector3 v, float t);
    static GameObject* DropPowerup(GameClass::BaseItemInfo* it, int uid, int itemid, const Data& data,
                                   Vector2 r, Vector3 p, Vector3 v, float t);
    static GameObject* DropGrenade(GameClass::BaseItemInfo* it, int uid, int itemid, Vector2 r, Vector3 p,
                                   Vector3 v, float t);
    // An offline drop from the local player's eye; a falling player's downward speed is dropped.
    static GameObject* DropLocalPlayer(GameClass::BaseItemInfo* it, float t, int uid, int itemid);
    // A static display model (no flight, no trigger), or null without a catalogue entry.
    static GameObject* DummyItem(GameClass::BaseItemInfo* it, const Data& data);
    static GameObject* DropItem(GameClass::BaseItemInfo* it, float t, int uid, int itemid, const Data& data);
    static void AddData(const Data& data, int itemid, bool zoffset);
    // The model scale of an item (before the voxel scale).
    static float ItemScale(const GameClass::BaseItemInfo& it, int itemid);

    static Ref<GameObject> pgoObj;
    static Vector2 lr;
    static Vector3 lp, lv;
    static float lf;
    static Vector3 direction, bankingAxis, horizonAxis, rotation;
    static Ref<GameObject> temp;
    static Ref<Grenade> b;
    static Ref<GameObject> pgoPowerupBase;

private:
    static GameObject* Build(GameClass::BaseItemInfo* it, const char* prefix);
};
