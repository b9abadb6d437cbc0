#include "menus/GUIHome.h"

#include <fmt/format.h>

#include "core/DataPack.h"
#include "core/DataUtil.h"
#include "core/Lang.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/io/KeyStore.h"
#include "engine/io/SystemInfo.h"
#include "match/Controll.h"
#include "menus/GUIPlay.h"
#include "net/MasterClient.h"
#include "social/PlatformAuth.h"

GUIHome* GUIHome::cs = nullptr;
bool GUIHome::stopauth = false;
int GUIHome::playercount = -1;
int GUIHome::client_hard = 0;
bool GUIHome::show = false;

void GUIHome::ResetStatic() {
    cs = nullptr;
    stopauth = false;
    playercount = -1;
    client_hard = 0;
    show = false;
}

static engine::ComponentType<GUIHome> kGUIHomeType("GUIHome");

void GUIHome::Awake() {
    cs = this;
    // The voxel kind logs in from the cache or with the device key after the first login answer.
    if (Controll::voxelplayer) stopauth = true;
}

void GUIHome::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void GUIHome::SetMasterStatus(int kind, std::string_view text) {
    if (kind >= 0 && kind <= 2) {
        std::string shown(text);
        if (kind == 1 && playercount >= 0) shown += fmt::format(" ({})", playercount);
        Debug::Logf("master status {}: {}", kind, shown);
    }
    if (!cs) return;
    // The badge is made by the first status that arrives while the menu canvas is shown.
    if (!cs->srvStatsus && Main::goCanvasMenu && Main::goCanvasMenu->activeInHierarchy())
        if (auto t = Template::Load("prefabs/ui/MasterStatus"))
            if (GameObject* go = engine::Instantiate(*t, Main::goCanvasMenu->transform()))
                cs->srvStatsus = go->GetComponent<UIMasterStatus>();
    if (cs->srvStatsus) cs->srvStatsus->MasterStatus(kind, text);
}

void GUIHome::SetActive(bool val) {
    show = val;
    if (Main::goProfile) Main::goProfile->SetActive(val);
    if (Main::goEventSystem) Main::goEventSystem->SetActive(val);
}

void GUIHome::StartAuth() {
    if (stopauth) return;
    Log::Add("<color=blue> start auth </color>");
    Debug::Log("start auth");
    if (LoginFromCache()) return;
    if (PlatformAuth::cs) PlatformAuth::cs->AuthNew();
}

bool GUIHome::LoginFromCache() {
    if (!DataUtil::isAuthData()) return false;
    // A key that cannot be opened is no cached login.
    auto key = engine::KeyStore::GetProtectedString("qvx_auth_key");
    if (!key) return false;
    Main::gameid = Prefs::GetString("qvx_auth_id", "0");
    Main::gamekey = *key;
    if (MasterClient::cs) MasterClient::cs->send_auth2();
    Log::Add("> AUTH FROM CACHE");
    Debug::Log("auth from store");
    DestroyAuth(0.0f);
    return true;
}

std::string GUIHome::DeviceKey() {
    return DataUtil::Md5Sum(SystemInfo::deviceUniqueIdentifier() + "." + SystemInfo::deviceName()) + "." +
           std::to_string(Time::UnixSeconds());
}

void GUIHome::LocalAuth() {
    if (MasterClient::cs) MasterClient::cs->send_authgoogle("localauth", DeviceKey());
}

void GUIHome::StartLocalAuth() {
    if (!LoginFromCache()) LocalAuth();
}

// The sign-in panel comes with the rest of the home screen; there is nothing to close yet.
void GUIHome::DestroyAuth(float) {}

// The name plate comes with the rest of the home screen.
void GUIHome::UpdatePlayerName(std::string_view, int) {}

void GUIHome::UpdatePlayerAvatarDev() {
    if (Main::gid < 1) return;
    std::string key = "qvx_avatar_" + std::to_string(Main::gid);
    Main::avatar = Prefs::HasKey(key) ? Prefs::GetInt(key) : engine::Random::Range(1, 3);
}

void GUIHome::SetNotification(int kind, int value, std::string_view text, bool cache) {
    Debug::Logf("notification {} ({}{}): {}", kind, value, cache ? ", cached" : "", text);
}

// The money panel's widgets come with the rest of the screen; the amounts are kept for them.
void GUIHome::UpdateMoney(int hard, int soft) {
    client_hard = hard;
    client_soft = soft;
}

void GUIHome::UpdatePlayerNameColor(const Color& colour) {
    namecolor = colour;
}

void GUIHome::UpdatePlayerStats(int, int f, int d, int, int, int, int, std::string_view, bool full) {
    const double kd = d != 0 ? static_cast<double>(f) / d : 0.0;
    statskd = fmt::format("{:.2f}", kd);
    statsrating.clear();
    if (f > 100 && d > 0) {
        if (kd < 0.95)
            statsrating = Lang::GetString("PROFILE_LOW");
        else if (kd < 1.35)
            statsrating = Lang::GetString("PROFILE_AVERAGE");
        else if (kd < 1.75 || f < 500)
            statsrating = Lang::GetString("PROFILE_SKILLED");
        else if (kd < 2.25 || f < 1000)
            statsrating = Lang::GetString("PROFILE_MASTER");
        else
            statsrating = "- " + Lang::GetString("PROFILE_PRO") + " -";
    }
    statsfull = full;
}

void GUIHome::GetGStats(int mode, bool request) {
    statsheading = Lang::GetString("GAME_MODE" + std::to_string(mode < 0 ? 0 : mode));
    if (mode >= 0) {
        if (request && MasterClient::cs) MasterClient::cs->send_gamemodestats(mode);
        return;
    }
    if (request)
        UpdatePlayerStats(DataPack::exp, DataPack::f, DataPack::d, DataPack::a, DataPack::h, DataPack::pts,
                          DataPack::level, DataPack::hash, true);
}

void GUIHome::QuickPlayContinue() {
    if (!quickplay) return;
    quickplay = false;
    GUIPlay::SelectMode(nullptr, quickplaymode);
}
