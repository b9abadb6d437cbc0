// What the in-match interface shows for the weapon: the carried weapons, ammunition, icon and
// health, the crosshair and hit markers, the scope overlay, the power-up, the defuse bar, the buy
// menu and scoreboard keys, the team choice and the flash white-out; and the weapon of slot 0 that
// the weapon editor and the 3D preview build.
#include "combat/CombatHooks.h"
#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/GUIDevWeapon.h"
#include "engine/ui/Image.h"
#include "hud/GUITeam.h"
#include "hud/HUD.h"
#include "hud/HUDCrosshair.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "hud/HudModule.h"
#include "hud/MatchScreens.h"

namespace {

// The editor's and the preview's weapon: slot 0 carries a fresh record of the item and its
// first-person weapon is built anew and held at once, so that only one weapon object of slot 0
// ever exists.
std::shared_ptr<GameClass::WeaponObject> SelectSlotWeapon(
    const std::shared_ptr<GameClass::BaseItemInfo>& it) {
    HUDInv::wpn[0].reset();
    Shooter::RemoveWeapon(0);
    auto w = std::make_shared<GameClass::Weapon>(0);
    w->info = it;
    w->uid = 0;
    w->zone = 0;
    HUDInv::wpn[0] = std::move(w);
    if (Shooter::cs) Shooter::cs->SelectWeapon(0, true, false);
    return Shooter::weapon[0];
}

}  // namespace

void HudModule::RegisterCombat() {
    GUIDevWeapon::selectSlotWeapon.Set(SelectSlotWeapon);
    CombatHooks::carriedWeapons.Set([] { return &HUDInv::wpn; });
    CombatHooks::clearCarried.Set([](int slot) { HUDInv::ClearWeapon(slot); });
    CombatHooks::showAmmo.Set([](int clip, int backpack) { HUD::SetAmmo(clip, backpack); });
    CombatHooks::showWeapon.Set([](const GameClass::BaseItemInfo* item, int scopeId) {
        HUD::SetWeapon(item);
        HUD::SetScopeButton(scopeId);
    });
    // The weapon in hand is gone: neither its icon nor its ammunition stays on show.
    CombatHooks::clearWeaponIcon.Set([] {
        HUD::ClearWeaponIcon();
        HUD::ClearAmmo();
    });
    CombatHooks::showHealth.Set([](int health, int armor) { HUD::SetHealth(health, armor); });
    CombatHooks::crosshairWeaponType.Set([](int type) { HUDCrosshair::SetCrosshairWeaponType(type); });
    CombatHooks::spreadCrosshair.Set([](int power) { HUDCrosshair::Attack(power); });
    CombatHooks::hitmarkPellets.Set(
        [](const std::vector<GameClass::HitData>* hits) { HUDCrosshair::HitmarkShotgun(hits); });
    CombatHooks::hitmarkBreakable.Set([] { HUDCrosshair::HitmarkObj(); });
    CombatHooks::showZoom.Set([](bool on, const std::string& scope) { HUD::SetZoom(on, scope); });
    CombatHooks::placeZoomOverlay.Set([](Vector3 offset, Vector3 scale, bool justFired) {
        HUD* h = HUD::cs;
        if (!h || !h->trZoom) return false;
        h->trZoom->SetLocalPosition(offset);
        h->trZoom->SetLocalScale(scale);
        if (h->imgZoom) h->imgZoom->sprite = (h->sZoomAttack && justFired) ? h->sZoomAttack : h->sZoomBase;
        return true;
    });
    CombatHooks::powerupId.Set([] { return HUD::iPowerupID; });
    CombatHooks::powerupEnd.Set([] { return HUD::tPowerupEnd; });
    CombatHooks::defuseBar.Set([](int state) { HUDIndicator::SetDefuse(state); });
    CombatHooks::toggleBuyMenu.Set([] { HUDWeapon::Toggle(); });
    CombatHooks::showScores.Set([](bool on) { HUDScore::SetActive(on); });
    CombatHooks::teamSelect.Set([](bool on) { GUITeam::SetActive(on); });
    CombatHooks::flash.Set([](const std::shared_ptr<engine::Texture2D>& frame, float strength, float solid,
                              float total) { HUD::SetFlash(frame, strength, solid, total); });
}
