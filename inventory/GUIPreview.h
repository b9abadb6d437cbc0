// The 3D preview of an inventory item. So far whether it is shown, the item it shows and the open
// case preview; the preview scene comes with the preview hub.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/InvItem.h"

class GUIPrevCase;

class GUIPreview {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool show;
    static std::shared_ptr<GameClass::InvItem> item;  // the item shown
    static GUIPrevCase* csPrevCase;                   // the open case preview, when there is one
    static int returnstate;                           // 1: closing the preview leaves the inventory closed
    static GUIPreview* cs;                            // the hub, when one exists

    Ref<GameObject> goRotate;  // the rotate hint

    // The exit: closes the preview and tells the screens on the GUI root that it is gone.
    void Back();
    // Tints the backdrop when there is one.
    static void SetColor(Color c);

    // val 0 closes the preview, 1 opens it on the item; other values change nothing.
    static void SetPreview(int val, std::shared_ptr<GameClass::InvItem> item, int checkopenagain);

    // The main menu hidden for a full-screen panel, and back. So far the menu canvas, the main
    // menu's shown flag and the menu world's root; the menu character and camera come with the hub.
    static void HideMenu();
    static void ShowMenu();
};
