// What the first-person weapon, its death camera and the world effects do for the player table, the
// map entities and the offline server of the match floor.
#include "combat/CombatModule.h"
#include "combat/DeathCam.h"
#include "combat/GOC.h"
#include "combat/Gib.h"
#include "combat/Grenade.h"
#include "combat/ItemTools.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/ShooterDeathCam.h"
#include "combat/Tracer.h"
#include "match/CEntities.h"
#include "match/PLHHooks.h"
#include "match/PLHUtil.h"
#include "match/SV.h"
#include "match/cebreakable.h"

// The bodies' line-of-sight tests see what the weapon's rays see.
static_assert(PLHUtil::kShotMask == Shooter::layerMask);

void CombatModule::RegisterPlayers() {
    // The death camera queries read DeathCam's statics at each call, so the answers follow a
    // change of mode or followed player at once.
    PLHHooks::deathCamShown.Set([] { return DeathCam::show(); });
    PLHHooks::deathCamFirstPerson.Set([] { return DeathCam::FirstPerson(); });
    PLHHooks::deathCamFollowId.Set([] { return DeathCam::FollowId(); });
    PLHHooks::deathCamScreenPoint.Set([](Vector3 p) { return DeathCam::GetScreenPoint(p); });
    PLHHooks::deathCamStart.Set([](int killer, int victim, Vector3 pos, Vector3 angles, Vector3 push) {
        DeathCam::DeathCamActivate(killer, victim, pos, angles, push);
    });
    PLHHooks::deathCamStop.Set([] { DeathCam::Deactivate(); });
    // The direction 0 matters only for a negative id, which searches upwards for the next allowed
    // player. The result is dropped, so a refused request leaves the caller uninformed.
    PLHHooks::followPlayer.Set([](int id) { DeathCam::TryFollowNextSpecPlayer(id, 0); });
    // Shots and reloads may be reported for any player: DeathCam::Replays drops those that don't
    // belong to the one followed in first person.
    PLHHooks::deathCamShot.Set([](int id) { DeathCam::Shoot(id); });
    PLHHooks::deathCamReload.Set([](int id) { DeathCam::Reload(id); });
    PLHHooks::watchedHealth.Set([](const GameClass::PlayerData* p) { ShooterDeathCam::SetUIHealth(p); });

    PLHHooks::tracer.Set(
        [](Vector3 start, Vector3 end, Vector3 dir, bool sniper) { Tracer::Add(start, end, dir, sniper); });
    PLHHooks::blood.Set([](Vector3 at) { Misc::CreateBlood(at, 1.0f); });
    PLHHooks::deathSound.Set([] { Misc::PlayDeathSelf(); });
    // The group ends up as the entry's layer, which GOC::Clear matches to remove a whole group
    // before its time.
    PLHHooks::expire.Set([](GameObject* go, float seconds, int group) { GOC::Add(go, seconds, group); });
    // Takes back the flag that the client's bombFound hook sets on the same Shooter.
    PLHHooks::bombPlaced.Set([] {
        if (Shooter::cs) Shooter::cs->BombFound = false;
    });
    PLHHooks::dropWeapon.Set(
        [](GameClass::BaseItemInfo* it, int uid, int itemid, const PLHHooks::ItemData& data, Vector2 r,
           Vector3 pos, Vector3 vel,
           float seconds) { return ItemTools::Drop(it, uid, itemid, data, r, pos, vel, seconds); });
    PLHHooks::dropPowerup.Set(
        [](GameClass::BaseItemInfo* it, int uid, int itemid, const PLHHooks::ItemData& data, Vector2 r,
           Vector3 pos, Vector3 vel,
           float seconds) { return ItemTools::DropPowerup(it, uid, itemid, data, r, pos, vel, seconds); });
    PLHHooks::dropGrenade.Set(
        [](GameClass::BaseItemInfo* it, int uid, int itemid, Vector2 r, Vector3 pos, Vector3 vel,
           float seconds) { return ItemTools::DropGrenade(it, uid, itemid, r, pos, vel, seconds); });

    // An item without a grenade object in g counts as not in flight.
    CEntItem::inFlight.Set([](const CEntItem& item) { return item.g && item.g->active; });
    cecmd::itemModel.Set([](GameClass::BaseItemInfo* it, const ItemTools::Data& data) {
        return ItemTools::DummyItem(it, data);
    });
    cebreakable::gibs.Set([](std::string_view model, const Vector3& at, int count, const Vector3& dir) {
        Gib::Spawn(model, at, count, dir);
    });

    // The slot is an output, written before the range test: with HeldSlot at -1 the caller gets
    // nullptr and a slot of -1, while without a Shooter the slot stays untouched. The pointer is
    // borrowed from Shooter::weapon and must not be deleted or kept beyond that entry's life.
    SV::heldWeapon.Set([](int& slot) -> GameClass::WeaponObject* {
        if (!Shooter::cs) return nullptr;
        slot = Shooter::cs->HeldSlot();
        if (slot < 0 || slot >= static_cast<int>(Shooter::weapon.size())) return nullptr;
        return Shooter::weapon[static_cast<size_t>(slot)].get();
    });
    SV::ammoRefilled.Set([](int slot, int clip, int backpack) {
        if (Shooter::cs) Shooter::cs->SetAmmo(slot, clip, backpack);
    });
    // Only the traces are handled here: the cell's bullet holes go, then splinters appear in the
    // given colour. Unlike the client's AttackBlock, this neither clears the voxel nor re-meshes
    // it, and the caller passes the colour and the glass flag instead of having them read from the
    // map.
    SV::blockShotAway.Set([](int x, int y, int z, const Color& color, bool glass) {
        Misc::DeleteHoles(x, y, z);
        if (glass)
            Misc::CreateGlassFX(x, y, z, color);
        else
            Misc::CreateBlockFX(x, y, z, color);
    });
}
