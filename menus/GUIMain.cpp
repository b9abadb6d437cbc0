#include "menus/GUIMain.h"

#include <fmt/format.h>

#include "core/DataUtil.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/SystemInfo.h"
#include "match/Controll.h"
#include "menus/GUIHome.h"
#include "net/Client.h"
#include "net/MasterClient.h"
#include "social/AdsMediation.h"
#include "social/FriendEchoClient.h"

GUIMain* GUIMain::cs = nullptr;
Ref<GameObject> GUIMain::goDLight;
int GUIMain::auth = 0;
int GUIMain::clientauth = 0;
bool GUIMain::show = false;
bool GUIMain::showingame = false;

void GUIMain::ResetStatic() {
    cs = nullptr;
    goDLight.reset();
    auth = 0;
    clientauth = 0;
    show = false;
    showingame = false;
}

static engine::ComponentType<GUIMain> kGUIMainType("GUIMain");

GUIMain::GUIMain() {
    AnswerMessage("LoadEnd", [] {});
}

void GUIMain::PostAwake() {
    cs = this;
    useGUILayout = true;
    goDLight = GameObject::Find("DLight");
}

void GUIMain::Start() {
    cStartMasterConnect(0.0f);
}

void GUIMain::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void GUIMain::cStartMasterConnect(float delay) {
    BaseClient* cl = MasterClient::cs ? MasterClient::cs->cl.get() : nullptr;
    if (reconnect_active) {
        // Mirrors stay as they are while a lost connection is being re-established.
        if (reconnect_count > 3) return;
        ++reconnect_count;
    } else if (connect_count > 2) {
        if (connect_mirror == 0) {
            connect_mirror = 1;
            connect_count = 0;
            auto ep = MasterClient::ReadEndpoint(MasterClient::kMirror1Setting);
            if (cl) cl->SetAddr(ep.host, ep.port);
        } else if (connect_mirror == 1) {
            connect_mirror = 2;
            connect_count = 1;
            auto ep = MasterClient::ReadEndpoint(MasterClient::kMirror2Setting);
            if (cl) cl->SetAddr(ep.host, ep.port);
            connect_eu = 1;
        } else {
            connect_eu = 0;
            Debug::Log("master: no host answered; no further attempts");
            return;
        }
    }
    GUIHome::SetMasterStatus(0, fmt::format("{} {}", Lang::GetString("NET_CONNECTING"), connect_count));
    StartCoroutine(StartMasterConnect(delay), "StartMasterConnect");
    ++connect_count;
}

Routine GUIMain::StartMasterConnect(float delay) {
    co_await WaitSeconds(delay + 0.1f);
    if (MasterClient::cs) MasterClient::cs->Connect();
    co_await WaitSeconds(3.75f);
    // The master client may be gone by now; look it up again.
    MasterClient* mc = MasterClient::cs;
    if (mc && mc->cl && mc->cl->Active && DataUtil::isAuthData()) GUIHome::StartAuth();
}

void GUIMain::TryReconnect() {
    if (reconnect_active) return;
    reconnect_active = true;
    cStartMasterConnect(0.0f);
}

void GUIMain::ResetReconnect() {
    reconnect_active = false;
    reconnect_count = 0;
}

std::string GUIMain::CleanModel(std::string_view model) {
    std::string out;
    for (size_t i = 0; i < model.size(); ++i) {
        auto c = static_cast<unsigned char>(model[i]);
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == ' ';
        out.push_back(keep ? static_cast<char>(c) : '_');
        // One '_' for a whole multi-byte character, not one per byte.
        if (c >= 0xC0)
            while (i + 1 < model.size() && (static_cast<unsigned char>(model[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

void GUIMain::GetInfo() {
    if (Controll::voxelplayer || !MasterClient::cs) return;
    MasterClient::cs->send_devicecheck(DataUtil::GetBundleId(), CleanModel(SystemInfo::deviceModel()));
}

// Clearing the match state, the screens of the match and the menu world come with the match, the
// in-match interface and the map loader; what exists of the way back is the game connection closed,
// the pause menu closed, the main menu shown again and the presence service told.
void GUIMain::ExitToMenu() {
    Debug::Log("exit to menu");
    GameClear();
    SetActiveIngame(false);
    SetActive(true);
    // The player is in no game any more.
    if (Main::gid > 0 && FriendEchoClient::cs) FriendEchoClient::cs->send_gamestatus(Main::gid, 0, 0);
}

void GUIMain::GameClear() {
    if (Client::cs) Client::cs->DisconnectNoEvent();
}

// The error line comes with the menu's widgets; until then it goes to the debug log.
void GUIMain::SetError(std::string_view text) {
    Debug::Logf("menu error: {}", text);
}

void GUIMain::SetActive(bool val) {
    show = val;
}

// The screens come with the menus; there is nothing to hide yet.
void GUIMain::HideAll() {}

void GUIMain::SetActiveIngame(bool on) {
    showingame = on;
}

void GUIMain::InitAD() {
    if (Main::goCore && !Main::goCore->GetComponent<AdsMediation>())
        Main::goCore->AddComponent<AdsMediation>();
}
// The offline start comes with the play menu's offline maps.
void GUIMain::DevLoadMap(std::string_view) {}
