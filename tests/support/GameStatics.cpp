/*
 * Puts the game's process-wide state back so that one test case cannot see what another left
 * behind. ResetGameStatics first runs the two helpers, which clear registered instances and single
 * values, then replaces the client's time source, and then goes through the larger classes group
 * by group, mostly by calling each class's own ResetStatic. ResetEngineOverrides is a separate
 * entry for what tests script on the engine, and neither public function calls the other. A new
 * static in the game needs either a line here or a place in its class's own reset.
 */
#include "tests/support/GameStatics.h"

#include "combat/BlockCursor.h"
#include "combat/BlockDamage.h"
#include "combat/DeathCam.h"
#include "combat/GOC.h"
#include "combat/Grenade.h"
#include "combat/ItemTools.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/ShooterDeathCam.h"
#include "combat/Tracer.h"
#include "combat/VoxelShooter.h"
#include "core/AM.h"
#include "core/Console.h"
#include "core/DataPack.h"
#include "core/EngineSettings.h"
#include "core/GUIDevWeapon.h"
#include "core/GUIM.h"
#include "core/Game.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/TEX.h"
#include "core/Tex2DCache.h"
#include "core/UIManager.h"
#include "devtools/GUIDevProgress.h"
#include "devtools/GUIDevWeaponAnimator.h"
#include "engine/sdk/PlatformSignIn.h"
#include "engine/time/Time.h"
#include "hud/HUD.h"
#include "hud/HUDBadge.h"
#include "hud/HUDGG.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "hud/MatchScreens.h"
#include "hud/Radar.h"
#include "inventory/GUIBuyMoney.h"
#include "inventory/GUICraftSkin.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevProgress.h"
#include "inventory/GUIPreview.h"
#include "inventory/GUIShop.h"
#include "match/BotsControl.h"
#include "match/CEntities.h"
#include "match/CamChanger.h"
#include "match/CamShake.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "match/PlayerAudio.h"
#include "match/PlayerPhys.h"
#include "match/SV.h"
#include "match/SmoothedMouseLook.h"
#include "match/VoxelPlayer.h"
#include "menus/GUICanvas.h"
#include "menus/GUIChangeAvatar.h"
#include "menus/GUIChangeName.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/GUIPlay.h"
#include "menus/GUIPlayPages.h"
#include "menus/MusicPlayer.h"
#include "menus/ScreenShotter.h"
#include "menus/UIAccount.h"
#include "menus/UIHomeMoneyStats.h"
#include "net/BaseClient.h"
#include "net/Client.h"
#include "net/DemoRec.h"
#include "net/MasterClient.h"
#include "net/NET.h"
#include "social/AdsMediation.h"
#include "social/AttributionTracker.h"
#include "social/FriendEchoClient.h"
#include "social/GUIDevEventsDate.h"
#include "social/GUIRating.h"
#include "social/MapAdvertSet.h"
#include "social/PlatformAuth.h"
#include "weapons_data/FWeapon.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/VCGen.h"
#include "weapons_data/VWGen.h"
#include "weapons_data/WAnim.h"
#include "weapons_data/WSkin.h"
#include "weapons_data/WeaponDataHandler.h"
#include "world/CMapEnt.h"
#include "world/HeightMapGenerator.h"
#include "world/Map.h"
#include "world/MapAutoload.h"
#include "world/MapReloader.h"
#include "world/PostEffects.h"
#include "world/ShaderMod.h"
#include "world/ThreadedDataRequester.h"
#include "world/ThreadedDataUpdater.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelBattleMap.h"
#include "world/VoxelColorTable.h"
#include "world/VoxelMap.h"
#include "world/VoxelMapLight.h"
#include "world/VoxelMultList.h"
#include "world/VoxelPalette.h"
#include "world/VoxelRadar.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

