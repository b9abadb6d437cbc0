// What the local player's controls ask of the menus: whether a menu is up, the in-match pause menu,
// the notification line and the touch layout on the match canvas.
#include "match/ControllHooks.h"
#include "menus/GUICanvas.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/MenusModule.h"

void MenusModule::RegisterControls() {
    using H = ControllHooks;
    H::menuShown.Set([] { return GUIMain::show; });
    H::ingameMenuShown.Set([] { return GUIMain::showingame; });
    H::openIngameMenu.Set([] { GUIMain::SetActiveIngame(true); });
    H::notify.Set([](std::string_view text) { GUIHome::SetNotification(255, 0, text, false); });
    H::loadLayoutPictures.Set([] { GUICanvas::InitTextures(); });
    H::applyLayout.Set([] { GUICanvas::UpdateButtons(); });
}
