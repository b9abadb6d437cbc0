/*
 * Builds the bodies and objects that a match puts into the scene and answers whether a shot or a
 * line of sight reaches a player. Both ragdolls and hit boxes come from one table of bone boxes:
 * AcceptRD turns it into jointed physics bodies or into bare triggers. CreateRD has to run for a
 * skin before InstantiateRD can spawn its ragdoll, and CreateHB has to fill a player's hit-box
 * list before GetTransformId, GetHitData or RaycastPlayer can find anything. Powerups and bombs
 * are assembled from templates or item models and get their entity component here. The dump and
 * debug functions at the end print and draw poses in the form of the tables above.
 */
#include "match/PLHUtil.h"

#include <fmt/format.h>

#include "core/BaseItemInfo.h"
#include "core/Game.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Layers.h"
#include "core/Main.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "match/CEntities.h"
#include "match/CFuncBreakable.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "match/PLHHooks.h"
#include "match/RDFreeze.h"
#include "match/VoxelControll.h"
#include "world/Map.h"

using GameClass::EntityTypes;
using GameClass::PlayerObject;

namespace {

// The ragdoll templates made so far, each beside the body template it was made from. They outlive
// the statics' resets on purpose: a ragdoll is the same as long as its body template is the same
// loaded one, and they hold no scene objects, so nothing of one match reaches the next; a body
// template loaded afresh (after the template cache was cleared) makes its ragdoll again.
struct MadeRD {
    // Holding `from` keeps the source template alive, so a later template cannot reuse its address
    // and pass CreateRD's pointer comparison by accident.
    std::shared_ptr<Template> from, rd;
};
// Indexed by skin. CreateRD checks the skin against the sizes of pgoRD and pgoZombieRD, so these
// two arrays must be at least as long as those.
std::array<MadeRD, 12> madePlayerRD;
std::array<MadeRD, 4> madeZombieRD;

// The common stem of the head and both arm paths; the hips branch off lower, at B_Spine1.
constexpr const char* kSpine = "Bone_Root/B_Spine1/B_Spine2/B_Spine3/B_Spine4";

// The bone list, by path below the body's root.
const std::array<std::string, PLHUtil::kBones> kBonePaths = {
    "Bone_Root",
    "Bone_Root/B_Spine1",
    "Bone_Root/B_Spine1/B_Spine2",
    "Bone_Root/B_Spine1/B_Spine2/B_Spine3",
    kSpine,
    std::string(kSpine) + "/B_Neck/B_Head",
    std::string(kSpine) + "/B_Shoulder_L",
    std::string(kSpine) + "/B_Shoulder_L/B_Arm_L",
    std::string(kSpine) + "/B_Shoulder_L/B_Arm_L/B_Hand_L",
    std::string(kSpine) + "/B_Shoulder_R",
    std::string(kSpine) + "/B_Shoulder_R/B_Arm_R",
    std::string(kSpine) + "/B_Shoulder_R/B_Arm_R/B_Hand_R",
    "Bone_Root/B_Spine1/B_Hip_L",
    "Bone_Root/B_Spine1/B_Hip_L/B_Knee_L",
    "Bone_Root/B_Spine1/B_Hip_R",
    "Bone_Root/B_Spine1/B_Hip_R/B_Knee_R",
};

// The fourteen boxes, in the order they are added: the bone (index into the bone list), the bone
// its joint connects to (-1: none), the box child's rotation, the box's size and centre.
struct BoxRow {
    // `joined` is a bone index, not a row number, and it must name a bone whose row comes earlier
    // in the table.
    int bone, joined;
    // Rotation is in degrees and applies to the box's own child object, so a box can be tilted
    // against its bone without turning the bone.
    Vector3 rot, size, center;
};
// Order matters: AcceptRD looks up the joined body as it goes, so a row placed before its parent's
// row would get no joint and its limb would fall loose. Bones 0 and 4 have no box, which is why
// the head (5) and both shoulders (6 and 9) join to bone 3.
const BoxRow kBoxes[14] = {
    {1, -1, {0, 0, -0.3f}, {0.103f, 0.31f, 0.517f}, {-0.034f, 0, 0}},
    {2, 1, {0, 0, -0.3f}, {0.28f, 0.31f, 0.518f}, {-0.14f, -0.055f, 0}},
    {3, 2, {0, 0, -11.1f}, {0.312f, 0.346f, 0.552f}, {-0.141f, -0.055f, 0}},
    {5, 3, {0, 0, 0}, {0.415f, 0.415f, 0.415f}, {0, 0.12f, 0}},
    {6, 3, {-3.2f, -0.35f, 5}, {0.38f, 0.2055f, 0.2055f}, {-0.155f, 0.0255f, 0}},
    {7, 6, {-3.22f, -0.3f, 5}, {0.38f, 0.206f, 0.206f}, {-0.188f, 0.03f, 0.03f}},
    {8, 7, {0, 0, 0.7f}, {0.242f, 0.206f, 0.206f}, {-0.1027f, 0, 0}},
    {9, 3, {-3.22f, -0.3f, 5}, {0.38f, 0.2055f, 0.2055f}, {0.155f, -0.0255f, 0}},
    {10, 9, {-3.22f, -0.3f, 5}, {0.38f, 0.206f, 0.206f}, {0.188f, -0.03f, -0.03f}},
    {11, 10, {0, 0, 0.7f}, {0.242f, 0.206f, 0.206f}, {0.1027f, 0, 0}},
    {12, 1, {0, 0, 11.32f}, {0.38f, 0.24f, 0.21f}, {-0.19f, 0, 0}},
    {13, 12, {0, 0, 15.2f}, {0.378f, 0.275f, 0.24f}, {-0.179f, 0.071f, 0}},
    {14, 1, {0, 0, 11.32f}, {0.38f, 0.24f, 0.21f}, {0.189f, 0, 0}},
    {15, 14, {0, 0, 15.2f}, {0.38f, 0.275f, 0.24f}, {0.179f, -0.071f, 0}},
};

// The hit-box table: the bone (index into the bone list) whose box each hit-box number is; -1 none.
constexpr int kHitBoxBone[PLHUtil::kHitBoxes] = {1, 2, 3, 5, 9, 10, 11, 14, 15, -1, 6, 7, 8, 12, 13, -1, -1};

// The index is the powerup kind, in the same order as the cases of PowerupField; IntiVoxel pairs
// the two by number, so change them together.
const char* const kPowerups[5] = {"Prefabs/powerups/powerup_armor", "Prefabs/powerups/powerup_damage",
                                  "Prefabs/powerups/powerup_health", "Prefabs/powerups/powerup_reload",
                                  "Prefabs/powerups/powerup_speed"};

// Returns the static that holds the preloaded object of a kind, or null for a kind outside 0 to 4.
// CreatePowerup relies on that null as its range check before it indexes kPowerups.
Ref<GameObject>* PowerupField(int kind) {
    switch (kind) {
        case 0:
            return &PLHUtil::m_PowerupArmor;
        case 1:
            return &PLHUtil::m_PowerupDamage;
        case 2:
            return &PLHUtil::m_PowerupHealth;
        case 3:
            return &PLHUtil::m_PowerupReload;
        case 4:
            return &PLHUtil::m_PowerupSpeed;
        default:
            return nullptr;
    }
}

// Searches the scene by a path that begins with the body's object name, so it needs that name to
// be unique among the bodies to find the right one.
GameObject* FindBone(std::string_view name, std::string_view path) {
    return GameObject::Find(fmt::format("{}/{}", name, path), true);
}

// Gives 1 when voxel players are off, so callers can multiply by it without a check of their own.
float VoxelScale() {
    return Controll::voxelplayer ? VoxelControll::scl : 1.0f;
}

// Writes the first `count` vectors as array source text with four decimals, ready to be pasted
// into a table: (0, 0.7142, 0) becomes "new Vector3(0.0000f, 0.7142f, 0.0000f)".
std::string Vectors(const char* name, const std::array<Vector3, PLHUtil::kBones>& v, int count) {
    std::string s = fmt::format("Vector3[] {} = new Vector3[] {{ ", name);
    for (int i = 0; i < count; ++i)
        s += fmt::format("{}new Vector3({:.4f}f, {:.4f}f, {:.4f}f)", i ? ", " : "", v[i].x, v[i].y, v[i].z);
    return s + " };";
}

// Leaves a small sphere at a world point. The instance id makes each name distinct, and nothing
// here removes the spheres again.
void Marker(const Vector3& p, float scale) {
    GameObject* go = GameObject::Create("debugraycastplayerfixed_");
    go->name += std::to_string(go->GetInstanceID());
    go->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Load("Sphere"));
    go->AddComponent<engine::MeshRenderer>();
    go->transform()->SetPosition(p);
    go->transform()->SetLocalScale(Vector3(scale, scale, scale));
}

}  // namespace