namespace testsupport {

namespace {

// The components that register themselves as the one instance of their kind.
void ResetSingletons() {
    // These assignments clear the registered instance and call no destroy function on it, so
    // taking down scene objects is not part of this step. A class that registers itself this way
    // needs a line here, or the next case starts with the instance of the one before.
    Client::cs = nullptr;
    MasterClient::cs = nullptr;
    SV::cs = nullptr;
    BotAISystem::Instance = nullptr;
    BotsControl::Instance = nullptr;
    // Where a class has its own ResetStatic, that function decides what is cleared. A static added
    // to such a class belongs there, not in this list.
    BotZombie::ResetStatic();
    ShooterDeathCam::cs = nullptr;
    HUDGG::cs = nullptr;
    HUDBadge::cs = nullptr;
    GUIChangeName::ResetStatic();
    GUIChangeAvatar::ResetStatic();
    MusicPlayer::cs = nullptr;
    ScreenShotter::cs = nullptr;
    UIAccount::cs = nullptr;
    UIHomeMoneyStats::cs = nullptr;
    GUICraftSkin::cs = nullptr;
    GUIPrevProgress::cs = nullptr;
    AdsMediation::cs = nullptr;
    FriendEchoClient::cs = nullptr;
    GUIDevEventsDate::cs = nullptr;
    PlatformAuth::cs = nullptr;
    MapReloader::cs = nullptr;
    ShaderMod::cs = nullptr;
    MapAutoload::m_Instance = nullptr;
    TerrainBuildSystem::ThreadedDataRequester::Instance = nullptr;
    ThreadedDataUpdater::Instance = nullptr;
    VoxelBattleMap::Instance = nullptr;
    WeaponDataHandler::Instance = nullptr;
    UIManager::CanvasUI.reset();
    VCGen::ResetStatic();
    FWeapon::ResetStatic();
    BlockCursor::ResetStatic();
    BlockDamage::ResetStatic();
    VoxelShooter::ResetStatic();
}

// Classes with a single static whose start-up value is zero or empty.
void ResetSingleValues() {
    CamChanger::current = GameCamera::None;
    CMapEnt::entindex = 0;
    // fill writes 0 to every element and keeps the length, while the containers cleared below
    // become empty. Code that indexes those has to fill them again first.
    GUIRating::gexp.fill(0);
    MapAdvertSet::lines.clear();
    PrefabGen::ResetStatic();
    VoxelMultList::rlist.clear();
    // Empties the texture cache, so that a lookup in the next case is not answered by an entry
    // from this one.
    Tex2DCache::Clear();
    TerrainBuildSystem::HeightMapGenerator::Reset();
}

}  // namespace

// Not called by ResetGameStatics, so a caller that wants both kinds of state back has to call
// both.
void ResetEngineOverrides() {
    // std::nullopt takes the override away, which is not the same as pinning the clock to 0.
    // Without these two lines a time or date pinned by one case would still hold in the next.
    engine::Time::SetNowOverride(std::nullopt);
    engine::Time::SetLocalDateOverride(std::nullopt);
    engine::PlatformSignIn::Reset();
}

// The helpers run first, so by the time the ResetStatic calls below start, instances such as
// Client::cs and SV::cs are already null and cannot be relied on there. Keep the order within the
// world group as well: data the chunks use goes after the chunks.
void ResetGameStatics() {
    ResetSingletons();
    ResetSingleValues();
    // The braces pass a default-made source in place of one a test installed, so that a later case
    // does not read its time through it.
    BaseClient::SetRealTimeSource({});

    // core
    AM::ResetStatic();
    Console::ResetStatic();
    DataPack::ResetStatic();
    EngineSettings::ResetStatic();
    GUIM::ResetStatic();
    Game::ResetStatic();
    Items::ResetStatic();
    Lang::ResetStatic();
    Log::ResetStatic();
    Main::ResetStatic();
    TEX::ResetStatic();
    // net
    DemoRec::ResetStatic();
    NET::ResetStatic();
    // world
    Map::ResetStatic();
    PostEffects::ResetStatic();
    VoxelAtlas::ResetStatic();
    VoxelMap::ResetStatic();
    // After the world's chunks are gone.
    VoxelColorTable::ResetStatic();
    // Part of the group that has to follow the map resets. A new reset for data the chunks use
    // belongs down here too, not next to Map.
    VoxelMapLight::ClearData();
    VoxelPalette::ResetStatic();
    VoxelRadar::ResetStatic();
    _BlockBuilder::ResetStatic();
    _MeshBuilder::ResetStatic();
    // weapons_data
    VWGen::ResetStatic();
    WAnim::ResetStatic();
    // match
    CamShake::ResetStatic();
    Controll::ResetStatic();
    ControllTouch::ResetStatic();
    PlayerAudio::ResetStatic();
    VoxelPlayer::ResetStatic();
    PlayerPhys::ResetStatic();
    SmoothedMouseLook::ResetStatic();
    PLH::ResetStatic();
    PLHUtil::ResetStatic();
    // combat
    DeathCam::ResetStatic();
    ItemTools::ResetStatic();
    GOC::ResetStatic();
    // The chain runs from right to left: cecmd::lc gets null first, then each class takes the
    // value of the one to its right. It therefore compiles only while the three members have
    // compatible types, and one of another type needs a line of its own.
    CEntItem::lc = CEntPowerup::lc = cecmd::lc = nullptr;
    Misc::ResetStatic();
    Shooter::ResetStatic();
    Grenade::ResetStatic();
    ProjectilePredict::ResetStatic();
    Tracer::ResetStatic();
    // hud
    GameEnd::ResetStatic();
    // No header included above is named after GameEnd, GUITeam or HUDScore; they come in through
    // the others. An include that looks unused here may still be needed.
    GUITeam::ResetStatic();
    Radar::ResetStatic();
    HUD::ResetStatic();
    HUDIndicator::ResetStatic();
    HUDInv::ResetStatic();
    HUDScore::ResetStatic();
    HUDWeapon::ResetStatic();
    // The group labels do not follow the folders strictly: WSkin's header lies under weapons_data,
    // and GUIDevWeapon's, reset at the end, under core. Search for the class name before adding a
    // line, as it may already stand in another group.
    WSkin::ResetStatic();
    // menus
    GUICanvas::ResetStatic();
    GUIHome::ResetStatic();
    GUIMain::ResetStatic();
    GUIOptions::ResetStatic();
    GUIPlay::ResetStatic();
    GUIPlayUserHost::ResetStatic();
    // inventory
    GUIBuyMoney::ResetStatic();
    GUIInv::ResetStatic();
    GUIPreview::ResetStatic();
    GUIShop::ResetStatic();
    // social
    AttributionTracker::ResetStatic();
    // devtools
    GUIDevWeaponAnimator::ResetStatic();
    GUIDevProgress::ResetStatic();
    GUIDevWeapon::ResetStatic();
}

}  // namespace testsupport
