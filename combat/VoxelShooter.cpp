/*
 * Turns the block button into a weapon switch, a cursor and a placed block. While the button is
 * held, Update keeps the block item selected and moves the cursor; OnRelease places or requests
 * the block, and Update later restores the previous weapon.
 */
#include "combat/VoxelShooter.h"

#include <cmath>

#include "combat/BlockCursor.h"
#include "combat/BlockDamage.h"
#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/EngineNames.h"
#include "net/Client.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

bool VoxelShooter::bUpdateblockcursor = false;
float VoxelShooter::tsetblock = 0;

void VoxelShooter::ResetStatic() {
    bUpdateblockcursor = false;
    tsetblock = 0;
}

namespace {

// Returns -1 when there is no shooter, weapon or item info, which also lets Update use Shooter::cs
// without testing it again.
int HeldItem() {
    if (!Shooter::cs) return -1;
    auto w = Shooter::cs->currhudweapon;
    return w && w->info ? w->info->id : -1;
}

}  // namespace

void VoxelShooter::Update() {
    if (HeldItem() < 0 || !VoxelAtlas::loaded) return;
    if (bUpdateblockcursor) {
        if (HeldItem() != kBlockItem) Shooter::cs->SelectWeapon(kBlockSlot, false, false);
        BlockCursor::UpdatePosition();
    } else if (HeldItem() == kBlockItem && Time::realtimeSinceStartup() > tsetblock) {
        Shooter::cs->LastSelectWeapon();
    }
    BlockDamage::UpdatePosition();
}

void VoxelShooter::OnRelease() {
    bUpdateblockcursor = false;
    const Vector3 p = BlockCursor::GetPos();
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y), z = static_cast<int>(p.z);
    if (BlockCursor::GetState()) {
        if (!Client::cs || Client::cs->isOffline()) {
            VoxelMap::SetBlock(x, y, z, VoxelPalette::GetColor(), BlockCursor::kBlockType);
            VoxelMap::RenderBlock(x, y, z);
            VoxelMap::TryRenderGlass();
        } else {
            Client::cs->send_buildblock(x, y, z);
        }
    }
    if (Shooter* sh = Shooter::cs) {
        sh->FixLastFrame();
        if (sh->currweapon) sh->UpdateAttack_PlayAnimation();
    }
    // This deadline keeps the block item in hand for 0.15 s, so the attack animation started above
    // can show before Update switches back.
    tsetblock = Time::realtimeSinceStartup() + kHoldSeconds;
    BlockCursor::HideCursor();
}
