/*
 * Turns walked distance into footstep sounds. An update compares the player's distance with a
 * stored threshold, probes the ground below the feet, moves the threshold on, then picks a clip
 * variant and plays it with a slight random pitch. The local player sounds through the
 * controller's source, others through the one on their own component. The clip sets are shared by
 * all players.
 */
#include "match/PlayerAudio.h"

#include <fmt/format.h>

#include "core/Layers.h"
#include "core/PlayerData.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "match/Controll.h"

std::array<std::shared_ptr<engine::AudioClip>, 4> PlayerAudio::concrete;
std::array<std::shared_ptr<engine::AudioClip>, 4> PlayerAudio::swamp;

namespace {
constexpr float kStepLength = 1.8f;
constexpr float kStepJitter = 0.05f;
constexpr float kVoxelStepExtra = 0.6f;
constexpr float kStepVolume = 0.3f;
}  // namespace

void PlayerAudio::ResetStatic() {
    concrete = {};
    swamp = {};
}

void PlayerAudio::Init() {
    for (int i = 0; i < 4; ++i) {
        concrete[static_cast<size_t>(i)] = engine::AudioClip::Load(fmt::format("sounds/concrete{}", i));
        swamp[static_cast<size_t>(i)] = engine::AudioClip::Load(fmt::format("sounds/swamp{}", i));
    }
}

std::shared_ptr<engine::AudioClip> PlayerAudio::Clip(int kind, int index) {
    auto& set = kind == 1 ? swamp : concrete;
    // The mask keeps the index inside the four clips: 5 becomes 1, -1 becomes 3.
    auto& clip = set[static_cast<size_t>(index & 3)];
    if (!clip)
        clip =
            engine::AudioClip::Load(fmt::format("sounds/{}{}", kind == 1 ? "swamp" : "concrete", index & 3));
    return clip;
}

void PlayerAudio::UpdateAudio(GameClass::PlayerData* p, float, float, float) {
    if (!p || p->health == 0 || p->inAir) return;
    GameClass::PlayerComponent* pc = p->pc.get();
    if (!pc || p->dist < pc->tfs) return;
    Vector3 at = p->localplayer ? Controll::GetPlayerPos() : p->lerpPos;
    int kind = GetMaterialDown(at.x, at.y, at.z);
    // The threshold is a total distance, not a remainder: at 10.0 walked, the next step falls
    // between 11.8 and 11.85, or 0.6 later for a voxel player. It moves before the source is
    // checked, so a step without a usable source is spent, not played late.
    pc->tfs = p->dist + kStepLength + engine::Random::Range(0.0f, kStepJitter);
    if (Controll::voxelplayer) pc->tfs += kVoxelStepExtra;
    int index = engine::Random::Range(0, 4);
    if (index == pc->rnd) {
        index += engine::Random::Range(0, 2) == 1 ? 1 : -1;
        // Adding 4 first keeps the remainder from going negative: -1 wraps to 3, and 4 to 0.
        index = (index + 4) % 4;
        pc->rnd = index;
    }
    std::shared_ptr<engine::AudioClip> clip = Clip(kind, index);
    engine::AudioSource* source = p->localplayer ? Controll::asF.get() : pc->afs.get();
    if (!source || !source->isActiveAndEnabled()) return;
    source->pitch = engine::Random::Range(0.95f, 1.05f);
    if (clip) source->PlayOneShot(clip, kStepVolume);
}

int PlayerAudio::GetMaterialDown(float x, float y, float z) {
    engine::RaycastHit hit;
    // Starting slightly above the feet lets the ray cross a floor level with them; at y = 2 it
    // spans 2.05 to 1.95.
    if (!engine::Physics::Raycast(Vector3(x, y + 0.05f, z), Vector3(0, -1, 0), hit, 0.1f,
                                  Layers::CastLevelCollision))
        return 0;
    auto* mc = dynamic_cast<engine::MeshCollider*>(hit.collider.get());
    if (!mc) return 0;
    std::shared_ptr<engine::Mesh> mesh = mc->sharedMesh;
    if (!mesh) return 0;
    int sub = mesh->GetSubMeshForTriangle(hit.triangleIndex);
    auto* mr = mc->gameObject()->GetComponent<engine::MeshRenderer>();
    // Submesh and material share an index, so a mesh with more submeshes than materials falls back
    // to hard ground.
    if (sub < 0 || !mr || sub >= static_cast<int>(mr->sharedMaterials.size())) return 0;
    const auto& mat = mr->sharedMaterials[static_cast<size_t>(sub)];
    return mat && mat->name.size() >= 5 && mat->name[4] == 'L' ? 1 : 0;
}