// The default pose's local positions, in the order of the bone list. Each is relative to the
// bone's direct parent in the model, so the head's entry is measured from B_Neck, which is not in
// the list itself.
const std::array<Vector3, PLHUtil::kBones> PLHUtil::_dpos = {{
    {0, 0, 0},
    {0, 0.7142f, 0},
    {-0.0863f, -0.0518f, 0},
    {-0.2933f, 0, 0},
    {-0.276f, 0, 0},
    {-0.0569f, 0.0397f, 0},
    {0.0611f, -0.0438f, -0.2585f},
    {-0.3105f, -0.0345f, -0.0518f},
    {-0.3618f, 0.0001f, 0.0326f},
    {0, 0, 0.2933f},
    {0.3105f, 0.0345f, 0.0517f},
    {0.3618f, -0.0001f, -0.0326f},
    {0, 0, 0.138f},
    {-0.3623f, 0, 0},
    {0, 0, -0.138f},
    {0.3623f, 0, 0},
}};
// The local Euler angles, in degrees, that belong to the positions in _dpos; SetTransformDefault
// applies both by the same index.
const std::array<Vector3, PLHUtil::kBones> PLHUtil::_drot = {{
    {0, 0, 0},
    {0, 300, 273.3019f},
    {355.0083f, 179.7113f, 183.6555f},
    {4.9999f, 359.9702f, 10.8315f},
    {0, 0, 348.8262f},
    {16.2718f, 348.2103f, 53.3167f},
    {26.5029f, 331.6694f, 108.0374f},
    {357.748f, 33.321f, 358.3139f},
    {334.1718f, 247.9897f, 141.5632f},
    {312.0615f, 340.589f, 2.6376f},
    {356.1898f, 93.9838f, 0.401f},
    {353.5196f, 7.5251f, 337.3461f},
    {328.997f, 176.0491f, 328.7122f},
    {0, 180, 119.4886f},
    {1.7758f, 187.029f, 160.8172f},
    {0, 180, 115.8762f},
}};
// Sample points on a standing body, added to its position by RaycastPlayerFixed. They run along
// world axes and do not turn with the body. For a body at (10, 0, 5) the fourth entry gives the
// point (10, 1.6, 5).
const std::array<Vector3, 14> PLHUtil::fixedpos = {{
    {0, 0.8f, 0},
    {0, 0.9f, -0.1f},
    {0, 1.2f, -0.1f},
    {0, 1.6f, 0},
    {0.3f, 1.5f, 0},
    {0.6f, 1.5f, -0.1f},
    {0.9f, 1.5f, 0},
    {0.1f, 0.8f, 0},
    {0.1f, 0.5f, 0.1f},
    {-0.3f, 1.5f, 0},
    {-0.6f, 1.5f, -0.1f},
    {-1, 1.5f, 0},
    {-0.1f, 0.8f, 0},
    {-0.1f, 0.5f, 0.1f},
}};
// Stored as body position minus bone position, the opposite sign of fixedpos, so users subtract
// them. The sixth entry, the head, has y = -2.234 and so lies 2.234 above the body's position.
// Entries follow the bone list, as DumpRaycastPlayerFixed measures them.
const std::array<Vector3, 16> PLHUtil::fixedpos15 = {{
    {0, 0, 0},
    {0, -1.0712f, 0},
    {0.0718f, -1.1959f, -0.0454f},
    {0.0695f, -1.6358f, -0.0442f},
    {-0.0047f, -2.0419f, -0.0137f},
    {-0.0046f, -2.234f, -0.0138f},
    {-0.2112f, -2.0419f, -0.3482f},
    {-0.3535f, -1.5889f, -0.3572f},
    {-0.5813f, -1.5257f, 0.1338f},
    {0.1801f, -2.0419f, 0.4422f},
    {0.1496f, -1.5714f, 0.4993f},
    {-0.3764f, -1.5699f, 0.357f},
    {-0.1106f, -1.0712f, -0.175f},
    {-0.4314f, -0.6327f, -0.1816f},
    {0.1106f, -1.0712f, 0.175f},
    {-0.0283f, -0.5737f, 0.3436f},
}};

