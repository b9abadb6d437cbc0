/*
 * Keeps the preview's shown flag and item in statics that SetPreview writes, and hides or restores
 * the menu around a full-screen panel. HideMenu has to run before ShowMenu, since only HideMenu
 * looks up the world root that ShowMenu switches back on. Back clears the state before it messages
 * the GUI root, so a receiver already finds the preview closed.
 */
#include "inventory/GUIPreview.h"

#include "core/Main.h"
#include "menus/GUIMain.h"

bool GUIPreview::show = false;
std::shared_ptr<GameClass::InvItem> GUIPreview::item;
GUIPrevCase* GUIPreview::csPrevCase = nullptr;
int GUIPreview::returnstate = 0;
GUIPreview* GUIPreview::cs = nullptr;

namespace {
Ref<GameObject> goMap;  // the menu world's root while the menu is hidden
}

void GUIPreview::ResetStatic() {
    goMap = nullptr;
    show = false;
    item.reset();
    csPrevCase = nullptr;
    returnstate = 0;
    cs = nullptr;
}

void GUIPreview::SetPreview(int val, std::shared_ptr<GameClass::InvItem> it, int) {
    if (val == 0) {
        show = false;
        item.reset();
    } else if (val == 1) {
        // The item is stored unchecked, so a null one still sets the shown flag.
        show = true;
        item = std::move(it);
    }
}

void GUIPreview::HideMenu() {
    if (Main::goCanvasMenu) Main::goCanvasMenu->SetActive(false);
    GUIMain::show = false;
    goMap = GameObject::Find("vornmenu");
    if (goMap) goMap->SetActive(false);
}

void GUIPreview::ShowMenu() {
    if (Main::goCanvasMenu) Main::goCanvasMenu->SetActive(true);
    GUIMain::show = true;
    if (goMap) goMap->SetActive(true);
}

void GUIPreview::Back() {
    SetPreview(0, nullptr, -1);
    if (Main::goGUI) Main::goGUI->SendMessage("GUIPreviewBack_event");
}

// The backdrop comes with the hub's canvas.
void GUIPreview::SetColor(Color) {}
