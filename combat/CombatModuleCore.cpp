// What core hands to the combat floor: the death camera's first-person copy of another player's
// weapon, and the block item's model in the voxel kind.
#include "combat/BlockCursor.h"
#include "combat/CombatModule.h"
#include "combat/DeathCam.h"
#include "combat/ShooterDeathCam.h"
#include "core/Items.h"
#include "core/PlayerWeaponObject.h"
#include "match/Controll.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelPalette.h"

void CombatModule::RegisterCore() {
    using GameClass::PlayerWeaponObject;
    PlayerWeaponObject::deathCamShown.Set([] { return DeathCam::show(); });
    PlayerWeaponObject::createDeathCamWeapon.Set([](int slot, int playerId) {
        if (ShooterDeathCam::cs) ShooterDeathCam::cs->CreateWeapon(slot, 777, playerId);
    });
    PlayerWeaponObject::selectDeathCamWeapon.Set(
        [](int playerId, int slot, const std::shared_ptr<GameClass::WeaponObject>& copy) {
            if (ShooterDeathCam::cs) ShooterDeathCam::cs->SelectWeapon_DeathCam(playerId, slot, copy, true);
        });

    Items::blockModel.Set([]() -> GameObject* {
        if (!Controll::voxelplayer) return nullptr;
        VoxelAtlas::Init();
        VoxelPalette::Init(false);
        return BlockCursor::BuildCursorObject(40, Vector3(0, 0, 0));
    });
}
