#include "inventory/GUIShop.h"

#include "core/Main.h"
#include "engine/ui/Image.h"
#include "menus/GUIMain.h"
#include "net/MasterClient.h"

GUIShop* GUIShop::cs = nullptr;
bool GUIShop::show = false;

void GUIShop::ResetStatic() {
    cs = nullptr;
    show = false;
}

static engine::ComponentType<GUIShop> kGUIShopType("GUIShop");

void GUIShop::Awake() {
    cs = this;
}

void GUIShop::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void GUIShop::SetActive(bool val) {
    show = val;
    if (GameObject* go = GameObject::Find("CanvasMenu/Image", true))
        if (auto* image = go->GetComponent<engine::Image>()) image->fillAmount = 1.0f;
    if (Main::goEventSystem) Main::goEventSystem->SetActive(val);
    if (val && Main::OptimizedInventory) GUIMain::HideBackgroundScene();
}

void GUIShop::UpdateMoney(int hard_, int soft_) {
    hard = hard_;
    soft = soft_;
}

void GUIShop::SelectMenu(int val) {
    menu = val;
    if (val == 2 && MasterClient::cs) MasterClient::cs->send_openpurchase(0);
}

void GUIShop::SelectMenuFunc(int val) {
    menufunc = val;
}

void GUIShop::CreateMoney() {
    moneypage = true;
}

// The buy button comes with the shop's item pages; there is nothing to update before them.
void GUIShop::UpdateBuyButton(int, int) {}