// The ragdolls InstantiateRD may spawn, by skin. An entry stays empty until CreateRD has run for
// that skin.
std::array<std::shared_ptr<Template>, 12> PLHUtil::pgoRD;
std::array<std::shared_ptr<Template>, 4> PLHUtil::pgoZombieRD;
// Set only by PreloadPowerup, and read by CreatePowerup when voxel players are on.
Ref<GameObject> PLHUtil::m_PowerupArmor, PLHUtil::m_PowerupDamage, PLHUtil::m_PowerupHealth,
    PLHUtil::m_PowerupReload, PLHUtil::m_PowerupSpeed;
// Loaded by the first CreateBombUI call and kept until ResetStatic.
std::shared_ptr<Template> PLHUtil::pgoBombUI;

// Drops the references but destroys no scene object. After it, CreateRD and IntiVoxel must run
// again before ragdolls and voxel powerups can be spawned; CreateRD is then cheap if its body
// template is unchanged.
void PLHUtil::ResetStatic() {
    pgoRD = {};
    pgoZombieRD = {};
    m_PowerupArmor = m_PowerupDamage = m_PowerupHealth = m_PowerupReload = m_PowerupSpeed = {};
    pgoBombUI.reset();
}

// The result keeps the bone list's numbering: a bone the model lacks leaves a null at its index,
// and a null body gives all nulls. Callers must therefore check each entry.
std::array<GameObject*, PLHUtil::kBones> PLHUtil::FindBones(GameObject* go) {
    std::array<GameObject*, kBones> out{};
    if (!go) return out;
    for (int i = 0; i < kBones; ++i)
        if (Transform* t = go->transform()->Find(kBonePaths[i])) out[i] = t->gameObject();
    return out;
}

