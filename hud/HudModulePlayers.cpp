// What the HUD shows for the player table and the offline server of the match floor. Where a local
// event also reaches the first-person weapon or its effects, the hook set here runs the whole
// sequence in its order.
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "core/PlayerData.h"
#include "hud/GUITeam.h"
#include "hud/HUD.h"
#include "hud/HUDBadge.h"
#include "hud/HUDCrosshair.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "hud/HudModule.h"
#include "hud/MatchScreens.h"
#include "match/PLHHooks.h"
#include "match/SV.h"

void HudModule::RegisterPlayers() {
    PLHHooks::tableChanged.Set([] { HUD::RefreshTop(); });
    PLHHooks::slotEmptied.Set([](int id) { HUDScore::DeletePlayerPanel(id); });
    PLHHooks::defaultWeapons.Set([](int team) { HUDWeapon::SetDefaultWeapons(team); });
    PLHHooks::localHealth.Set([](int health, int armor, bool hurt) {
        // Set ahead of the hurt check, so that a report without damage still updates the flag the
        // buy menu reads. Armour 99 leaves it false, 100 sets it.
        HUDWeapon::fullarmor = armor >= 100;
        HUD::SetHealth(health, armor);
        // A report without damage changes the numbers alone; the red fades and the hit sound are
        // kept for real hits.
        if (!hurt) return;
        HUD::SetFade(Color(1, 0, 0, 1), 0.25f, 0.25f);
        HUD::SetFadeBar(Color(1, 0, 0, 1), 0.5f, 1.0f);
        Misc::PlayHitSelf();
    });
    PLHHooks::localRespawned.Set([] {
        HUDInv::RefillWeapons();
        HUD::SetHealth(100, 100);
        HUD::ResetFrag();
        Misc::GC();
    });
    PLHHooks::localDied.Set([] {
        HUDIndicator::SetDefuse(4);
        Shooter::Kill();
        Shooter::HidePredictGrenade();
    });
    PLHHooks::localWeaponsCleared.Set([] {
        HUDInv::ClearWeapons();
        // Init lets go of the weapon in the hands.
        if (Shooter::cs) Shooter::cs->Init();
        // Clearing the inventory does not touch the picture and the ammunition count, so both are
        // taken off the screen here.
        HUD::ClearWeaponIcon();
        HUD::ClearAmmo();
    });
    PLHHooks::hitIndicator.Set([](int shooter, Vector3 from) { HUDIndicator::Set(shooter, from); });
    PLHHooks::hitmark.Set([](bool kill) { HUDCrosshair::Hitmark(kill); });
    PLHHooks::fragShown.Set([](int hitbox) { HUD::SetFrag(hitbox); });
    PLHHooks::fragMessage.Set([](const std::string& text) { HUDIndicator::SetFragMsgInfo(text); });
    PLHHooks::teamMenuClosed.Set([] { GUITeam::SetActive(false); });
    PLHHooks::killedByCard.Set([](const GameClass::PlayerData& killer, int weapon, int skin, int ufrags,
                                  int efrags, int udamage, int edamage) {
        // Without a badge component, as after the static reset, the card is dropped and not kept
        // for later.
        if (HUDBadge::cs)
            HUDBadge::cs->Show(killer.avatar, killer.playername, 0, weapon, skin, ufrags, efrags, udamage,
                               edamage);
    });
    PLHHooks::avatarIcon.Set([](engine::Image* image, int avatar) { HUDScore::SetAvatar(image, avatar); });
    PLHHooks::teamDarkColor.Set([](int team) {
        // The sign is tested before the cast, because -1 as size_t would be a huge index. A team
        // outside the table gets a default-constructed colour.
        return team >= 0 && team < static_cast<int>(HUD::color_team_dark.size())
                   ? HUD::color_team_dark[static_cast<size_t>(team)]
                   : Color();
    });

    // The offline server's payments go through the same HUD::SetMoney as the online client's money
    // hook, so income is shown alike in both kinds of match.
    SV::moneyEarned.Set([](int kind, int amount) { HUD::SetMoney(kind, amount); });
    // Hands out the address of the carried weapons themselves, so the offline server works on the
    // live slots and not on a copy.
    SV::inventory.Set([] { return &HUDInv::wpn; });
}
