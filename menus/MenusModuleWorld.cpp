// What the menus do for the map loader: an unknown map goes back to the menu with the error pop-up,
// and a loaded map puts the menu screens away.
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/MenusModule.h"
#include "world/WorldHooks.h"

void MenusModule::RegisterWorld() {
    WorldHooks::mapNotFound.Set([] {
        GUIMain::ExitToMenu();
        GUIHome::SetNotification(255, 0, "Error #500 (NO MAP FOUND)", true);
    });
    WorldHooks::hideMenus.Set([] {
        GUIMain::HideAll();
        GUIMain::SetActive(false);
    });
}