GameObject* PLHUtil::FindHand_R(std::string_view name) {
    return FindBone(name, kBonePaths[11]);
}
GameObject* PLHUtil::FindSpine1(std::string_view name) {
    return FindBone(name, kBonePaths[1]);
}
GameObject* PLHUtil::FindHip_R(std::string_view name) {
    return FindBone(name, kBonePaths[14]);
}

// Goes down through all children, so boxes hung below the bones change layer too. A null object is
// ignored.
void PLHUtil::ChangeLayers(GameObject* go, int layer) {
    if (!go) return;
    go->layer = layer;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) ChangeLayers(t->GetChild(i)->gameObject(), layer);
}

// Adds one box to a bone. As a trigger it is only a box, and the result is null; otherwise the
// bone also gets a moving body, and a joint if `prb` is given. The returned body is what the next
// limb joins to.
engine::Rigidbody* PLHUtil::AddCJ(GameObject* go, engine::Rigidbody* prb, bool trigger, Vector3 rotation,
                                  Vector3 size, Vector3 center) {
    if (!go) return nullptr;
    // CreateHB finds the box again by this "_col" name, so the two must agree.
    GameObject* col = GameObject::Create(go->name + "_col");
    col->transform()->SetParent(go->transform(), false);
    col->transform()->SetLocalPosition(Vector3());
    col->transform()->SetLocalEulerAngles(rotation);
    col->transform()->SetLocalScale(Vector3(1, 1, 1));
    engine::Rigidbody* rb = nullptr;
    if (!trigger) {
        rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic = false;
        // A dying body is thrown hard; continuous detection keeps its thin limbs from passing
        // through walls between two physics steps.
        rb->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
        // The first box of the table has no parent body and becomes the free root of the ragdoll.
        // A limb whose parent bone is missing also lands here with null and stays unjoined.
        if (prb) {
            auto* cj = go->AddComponent<engine::CharacterJoint>();
            cj->connectedBody = prb;
            cj->anchor = Vector3();
            // The joined body's point is where the anchor is when the joint is made, so the limbs
            // stay where the pose has them.
            cj->autoConfigureConnectedAnchor = true;
        }
    }
    auto* box = col->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->center = center;
    box->isTrigger = trigger;
    return rb;
}

// Hangs the whole box table on a body. It adds new child objects on every call, so it is meant to
// run once per body.
void PLHUtil::AcceptRD(GameObject* go, bool trigger) {
    if (!go) return;
    const auto bones = FindBones(go);
    // Indexed by bone, not by row, so that `joined` can be used directly. With `trigger` set, all
    // entries stay null.
    std::array<engine::Rigidbody*, kBones> bodies{};
    for (const BoxRow& row : kBoxes) {
        engine::Rigidbody* joined = row.joined >= 0 ? bodies[static_cast<size_t>(row.joined)] : nullptr;
        bodies[static_cast<size_t>(row.bone)] =
            AddCJ(bones[static_cast<size_t>(row.bone)], joined, trigger, row.rot, row.size, row.center);
    }
    // Smooths the ragdoll's movement between physics steps; bones that were missing have no body
    // to set.
    if (!trigger)
        for (auto* rb : bodies)
            if (rb) rb->interpolation = engine::RigidbodyInterpolation::Interpolate;
}

