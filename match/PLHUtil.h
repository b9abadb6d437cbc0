// The shared skeleton of every character body: bones by path, the fourteen box colliders (trigger hit
// boxes on a living body, or rigid bodies with character joints on a ragdoll), the ragdoll templates
// per skin and the spawning of a ragdoll at a death, the hit lookup from a collider back to a player
// and hit box, line-of-sight tests to a body, and the power-up and planted-bomb objects the game
// server announces. Everything here tolerates missing bones, templates and bodies.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "core/Layers.h"
#include "core/PlayerData.h"

class CEntBomb;
class CFuncBreakable;
namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class PLHUtil {
public:
    static constexpr const char* bone_root = "Bone_Root";
    static constexpr const char* b_spine1 = "B_Spine1";
    static constexpr const char* b_spine2 = "B_Spine2";
    static constexpr const char* b_spine3 = "B_Spine3";
    static constexpr const char* b_spine4 = "B_Spine4";
    static constexpr const char* b_neck = "B_Neck";
    static constexpr const char* b_head = "B_Head";
    static constexpr const char* b_shoulder_l = "B_Shoulder_L";
    static constexpr const char* b_shoulder_r = "B_Shoulder_R";
    static constexpr const char* b_arm_l = "B_Arm_L";
    static constexpr const char* b_arm_r = "B_Arm_R";
    static constexpr const char* b_hand_l = "B_Hand_L";
    static constexpr const char* b_hand_r = "B_Hand_R";
    static constexpr const char* b_hip_l = "B_Hip_L";
    static constexpr const char* b_hip_r = "B_Hip_R";
    static constexpr const char* b_knee_l = "B_Knee_L";
    static constexpr const char* b_knee_r = "B_Knee_R";

    static constexpr int kBones = 16;
    static constexpr int kHitBoxes = 17;
    // The default local pose of each bone of the list (FindBones order).
    static const std::array<Vector3, kBones> _dpos, _drot;
    // Points on a body, relative to its root, that the fixed line-of-sight tests aim at.
    static const std::array<Vector3, 14> fixedpos;
    static const std::array<Vector3, 16> fixedpos15;

    // The ragdoll templates by player skin and by zombie skin: each a body template with its joined
    // boxes, hidden. They are templates, not scene objects, so no search or count of the scene meets
    // them.
    static std::array<std::shared_ptr<Template>, 12> pgoRD;
    static std::array<std::shared_ptr<Template>, 4> pgoZombieRD;
    // The preloaded power-ups of the voxel world and the bomb marker template.
    static Ref<GameObject> m_PowerupArmor, m_PowerupDamage, m_PowerupHealth, m_PowerupReload, m_PowerupSpeed;
    static std::shared_ptr<Template> pgoBombUI;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();

    // Bones.
    static std::array<GameObject*, kBones> FindBones(GameObject* go);
    static GameObject* FindHand_R(std::string_view name);
    static GameObject* FindSpine1(std::string_view name);
    static GameObject* FindHip_R(std::string_view name);
    // The hit boxes on a living body, as triggers, with its hit-box table filled.
    static void CreateHB(GameClass::PlayerObject* po);
    // The fourteen boxes on a body: triggers, or rigid bodies joined by character joints.
    static void AcceptRD(GameObject* go, bool trigger);
    // One bone's box; returns the bone's new rigid body (none for a trigger).
    static engine::Rigidbody* AddCJ(GameObject* go, engine::Rigidbody* prb, bool trigger, Vector3 rotation,
                                    Vector3 size, Vector3 center);
    static void ChangeLayers(GameObject* go, int layer);
    // The slot-0 weapon on the back and the slot-1 weapon on the right hip, unless in the hands.
    static void UpdateWeaponSpine(GameClass::PlayerData* pl);

    // Ragdolls.
    // The ragdoll template of the skin made from its body template. One made from the same body
    // template before, in an earlier match, is taken again.
    static std::shared_ptr<Template> CreateRD(GameClass::EntityTypes kind,
                                              const std::shared_ptr<Template>& tmpl, int skin);
    static void DestroyAllRD(GameClass::EntityTypes kind);
    // A ragdoll of the skin at the pose; the local player's falls from the default pose, another's
    // from the living body `org`; `dir` pushes it (zero: no push). None without a template.
    static GameObject* InstantiateRD(GameClass::EntityTypes kind, GameObject* org, int skin, bool local,
                                     Vector3 pos, Vector3 rot, Vector3 dir);
    static void SetTransformDefault(GameObject* go);
    static void CopyTransform(GameObject* go, GameObject* go2, bool kinematic);

    // Hits and sight. The line-of-sight tests cast on the layers of the weapon's hit-scan rays: every
    // layer but ragdolls, the death camera and clip (the weapon checks that its mask agrees).
    static constexpr int kShotMask = ~(1 << Layers::Ragdoll | 1 << Layers::Deathcam | 1 << Layers::Clip);
    static std::optional<GameClass::HitData> GetHitData(const engine::Collider* collider);
    static int GetTransformId(const GameClass::PlayerObject* po, const Transform* tr);
    static bool RaycastPlayer(const GameClass::PlayerObject* po, Vector3 pos, float maxdist);
    static bool RaycastPlayerFixed(Transform* tr, Vector3 pos, float maxdist);
    static bool RaycastPlayerFixed15(Transform* tr, Vector3 pos, float maxdist);
    static CFuncBreakable* GetFuncBreakable(const engine::Collider* collider);

    // Entities.
    static void IntiVoxel();
    static void PreloadPowerup(std::string_view path, Ref<GameObject>& field);
    // A power-up of kind 0-4 (armour, damage, health, reload, speed); other kinds make nothing.
    static GameObject* CreatePowerup(int uid, Vector3 pos, int kind);
    static GameObject* CreateBomb(int uid, Vector3 pos);
    static void CreateBombUI(CEntBomb* bomb);

    // Developer dumps to the engine log, and marker spheres.
    static void DumpTransform(GameObject* go);
    static void DumpRaycastPlayerFixed(GameObject* go);
    static void DebugRaycastPlayerFixed(Transform* tr);
    static void DebugRaycastPlayerFixed15(Transform* tr);
};
