#include "menus/GUIHome.h"

#include <fmt/format.h>

#include "core/DataUtil.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/KeyStore.h"
#include "match/Controll.h"
#include "net/MasterClient.h"
#include "social/PlatformAuth.h"

GUIHome* GUIHome::cs = nullptr;
bool GUIHome::stopauth = false;
int GUIHome::playercount = -1;
int GUIHome::client_hard = 0;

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
    if (kind < 0 || kind > 2) return;
    std::string shown(text);
    if (kind == 1 && playercount >= 0) shown += fmt::format(" ({})", playercount);
    Debug::Logf("master status {}: {}", kind, shown);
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
