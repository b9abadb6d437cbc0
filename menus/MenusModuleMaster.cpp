// What the master client hands to the menus: the connect driver's state, the login's effects on the
// home screen, the play menu's server lists, regions and game modes, and the profile, notification,
// account and device answers.
#include "core/EngineNames.h"
#include "match/Controll.h"
#include "menus/GUIChangeName.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIPlay.h"
#include "menus/MenusModule.h"
#include "menus/UIAccount.h"
#include "menus/UIHomeMoneyStats.h"
#include "menus/UIHomeWidgets.h"
#include "net/MasterHooks.h"

void MenusModule::RegisterMaster() {
    using H = MasterHooks;

    // --- connection and login
    H::status.Set([](int kind, const std::string& text) { GUIHome::SetMasterStatus(kind, text); });
    H::authState.Set([] { return GUIMain::auth; });
    H::setAuthState.Set([](int state) { GUIMain::auth = state; });
    H::connectAgain.Set([](float delay) {
        if (GUIMain::cs) GUIMain::cs->cStartMasterConnect(delay);
    });
    H::connectionLost.Set([] {
        if (GUIMain::cs) GUIMain::cs->TryReconnect();
    });
    H::signedIn.Set([](const std::string& name, int id) {
        GUIHome::UpdatePlayerName(name, id);
        GUIHome::UpdatePlayerAvatarDev();
    });
    H::loginAccepted.Set([](int id) {
        if (GUIMain::cs) {
            GUIMain::cs->ResetReconnect();
            GUIMain::cs->GetInfo();
        }
        // The voxel kind signs in from the cache or the device once the first login answer comes. An
        // answer that already names the account ends that: otherwise every answer to the login that
        // this sends would send it again, without end.
        if (Controll::voxelplayer && GUIHome::cs && id <= 0) GUIHome::StartLocalAuth();
        if (id > 0) {
            UIHomeFriends::SetActive(true);
            UIHomeDaily::SetActive(true);
            UIHomeFriends::UpdateFullStatus();
        }
        // With an account, the menu character and the analytics user id follow here once those parts
        // exist.
    });
    H::stopSignIn.Set([] { GUIHome::stopauth = true; });
    H::closeSignIn.Set([](float delay) { GUIHome::DestroyAuth(delay); });
    H::clientRegionsVersion.Set(
        []() -> int* { return GUIPlay::cs ? &GUIPlay::cs->client_regions_version : nullptr; });
    H::serverRegionsVersion.Set(
        []() -> const int* { return GUIPlay::cs ? &GUIPlay::cs->server_regions_version : nullptr; });

    // --- server lists and play
    H::quickPlayContinue.Set([] {
        if (GUIHome::cs) GUIHome::cs->QuickPlayContinue();
    });
    H::clearServers.Set([] { GUIPlay::srvlist.clear(); });
    H::addServer.Set([](GameClass::ServerData&& row) {
        if (GUIPlay::srvlist.size() >= GUIPlay::kMaxServers) {
            Debug::LogWarningf("master: server list full at {} rows; the rest of the frame is dropped",
                               GUIPlay::kMaxServers);
            return false;
        }
        GUIPlay::srvlist.push_back(std::move(row));
        return true;
    });
    H::serversChanged.Set([] { GUIPlay::UpdatePlayInfo(); });
    H::serverPanelChanged.Set([] { GUIPlay::UpdateServerPanel(); });
    H::joiningServer.Set([] { GUIPlay::inConnect = true; });
    H::onlineCount.Set([](int players) { GUIHome::playercount = players; });
    H::regions.Set([](int version, const std::string& names) {
        if (GUIPlay::cs) GUIPlay::cs->SetRegions(version, names);
    });
    H::gameModeAdded.Set([](int id, const std::string& codename, int position) {
        if (GUIPlay::cs) GUIPlay::cs->AddGameMode(codename, id, position);
    });

    // --- profile and account
    H::nameResult.Set([](int result, const std::string& text) {
        if (GUIChangeName::cs) GUIChangeName::cs->UpdateResult(result, text);
    });
    H::profileStats.Set([](const MasterHooks::Stats& s, bool own) {
        if (!GUIHome::cs) return;
        GUIHome::cs->meAuth = own ? 1 : 0;
        GUIHome::cs->UpdatePlayerStats(s.exp, s.f, s.d, s.a, s.h, s.pts, s.level, s.hash, own);
        if (own) GUIHome::cs->GetGStats(-1, false);
    });
    H::gear.Set([](int count) {
        if (UIHomeMoneyStats::cs) UIHomeMoneyStats::cs->AddGear(count);
    });
    H::notification.Set([](int kind, int value, const std::string& text) {
        GUIHome::SetNotification(kind, value, text, true);
    });
    H::exitToMenu.Set([] { GUIMain::ExitToMenu(); });
    H::accountStatus.Set([](int status, int time) {
        if (UIAccount::cs) UIAccount::cs->SetStatus(status, time);
    });
    H::deviceCheck.Set([](int status) {
        if (!GUIMain::cs) return;
        if (status == 0) GUIMain::cs->InitAD();
        GUIMain::cs->adstatus = status;
    });
}
