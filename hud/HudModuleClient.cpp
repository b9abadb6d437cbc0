// The game client's hooks that the in-match interface answers, with the match records they update
// first: scores, timers, money, the kill feed and its information lines, shields, the local
// inventory, the gun-game ladder, the voxel-mode badges, the statistics overlay, the spectator view
// and the end of the match.
#include <array>
#include <string>
#include <string_view>

#include "combat/DeathCam.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "hud/GUITeam.h"
#include "hud/HUD.h"
#include "hud/HUDCrosshair.h"
#include "hud/HUDGG.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "hud/HudModule.h"
#include "hud/MatchScreens.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "net/ClientHooks.h"
#include "world/Map.h"
#include "world/VoxelMap.h"

namespace {

struct SpectateView {
    std::string_view map;
    Vector3 pos, rot;
};

// The fixed spectator cameras of the classic maps that have one.
constexpr std::array<SpectateView, 8> kSpectateViews{{
    {"vornhouse", {-16, 6, 4}, {10, 135, 0}},
    {"vorndust", {-35, 7, -5}, {15, 115, 0}},
    {"vornbomb0", {12, 13, -12}, {15, -50, 0}},
    {"vornroof", {-6, 7.5f, 31.5f}, {25, -140, 0}},
    {"vorn1x1roof", {-11, 4.5f, 15}, {10, 135, 0}},
    {"vorn1x1bunker", {5.75f, 6.3f, 0}, {26, 270, 0}},
    {"vorn1x1cont", {16, 8, 0}, {13, 270, 0}},
    {"vorn1x1factory", {11.44f, 7.57f, 2.3f}, {17.6f, -107, 0}},
}};

// The local player watches: the map's camera where it has one, then the next player (or, in the
// voxel world, from above with the weapon selector).
void Spectate() {
    ControllTouch::active = true;
    bool known = false;
    for (const SpectateView& v : kSpectateViews) {
        if (Map::mapname != v.map) continue;
        DeathCam::SetMapSpectatePosition(v.pos, v.rot);
        DeathCam::MapSpectatorActivate();
        known = true;
        break;
    }
    if (!known) GUITeam::SetActive(false);
    if (Controll::voxelplayer) {
        DeathCam::SetMapSpectatePosition(
            Vector3(VoxelMap::BLOCK_SIZE_X / 2.0f, 32.0f, VoxelMap::BLOCK_SIZE_Z / 2.0f), Vector3(90, 0, 0));
        DeathCam::FollowNextPlayerOrMapCameraActivate();
        HUDWeapon::Toggle();
        HUDWeapon::OnSelectorCreate(3);
        return;
    }
    DeathCam::FollowNextPlayerOrMapCameraActivate();
    HUDIndicator::SetFragMsgInfo(Lang::GetString("ROUND_AWAITING"));
}

// A weapon the server gives: on the player's avatar, and in the local inventory when it is ours.
void AddWeapon(const ServerWeapon& w) {
    GameClass::PlayerData* p = PLH::Get(w.player);
    if (!p) return;
    PLH::AddPlayerWeapon(p, w.slot, w.item, w.uid, w.skin, w.muzzle, w.foregrip, w.magazine, w.scope, w.stock,
                         false);
    if (w.player != Controll::localid) return;
    HUDInv::AddWeapon(w.slot, w.item, w.uid, w.skin, w.muzzle, w.foregrip, w.magazine, w.scope, w.stock);
    HUDInv::RefillWeapon(w.slot);
}

}  // namespace

void HudModule::RegisterClient() {
    using H = ClientHooks;
    H::statsUpdated.Set([](int fps, int ping) { HUD::UpdateStats(fps, ping); });
    H::teamMenuHidden.Set([] { GUITeam::SetActive(false); });
    H::gameEndShown.Set([] {
        HUDScore::SetActive(true);
        GameEnd::SetData();
        HUDScore::SetActive(false);
        GameEnd::StartGameEnd();
    });

    H::kill.Set([](int killer, int victim, int hitbox, int weapon) {
        PLH::Kill(killer, victim, hitbox, weapon);
        HUDIndicator::SetDeathMsg(killer, victim, hitbox, weapon);
        HUDIndicator::SetFragMsg(killer, victim, 0);
    });
    H::shield.Set([](int value) { HUDIndicator::SetShield(value); });
    H::shieldHit.Set([] { HUDCrosshair::HitmarkShield(); });
    H::damageCount.Set(
        [](int damage, bool headshot, bool kill) { HUDIndicator::SetDmgCount(damage, headshot, kill); });

    H::score.Set([](int t0, int t1) {
        HUD::SetScore(t0, t1);
        HUDScore::SetScore(t0, t1);
    });
    H::timeLeft.Set([](int seconds) { HUD::SetTimer(seconds); });
    H::playerStat.Set([](int id, int field, int value) {
        PLH::SetStats(id, field, value);
        HUDScore::UpdateStats(id);
    });
    H::playerStats.Set([](int id, int frags, int assists, int deaths, int money) {
        PLH::SetStats(id, frags, assists, deaths, money);
        HUDScore::UpdateStats(id);
    });
    H::buyZone.Set([](int inside) {
        HUD::SetBuyZone(inside);
        Controll::inBuy = inside > 0;
        if (!Controll::inBuy) HUDWeapon::Show(false);
    });
    H::buyTime.Set([](int seconds) {
        HUDIndicator::SetBuytime(seconds);
        Controll::inFreeze = true;
        Controll::freezetime = Time::time() + static_cast<float>(seconds);
    });
    H::fragInfo.Set([](const std::string& text) { HUDIndicator::SetFragMsgInfo(text); });
    H::localMoney.Set([](int value) {
        Controll::Money = value;
        HUD::FinallyUpdateMoney(1);
    });
    H::money.Set([](int kind, int value) { HUD::SetMoney(kind, value); });
    H::warmup.Set([](int state) { HUD::SetWarmup(state); });

    H::addWeapon.Set(AddWeapon);
    H::clearLocalWeapon.Set([](int slot) { HUDInv::ClearWeapon(slot); });
    H::defuse.Set([](int id, int state) {
        if (id == Controll::localid) HUDIndicator::SetDefuse(state);
    });
    H::spectate.Set(Spectate);

    static_assert(H::kGunGameLadder == HUDGG::kLadder);
    H::gunGameLadder.Set([](const std::array<int, HUDGG::kLadder>& ids, int length) {
        // A ladder sent again replaces the list of the one ladder and keeps its panel; a second
        // component would leave its own panel behind on the persistent HUD root.
        HUDGG* gg = Main::goHUD->GetComponent<HUDGG>();
        if (!gg) gg = Main::goHUD->AddComponent<HUDGG>();
        gg->SetList(ids, length);
    });
    H::gunGameLevel.Set([](int level, int flag) {
        if (HUDGG::cs) HUDGG::cs->SetLevel(level, flag);
    });

    H::powerupShown.Set([](int kind, int seconds) { HUD::SetPowerup(kind, seconds); });
    H::hastePhase.Set([](int phase) { HUD::SetHastePhase(phase); });
}