// Gives a live player trigger boxes and records each box's transform under its hit-box number.
// Number 3, for example, maps to bone 5, so trhb[3] becomes the child "B_Head_col" of B_Head.
// Numbers without a bone are left empty.
void PLHUtil::CreateHB(PlayerObject* po) {
    if (!po || !po->go) return;
    AcceptRD(po->go.get(), true);
    const auto bones = FindBones(po->go.get());
    for (int i = 0; i < kHitBoxes; ++i) {
        po->trhb[static_cast<size_t>(i)] = {};
        const int b = kHitBoxBone[i];
        if (b < 0 || !bones[static_cast<size_t>(b)]) continue;
        Transform* bone = bones[static_cast<size_t>(b)]->transform();
        po->trhb[static_cast<size_t>(i)] = bone->Find(bone->gameObject()->name + "_col");
    }
}

// Makes or reuses the ragdoll template of a skin and publishes it for InstantiateRD. Any kind
// other than Zombie uses the player arrays. A null template or a skin beyond 12 player or 4 zombie
// entries returns null and changes nothing.
std::shared_ptr<Template> PLHUtil::CreateRD(EntityTypes kind, const std::shared_ptr<Template>& tmpl,
                                            int skin) {
    // The limbs' boxes overlap where they meet; colliding with each other they would never rest.
    engine::Physics::IgnoreLayerCollision(Layers::Ragdoll, Layers::Ragdoll);
    const bool zombie = kind == EntityTypes::Zombie;
    if (!tmpl || skin < 0 || skin >= static_cast<int>(zombie ? pgoZombieRD.size() : pgoRD.size()))
        return nullptr;
    MadeRD& made = (zombie ? madeZombieRD.data() : madePlayerRD.data())[skin];
    // Rebuilt only when the body template is a different object from last time; otherwise the
    // stored ragdoll is published again.
    if (made.from != tmpl || !made.rd) {
        GameObject* go = engine::Instantiate(*tmpl);
        if (!go) return nullptr;
        go->name = fmt::format("rd_{}", go->GetInstanceID());
        // A running animator would keep writing the bones' poses and fight the physics.
        if (auto* anim = go->GetComponent<engine::Animator>()) anim->SetEnabled(false);
        // Hidden, so the bodies and joints join the physics only in the copies.
        go->SetActive(false);
        AcceptRD(go, false);
        // Must follow AcceptRD, since the box children it adds need the ragdoll layer as well.
        ChangeLayers(go, Layers::Ragdoll);
        // The template is taken from the finished object, which is still hidden, so InstantiateRD
        // has to activate each copy.
        made = {tmpl, Template::FromObject(go, go->name)};
        Object::DestroyImmediate(go);
    }
    (zombie ? pgoZombieRD.data() : pgoRD.data())[skin] = made.rd;
    return made.rd;
}

// Acts for zombies only. It empties the published array while madeZombieRD keeps its share, so the
// next CreateRD with the same body template does not build anew.
void PLHUtil::DestroyAllRD(EntityTypes kind) {
    if (kind != EntityTypes::Zombie) return;
    for (auto& rd : pgoZombieRD) rd.reset();
}

