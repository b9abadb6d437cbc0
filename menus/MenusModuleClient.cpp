// The game client's hooks that the menus answer: the join state, the pending user-hosted start, the
// play screen's server row and log after a failed join and its retries, pop-ups and the way back to
// the main menu, the pause menu at the end of a match, the chat switch and the advertising status.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/ServerData.h"
#include "hud/HUDIndicator.h"
#include "menus/GUICanvas.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/GUIPlay.h"
#include "menus/MenusModule.h"
#include "net/BaseClient.h"
#include "net/ClientHooks.h"

namespace {

// Takes a pending request: it goes out with this join only.
template <typename T>
std::optional<T> Take(std::optional<T>& pending) {
    std::optional<T> taken = std::move(pending);
    pending.reset();
    return taken;
}

}  // namespace

void MenusModule::RegisterClient() {
    using H = ClientHooks;
    H::clientAuth.Set([] { return GUIMain::clientauth; });
    H::setClientAuth.Set([](int state) { GUIMain::clientauth = state; });
    H::takeStartServer.Set([] { return Take(GUIPlay::pStartServer); });
    H::takePassword.Set([] { return Take(GUIPlay::pPassword); });
    H::showError.Set([](std::string_view text) { GUIMain::SetError(text); });
    H::joinFailed.Set([](const BaseClient* server, std::string_view log) {
        if (server) GUIPlay::UpdateServer(server->IP, server->PORT, 10);
        GUIPlay::AddLog(log);
        GUIPlay::inConnect = false;
    });
    H::retryJoin.Set([] {
        if (GUIPlay::iSelectModeCount > 5) return;
        ++GUIPlay::iSelectModeCount;
        GUIPlay::JoinSelectedMode();
    });
    H::notice.Set([](std::string_view text, bool cached) { GUIHome::SetNotification(255, 0, text, cached); });
    H::exitToMenu.Set([] { GUIMain::ExitToMenu(); });

    H::inGameMenuOpen.Set([] { return GUIMain::showingame; });
    H::customizeControlsOff.Set([] {
        if (GUICanvas::cs) GUICanvas::cs->CustomizeControllDisabled();
    });
    H::inGameMenusClosed.Set([] {
        GUIOptions::SetActive(false);
        GUIMain::SetActiveIngame(false);
    });

    H::chatMessage.Set([](int sender, int teamflag, const std::string& text) {
        if (GUIOptions::disable_chat > 0) return;
        HUDIndicator::SetChatMsg(sender, teamflag, text);
    });
    H::adStatus.Set([] { return GUIMain::cs ? GUIMain::cs->adstatus : 0; });
}
