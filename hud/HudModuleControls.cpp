// What the local player's controls show on the in-match interface: the touch keys' pictures, the
// buy key's menu, the banners' kill-feed clearing, the radar, the defuse indicator, and the drop of
// the held weapon (which clears its slot and picture here).
#include <memory>

#include "combat/ItemTools.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "hud/HUD.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "hud/HudModule.h"
#include "hud/MatchScreens.h"
#include "hud/Radar.h"
#include "match/Controll.h"
#include "match/ControllHooks.h"
#include "net/Client.h"

namespace {

// Offline the local game drops the weapon and the slot is emptied at once; online the server is
// asked and the inventory follows its answer.
void DropHeldWeapon(bool offline) {
    Shooter* sh = Shooter::cs;
    if (!sh || !sh->currhudweapon) return;
    std::shared_ptr<GameClass::Weapon> weapon = sh->currhudweapon;
    if (offline) {
        ItemTools::DropLocalPlayer(weapon->info.get(), 30.0f, -1, -1);
        Shooter::HidePredictGrenade();
        HUDInv::ClearWeapon(weapon->slot);
        sh->currweapon.reset();
        sh->currhudweapon.reset();
        HUD::ClearWeaponIcon();
        HUD::ClearAmmo();
    } else {
        float rx = 0, ry = 0;
        Vector3 pos, vel;
        ItemTools::GetPlayerData(rx, ry, pos, vel);
        if (Client::cs) Client::cs->send_dropitem(rx, ry, pos, vel);
        Shooter::HidePredictGrenade();
        sh->ClearCurrWeapon();
    }
}

}  // namespace

void HudModule::RegisterControls() {
    using H = ControllHooks;
    H::dropHeldWeapon.Set(DropHeldWeapon);
    H::clearKillFeed.Set([] { HUD::ClearFrag(); });
    H::showRadar.Set([](float zoom) {
        if (Radar::cs) Radar::cs->Init(zoom);
        Radar::SetActive(true);
    });
    H::defuseIndicator.Set([](int state) { HUDIndicator::SetDefuse(state); });
    H::powerupId.Set([] { return HUD::iPowerupID; });
    H::powerupEnd.Set([] { return HUD::tPowerupEnd; });

    H::weaponWheelOpen.Set([] { HUD::OnWeaponSelectInit(); });
    H::weaponWheelAim.Set(
        [](Vector2 from, Vector2 to) { HUD::OnWeaponSelectUpdate(Misc::AngleTo(from, to)); });
    H::weaponWheelOverDrop.Set([](bool over) { HUD::UpdateDropButton(over); });
    H::weaponWheelClose.Set([](bool select) { HUD::OnWeaponSelectEnd(select); });
    H::weaponWheelChoose.Set([](int slot) {
        if (HUD::cs) HUD::cs->select_slot = slot;
        HUD::OnWeaponSelectEnd(true);
    });
    H::showScoreboard.Set([](bool shown) { HUDScore::SetActive(shown); });
    H::buyKey.Set([] {
        if (!Controll::inBuy) {
            HUDWeapon::Show(false);
            return;
        }
        HUDWeapon::Toggle();
        if (Controll::voxelplayer) HUDWeapon::OnSelectorCreate(3);
    });
    H::chatSelectOpen.Set([] { HUD::OnChatSelectStart(); });
    H::chatSelectClose.Set([] { HUD::OnChatSelectEnd(); });
    H::chatTeamToggle.Set([] { HUD::OnChatChanged(); });
    H::chatTeam.Set([] { return HUD::GetChatTeam(); });
    H::stickCentre.Set([](float x, float y) { HUD::UpdateJoyBack(x, y); });
    H::stickShown.Set([](bool shown) { HUD::ShowJoyStick(shown); });
    H::stickRecentre.Set([] {
        if (HUD::cs) HUD::cs->zeromove = false;
    });
    H::stickKnob.Set(
        [](float x, float z, const GameClass::ButtonData& move) { HUD::UpdateJoyStick(x, z, move); });
}