// Spawns a ragdoll in place of a dead body, pushes it, poses it and schedules its removal. Returns
// null if CreateRD has not published this skin. `org` is used only when `local` is false.
GameObject* PLHUtil::InstantiateRD(EntityTypes kind, GameObject* org, int skin, bool local, Vector3 pos,
                                   Vector3 rot, Vector3 dir) {
    const Template* tmpl = nullptr;
    if (kind == EntityTypes::Zombie && skin >= 0 && skin <= 3)
        tmpl = pgoZombieRD[static_cast<size_t>(skin)].get();
    else if (kind == EntityTypes::Player && skin >= 0 && skin <= 11)
        tmpl = pgoRD[static_cast<size_t>(skin)].get();
    if (!tmpl) return nullptr;

    GameObject* go = engine::Instantiate(*tmpl);
    if (!go) return nullptr;
    go->name = fmt::format("drd_{}", go->GetInstanceID());
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(rot);
    const float scale = VoxelScale();
    if (Controll::voxelplayer) go->transform()->SetLocalScale(Vector3(scale, scale, scale));
    go->SetActive(true);

    // Held weapons of the dead must not stay in the world.
    for (const char* name : {"pistol_glock18", "rifle_ak47", "rifle_m4a1"}) PLH::DestroyAllNamed(name);

    // A zero direction means no push at all, not even the upward part.
    if (dir != Vector3()) {
        if (Transform* spine = go->transform()->Find(kBonePaths[3]))
            if (auto* rb = spine->gameObject()->GetComponent<engine::Rigidbody>()) {
                // For a remote body and dir (1, 0, 0) the force is (2500, 750, 0); for the local
                // one it is (1000, 250, 0). Multiplying by the voxel scale then reduces or raises
                // it along with the body's size.
                const Vector3 push =
                    local ? dir * 1000.0f + Vector3::up() * 250.0f : dir * 2500.0f + Vector3::up() * 750.0f;
                rb->AddForce(push * scale);
            }
    }
    // The local ragdoll takes the fixed default pose. A remote one copies `org`, which must still
    // be active at this point: CopyTransform skips a hidden source, and the ragdoll would keep its
    // template's pose.
    if (local)
        SetTransformDefault(go);
    else
        CopyTransform(org, go, false);
    if (Game::theme == 1) go->AddComponent<RDFreeze>();
    // The removal after five seconds is left to the hook; with the hook unset the ragdoll stays.
    PLHHooks::expire(go, 5.0f, 0);
    return go;
}

void PLHUtil::SetTransformDefault(GameObject* go) {
    const auto bones = FindBones(go);
    for (int i = 0; i < kBones; ++i) {
        if (!bones[static_cast<size_t>(i)]) continue;
        Transform* t = bones[static_cast<size_t>(i)]->transform();
        t->SetLocalPosition(_dpos[static_cast<size_t>(i)]);
        t->SetLocalEulerAngles(_drot[static_cast<size_t>(i)]);
    }
}

// Copies local positions and angles bone by bone, but not scale, and skips bones that either body
// lacks. With `kinematic` set, the target's copied bones stop being moved by physics.
void PLHUtil::CopyTransform(GameObject* go, GameObject* go2, bool kinematic) {
    if (!go || !go->activeInHierarchy() || !go2) return;
    const auto from = FindBones(go);
    const auto to = FindBones(go2);
    for (int i = 0; i < kBones; ++i) {
        GameObject* a = from[static_cast<size_t>(i)];
        GameObject* b = to[static_cast<size_t>(i)];
        if (!a || !b) continue;
        b->transform()->SetLocalPosition(a->transform()->localPosition());
        b->transform()->SetLocalEulerAngles(a->transform()->localEulerAngles());
        if (kinematic)
            if (auto* rb = b->GetComponent<engine::Rigidbody>()) rb->isKinematic = true;
    }
}

int PLHUtil::GetTransformId(const PlayerObject* po, const Transform* tr) {
    // Refusing a null transform matters: it would otherwise equal an empty trhb entry and come
    // back as a valid hit-box number.
    if (!po || !tr) return -1;
    for (int i = 0; i < kHitBoxes; ++i)
        if (po->trhb[static_cast<size_t>(i)].get() == tr) return i;
    return -1;
}

// Translates a struck collider into player slot and hit-box number by searching the boxes of every
// slot with an active body. Anything else, such as a wall, gives nullopt.
std::optional<GameClass::HitData> PLHUtil::GetHitData(const engine::Collider* collider) {
    if (!collider) return std::nullopt;
    const Transform* tr = collider->transform();
    for (int i = 0; i < PLH::kSlots; ++i) {
        const GameClass::PlayerData* p = PLH::Get(i);
        if (!p || !p->po || !p->po->go || !p->po->go->activeInHierarchy()) continue;
        const int hb = GetTransformId(p->po.get(), tr);
        if (hb >= 0) return GameClass::HitData(i, hb);
    }
    return std::nullopt;
}

