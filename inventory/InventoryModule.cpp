#include "inventory/InventoryModule.h"

#include "core/GameStatics.h"
#include "inventory/Case.h"
#include "inventory/GUIBuyMoney.h"
#include "inventory/GUICraftSkin.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevProgress.h"
#include "inventory/GUIPreview.h"
#include "inventory/GUIShop.h"
#include "inventory/UIInvFilterButton.h"

void InventoryModule::Register() {
    RegisterWords();
    RegisterMenus();
    RegisterMaster();
    RegisterHud();
    RegisterPlayers();
    RegisterClient();
    GameStatics::Add([] {
        GUICraftSkin::cs = nullptr;
        GUIPrevProgress::cs = nullptr;
        Case::ResetStatic();
        GUIBuyMoney::ResetStatic();
        GUIInv::ResetStatic();
        GUIPreview::ResetStatic();
        GUIShop::ResetStatic();
        UIInvFilterButton::ResetStatic();
    });
}
