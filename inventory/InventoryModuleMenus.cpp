// What the menu screens ask of the inventory floor: its screens shown from the menu's tabs, the case
// registry the menu builds at its first set-up, and the item preview the home screen opens over and
// the layout editor hides the menu through.
#include "inventory/Case.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPreview.h"
#include "inventory/GUIShop.h"
#include "inventory/InventoryModule.h"
#include "menus/MenusHooks.h"

void InventoryModule::RegisterMenus() {
    MenusHooks::loadCases.Set([] { Case::Load(); });
    MenusHooks::showInventory.Set([](bool on) { GUIInv::SetActive(on); });
    MenusHooks::showShop.Set([](bool on) { GUIShop::SetActive(on); });
    MenusHooks::previewShown.Set([] { return GUIPreview::show; });
    MenusHooks::showMainMenu.Set([](bool on) {
        if (on)
            GUIPreview::ShowMenu();
        else
            GUIPreview::HideMenu();
    });
    MenusHooks::openPreviewBackdrop.Set([](bool leaveInventoryClosed) {
        GUIPreview::SetPreview(1, nullptr, -1);
        if (leaveInventoryClosed) GUIPreview::returnstate = 1;
    });
}