// True if at least one hit box can be reached from `pos`. The line runs to the box object's
// position, which is the bone's origin and not the box's centre. The box itself must be the first
// thing struck, so a line that strikes nothing does not count here.
bool PLHUtil::RaycastPlayer(const PlayerObject* po, Vector3 pos, float maxdist) {
    if (!po || !po->go) return false;
    for (const auto& box : po->trhb) {
        if (!box) continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Linecast(pos, box->position(), hit, kShotMask)) continue;
        if (hit.collider && hit.collider->transform() == box.get() && hit.distance <= maxdist) return true;
    }
    return false;
}

namespace {

// Tests sample points around a body until one is visible. Unlike RaycastPlayer, it takes an
// unobstructed line as success, because a sample point may lie outside every collider.
template <size_t N>
bool RaycastPoints(Transform* tr, Vector3 pos, float maxdist, const std::array<Vector3, N>& offsets,
                   float sign) {
    if (!tr) return false;
    const int mask = ~(1 << Layers::IgnoreRaycast);
    for (const Vector3& off : offsets) {
        const Vector3 point = tr->position() + off * sign;
        // Too distant points are dropped one by one, so a body at the edge of the range can still
        // be seen by its nearer points.
        if (Vector3::Distance(point, pos) > maxdist) continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Linecast(pos, point, hit, mask)) return true;
        // An obstructed line still counts when the obstacle is the body itself, whether it shows
        // as the collider's transform or as the transform the hit reports.
        if (hit.distance <= maxdist &&
            ((hit.collider && hit.collider->transform() == tr) || hit.transform.get() == tr))
            return true;
    }
    return false;
}

}  // namespace

bool PLHUtil::RaycastPlayerFixed(Transform* tr, Vector3 pos, float maxdist) {
    return RaycastPoints(tr, pos, maxdist, fixedpos, 1.0f);
}

bool PLHUtil::RaycastPlayerFixed15(Transform* tr, Vector3 pos, float maxdist) {
    // The sign of -1 undoes the way fixedpos15 is stored.
    return RaycastPoints(tr, pos, maxdist, fixedpos15, -1.0f);
}

// Matches by collider identity, so only the exact collider held in `mc` counts. Returns null for
// any other collider or when there is no map.
CFuncBreakable* PLHUtil::GetFuncBreakable(const engine::Collider* collider) {
    if (!collider || !Map::cs) return nullptr;
    for (const auto& b : Map::cs->objects_break)
        if (b && b->mc.get() == collider) return b.get();
    return nullptr;
}

void PLHUtil::IntiVoxel() {
    for (int kind = 0; kind < 5; ++kind) PreloadPowerup(kPowerups[kind], *PowerupField(kind));
}

// Keeps one object per kind as the source for voxel copies, parked 5000 units up, out of sight,
// and kept across scene loads. If loading fails, `field` is left as it was.
void PLHUtil::PreloadPowerup(std::string_view path, Ref<GameObject>& field) {
    auto t = Template::Load(path);
    if (!t) return;
    GameObject* go = engine::Instantiate(*t);
    if (!go) return;
    go->name = fmt::format("powerup_{}", go->GetInstanceID());
    go->transform()->SetPosition(Vector3(0, 5000, 0));
    Object::DontDestroyOnLoad(go);
    field = go;
}

GameObject* PLHUtil::CreatePowerup(int uid, Vector3 pos, int kind) {
    Ref<GameObject>* field = PowerupField(kind);
    if (!field) return nullptr;
    GameObject* go = nullptr;
    // Voxel mode copies the preloaded object and so yields null if IntiVoxel has not filled the
    // field; the other mode loads the template on demand.
    if (Controll::voxelplayer) {
        if (*field) go = engine::Instantiate(field->get());
    } else if (auto t = Template::Load(kPowerups[kind])) {
        go = engine::Instantiate(*t);
    }
    if (!go) return nullptr;
    go->name = fmt::format("powerup_{}", go->GetInstanceID());
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(Vector3(270, 0, 0));
    // Also doubles the trigger box added below: its size of 1 covers 2 units a side.
    go->transform()->SetLocalScale(Vector3(2, 2, 2));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(1, 1, 1);
    box->center = Vector3();
    go->layer = Layers::Clip;
    // Kinematic, so the powerup hangs where it was placed instead of falling.
    go->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* p = go->AddComponent<CEntPowerup>();
    p->uid = uid;
    p->kind = kind;
    return go;
}

