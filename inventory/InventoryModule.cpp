/*
 * Connects the inventory screens to the layers below them. Each registration step stores callbacks
 * or console words that run later, when a lower layer calls them, and the last step adds a reset
 * of the screens' shared state.
 */
#include "inventory/InventoryModule.h"

#include "core/GameStatics.h"
#include "inventory/Case.h"
#include "inventory/GUIBuyMoney.h"
#include "inventory/GUICraftSkin.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevAttach.h"
#include "inventory/GUIPrevProSkin.h"
#include "inventory/GUIPrevProgress.h"
#include "inventory/GUIPreview.h"
#include "inventory/GUIShop.h"
#include "inventory/UIInvFilterButton.h"
#include "inventory/UILine.h"

void InventoryModule::Register() {
    RegisterWords();
    RegisterMenus();
    RegisterMaster();
    RegisterHud();
    RegisterPlayers();
    RegisterClient();
    // The lambda is handed over, not run here. A new static that must not outlive a reset belongs
    // in this list.
    GameStatics::Add([] {
        GUICraftSkin::cs = nullptr;
        GUIPrevProgress::ResetStatic();
        GUIPrevAttach::cs = nullptr;
        UILine::ResetStatic();
        GUIPrevAttach::stored_item.reset();
        GUIPrevProSkin::cs = nullptr;
        GUIPrevProSkin::stored_item.reset();
        Case::ResetStatic();
        GUIBuyMoney::ResetStatic();
        GUIInv::ResetStatic();
        GUIPreview::ResetStatic();
        GUIShop::ResetStatic();
        UIInvFilterButton::ResetStatic();
    });
}
