/*
 * Builds a coin conversion page on the blurred object of a ScreenShotter and sends the chosen
 * conversion to the master. Start lays out the page, whose column calls OpenConvert; the pop-up it
 * opens leads to ConvertHard or back through ReturnBuy, and the page's back button leads to
 * ReturnMenu, which takes it all down. The totals are static texts that UpdateMoney rewrites from
 * GUIHome's balances.
 */
#include "inventory/GUIBuyMoney.h"

#include <fmt/format.h>

#include "core/Console.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inventory/GUIShop.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/ScreenShotter.h"
#include "net/MasterClient.h"

GUIBuyMoney* GUIBuyMoney::cs = nullptr;
Ref<engine::Text> GUIBuyMoney::tHardBuy;
Ref<engine::Text> GUIBuyMoney::tSoftBuy;

using SceneLookup::FindBelow;
using SceneLookup::FindComponentBelow;
using ShopUI::SetText;
using ShopUI::Show;

static engine::ComponentType<GUIBuyMoney> kGUIBuyMoneyType("GUIBuyMoney");

void GUIBuyMoney::ResetStatic() {
    cs = nullptr;
    tHardBuy.reset();
    tSoftBuy.reset();
}

void GUIBuyMoney::Awake() {
    cs = this;
}

void GUIBuyMoney::OnDestroy() {
    // If a newer page has already taken `cs`, the end of this one must not clear it.
    if (cs == this) cs = nullptr;
}

void GUIBuyMoney::Start() {
    goMoney = SceneLookup::FindObject("CanvasMenu/Shop/Money");
    // `goBlur` is read directly after the component is added, so it must exist by then; without it
    // or the template no page is built.
    auto* shot = gameObject()->AddComponent<ScreenShotter>();
    GameObject* blur = shot->goBlur.get();
    auto tpl = Template::Load("prefabs/shop/shop_money");
    if (!blur || !tpl) return;
    GameObject* page = engine::Instantiate(*tpl, blur->transform());
    page->name = fmt::format("panel_{}", page->GetInstanceID());
    if (auto* rt = page->GetComponent<engine::RectTransform>()) rt->anchoredPosition = Vector2(0, 20);
    goPanel = page;
    // Stretched over the menu canvas.
    if (Main::goCanvasMenu) shot->ChangeParent(Main::goCanvasMenu->transform());
    if (auto back = Template::Load("prefabs/ui/MenuBack")) {
        GameObject* b = engine::Instantiate(*back, blur->transform());
        if (auto* button = b->GetComponent<engine::Button>()) {
            // Listeners capture a Ref and test it, so a click that comes once this component is
            // gone does nothing.
            const Ref<GUIBuyMoney> self(this);
            button->onClick.AddListener([self] {
                if (self) self->ReturnMenu();
            });
        }
    }
    const Ref<GUIBuyMoney> self(this);
    ShopUI::BuildConvertColumn(page, [self](int count) {
        if (self) self->OpenConvert(count);
    });
    if (auto info = Template::Load("prefabs/shop/info_money")) {
        GameObject* totals = engine::Instantiate(*info, blur->transform());
        totals->name = fmt::format("money_info_{}", page->GetInstanceID());
        totals->transform()->SetLocalScale(Vector3(1, 1, 1));
        if (auto* rt = totals->GetComponent<engine::RectTransform>()) rt->anchoredPosition = Vector2(-110, 0);
        tHardBuy = FindComponentBelow<engine::Text>(totals, "Hard/Text");
        tSoftBuy = FindComponentBelow<engine::Text>(totals, "Soft/Text");
        UpdateMoney();
    }
}

void GUIBuyMoney::UpdateMoney() {
    // UpdateMoney is static and can run with no page open; the empty references then make it do
    // nothing.
    if (tHardBuy) tHardBuy->text = std::to_string(GUIHome::client_hard);
    if (tSoftBuy) tSoftBuy->text = std::to_string(GUIHome::cs ? GUIHome::cs->client_soft : 0);
}

void GUIBuyMoney::OpenConvert(int i) {
    ScreenShotter* shot = GetComponent<ScreenShotter>();
    auto tpl = Template::Load("prefabs/ui/UnlockBar");
    if (!shot || !shot->goBlur || !tpl) return;
    Show(goPanel.get(), false);
    // Opening another amount replaces the former pop-up, so at most one is left.
    if (goPanelCon) Object::Destroy(goPanelCon.get());
    GameObject* popup = engine::Instantiate(*tpl, shot->goBlur->transform());
    popup->name = fmt::format("unlockbar_{}", popup->GetInstanceID());
    goPanelCon = popup;
    ShopUI::Unfold(popup);
    SetText(popup, "Back/Text", Lang::GetString("BUY_RETURN"));
    if (auto* back = FindComponentBelow<engine::Button>(popup, "Back")) {
        const Ref<GUIBuyMoney> self(this);
        back->onClick.AddListener([self] {
            if (self) self->ReturnBuy();
        });
    }
    goBuy = FindBelow(popup, "Buy");
    GameObject* info = FindBelow(popup, "Info");
    Show(goBuy.get(), false);
    Show(info, false);
    goDone = FindBelow(popup, "attach/done");
    ShopUI::FillConvertPopup(popup, i);
    // With 4 hard coins and `i` = 10 the pop-up shows NOT_COINS and the buy button stays hidden
    // with no listener; with 10 or more it is shown and wired to this amount.
    if (GUIHome::client_hard < i) {
        Show(goBuy.get(), false);
        Show(info, true);
        SetText(popup, "Info/Text", Lang::GetString("NOT_COINS"));
        return;
    }
    Show(goBuy.get(), true);
    Show(info, false);
    if (auto* b = goBuy ? goBuy->GetComponent<engine::Button>() : nullptr) {
        const Ref<GUIBuyMoney> self(this);
        b->onClick.AddListener([self, i] {
            if (self) self->ConvertHard(i);
        });
    }
    SetText(popup, "Buy/Text", Lang::GetString("CONVERT_BUY_B"));
}

void GUIBuyMoney::ConvertHard(int count) {
    // The balance is tested again because it may have changed since the pop-up opened. A refused
    // count sends nothing and leaves the pop-up in place.
    if (count < 1 || count > 50 || GUIHome::client_hard < count) return;
    if (MasterClient::cs) MasterClient::cs->send_hardtosoft(count);
    // The pop-up closes without waiting for an answer, and no balance is changed here.
    ReturnBuy();
}

void GUIBuyMoney::ConvertHard() {
    if (!input) return;
    const auto n = Console::ParseInt(input->text);
    if (!n || *n < 1 || *n > 500 || GUIHome::client_hard < *n) return;
    if (MasterClient::cs) MasterClient::cs->send_hardtosoft(*n);
}

void GUIBuyMoney::ReturnBuy() {
    Show(goPanel.get(), true);
    if (goPanelCon) Object::Destroy(goPanelCon.get());
}

void GUIBuyMoney::ReturnMenu() {
    if (ScreenShotter* shot = GetComponent<ScreenShotter>()) {
        // The page, the back button, the totals and the pop-up were all created under `goBlur`, so
        // destroying it removes them together. The ScreenShotter sits on this component's own
        // object and has to go separately.
        if (shot->goBlur) Object::Destroy(shot->goBlur.get());
        Object::Destroy(shot);
    }
    // Static references outlive the component, so they are dropped here by hand.
    tHardBuy.reset();
    tSoftBuy.reset();
    Object::Destroy(this);
    if (GUIMain::cs) GUIMain::cs->SelectMenu(0);
}