// Needs item 63 to exist with a loaded model; otherwise nothing is created and the hook is not
// called.
GameObject* PLHUtil::CreateBomb(int uid, Vector3 pos) {
    GameClass::BaseItemInfo* it = Items::GetItem(63);
    if (!it || !it->pgo) return nullptr;
    GameObject* go = engine::Instantiate(it->pgo.get());
    if (!go) return nullptr;
    go->SetActive(true);
    go->name = fmt::format("bomb_{}", go->GetInstanceID());
    go->transform()->SetPosition(pos + Vector3(0, 0.03f, 0));
    go->transform()->SetEulerAngles(Vector3(270, 0, 0));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(32, 32, 16);
    // Measured in the model's own units. Moving the centre by half the height puts the box between
    // z = 0 and 16, and the 270 degree turn makes that axis point up, so the trigger stands on the
    // bomb's base.
    box->center = Vector3(0, 0, 8);
    go->layer = Layers::Clip;
    auto* bomb = go->AddComponent<CEntBomb>();
    bomb->uid = uid;
    CreateBombUI(bomb);
    // Called last, so that whoever looks for the bomb finds it with its uid and label already set.
    PLHHooks::bombPlaced();
    return go;
}

// Depends on the local player's team at the moment of the call. Without a local player the bomb
// simply gets no label.
void PLHUtil::CreateBombUI(CEntBomb* bomb) {
    const GameClass::PlayerData* local = PLH::Get(Controll::localid);
    if (!bomb || !local) return;
    if (!pgoBombUI) pgoBombUI = Template::Load("prefabs/hudui/BombPoint");
    if (!pgoBombUI) return;
    GameObject* ui =
        engine::Instantiate(*pgoBombUI, Main::goCanvasDamage ? Main::goCanvasDamage->transform() : nullptr);
    if (!ui) return;
    ui->name = fmt::format("bombui_{}", ui->GetInstanceID());
    bomb->goUI = ui;
    // Inactive children are searched too, and the first text object named "Text" is taken; if
    // there is none, bomb->t stays as it was and the code below skips the wording.
    for (auto* t : ui->GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject()->name == "Text") {
            bomb->t = t;
            break;
        }
    // Team 1 sees its label at once. Team 0 gets the wording but starts with the label hidden, and
    // any other team gets an empty, hidden one. The `visible` flag is kept equal to the object's
    // active state.
    if (local->team == 1) {
        if (bomb->t) bomb->t->text = Lang::GetString("BOMB_PROTECT");
        bomb->visible = true;
        ui->SetActive(true);
    } else if (local->team == 0) {
        if (bomb->t) bomb->t->text = Lang::GetString("BOMB_DEFUSE");
        bomb->visible = false;
        ui->SetActive(false);
    } else {
        if (bomb->t) bomb->t->text.clear();
        bomb->visible = false;
        ui->SetActive(false);
    }
}

// Logs the current pose in the form of _dpos and _drot. Missing bones are skipped and later ones
// move up, so the output matches the bone list's order only for a complete body.
void PLHUtil::DumpTransform(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return;
    const auto bones = FindBones(go);
    std::array<Vector3, kBones> pos{}, rot{};
    int n = 0;
    for (GameObject* b : bones) {
        if (!b) continue;
        pos[static_cast<size_t>(n)] = b->transform()->localPosition();
        rot[static_cast<size_t>(n)] = b->transform()->localEulerAngles();
        ++n;
    }
    Debug::Log(Vectors("_dpos", pos, n));
    Debug::Log(Vectors("_drot", rot, n));
}

void PLHUtil::DumpRaycastPlayerFixed(GameObject* go) {
    if (!go) return;
    const auto bones = FindBones(go);
    std::array<Vector3, kBones> off{};
    int n = 0;
    for (GameObject* b : bones) {
        if (!b) continue;
        // Body minus bone, the sign fixedpos15 uses; the markers are placed at the bones' real
        // positions for comparison.
        off[static_cast<size_t>(n++)] = go->transform()->position() - b->transform()->position();
        Marker(b->transform()->position(), 0.1f);
    }
    Debug::Log(Vectors("_dpos", off, n));
}

void PLHUtil::DebugRaycastPlayerFixed(Transform* tr) {
    if (!tr) return;
    for (const Vector3& p : fixedpos) Marker(tr->position() + p, 0.05f);
}

void PLHUtil::DebugRaycastPlayerFixed15(Transform* tr) {
    if (!tr) return;
    // Subtracts as RaycastPlayerFixed15 does, so the spheres show exactly the points that it
    // tests.
    for (const Vector3& p : fixedpos15) Marker(tr->position() - p, 0.1f);
}
