// The game client's hooks that the combat layer answers: bullet holes, the local weapon's ammunition,
// selection and bomb flag, and the voxel world's breaks with their effects, bullet holes and falling
// debris pieces.
#include <fmt/format.h>

#include <memory>

#include "combat/CombatModule.h"
#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/VDestr.h"
#include "core/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "net/ClientHooks.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelMultList.h"
#include "world/_MeshBuilder.h"

namespace {

// A block broken by a player: cleared and re-meshed at once, with glass or block splinters.
void AttackBlock(int x, int y, int z) {
    const int type = VoxelMap::GetBlock(x, y, z);
    if (type <= 0) return;
    const Color c = VoxelMap::GetLastColorFixed();
    VoxelMap::SetBlock(x, y, z, Color::white(), 0);
    VoxelMap::RenderBlock(x, y, z);
    VoxelMap::TryRenderGlass();
    Misc::DeleteHoles(x, y, z);
    if (type == VoxelAtlas::FlagGlassDynamic)
        Misc::CreateGlassFX(x, y, z, c);
    else
        Misc::CreateBlockFX(x, y, z, c);
}

// Dynamic glass in a destroyed box breaks where it stands; it never falls.
bool BreakGlass(int x, int y, int z) {
    if (VoxelMap::GetBlock(x, y, z) != VoxelAtlas::FlagGlassDynamic) return false;
    const Color color = VoxelMap::GetLastColor();
    VoxelMap::SetBlock(x, y, z, Color::white(), 0);
    Misc::CreateGlassFX(x, y, z, color);
    return true;
}

// Client::CreateDestr's piece: the mesh builder's mesh as a falling trigger body that reports fall
// damage and goes after `lifetime` seconds.
void CreateDebrisPiece(Vector3 position, float lifetime, Vector3 torque, int blockcount) {
    if (_MeshBuilder::GetVerticesCount() == 0) {
        _MeshBuilder::mesh.reset();
        return;
    }
    GameObject* go = GameObject::Create("destr");
    go->name = fmt::format("destr_{}", go->GetInstanceID());
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    std::shared_ptr<engine::Mesh> mesh = _MeshBuilder::ToMesh();
    go->AddComponent<engine::MeshRenderer>()->sharedMaterials = {VoxelAtlas::mat};
    go->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->AddRelativeTorque(torque, engine::ForceMode::Impulse);
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    go->layer = Layers::Destr;
    go->AddComponent<VDestr>()->blockcount = blockcount;
    auto* collider = go->AddComponent<engine::MeshCollider>();
    collider->sharedMesh = mesh;
    collider->convex = true;
    collider->isTrigger = true;
    GOC::Add(go, lifetime, 0);
}

}  // namespace

void CombatModule::RegisterClient() {
    using H = ClientHooks;
    H::bulletHole.Set([](Vector3 pos, Vector3 normal) {
        Misc::CreateSmoke(pos, Color(Shooter::smoke_r, Shooter::smoke_g, Shooter::smoke_b, Shooter::smoke_a));
        Misc::CreateHole(pos, normal);
    });
    H::setAmmo.Set([](int slot, int clip, int reserve) {
        if (Shooter::cs) Shooter::cs->SetAmmo(slot, clip, reserve);
    });
    H::forceSelect.Set([](int slot) {
        if (Shooter::cs) Shooter::cs->SelectWeapon(slot, false, true);
    });
    H::bombFound.Set([] {
        if (Shooter::cs) Shooter::cs->BombFound = true;
    });

    H::blockAttacked.Set(AttackBlock);
    H::glassBroken.Set(BreakGlass);
    H::debrisPiece.Set(CreateDebrisPiece);
    H::boxCleared.Set([](engine::Vector3Int corner, engine::Vector3Int size) {
        VoxelMultList::End();
        VoxelMap::RenderDirty();
        VoxelMap::TryRenderGlass();
        Misc::DeleteHoles(corner, size);
    });
}
