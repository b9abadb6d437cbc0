// The money page: three conversions of hard coins into soft ones, inside the shop as its money tab
// and (GUIBuyMoney) as a page of its own over the main menu; both share the column and the pop-up.
#include <fmt/format.h>

#include "core/GUIM.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "inventory/GUIShop.h"
#include "menus/GUIHome.h"
#include "menus/ScreenShotter.h"
#include "net/MasterClient.h"

using SceneLookup::FindBelow;
using SceneLookup::FindComponentBelow;
using ShopUI::SetText;
using ShopUI::Show;

namespace {
// Hard coins per offer; the position matches the tile names Convert/Item0 to Item2. The soft
// amount shown is a hundred times as much, so 10 stands for 1000.
constexpr int kOffers[3] = {1, 10, 50};
}

namespace ShopUI {

// The callback receives the number of hard coins, not the tile's index, which lets the shop and
// the stand-alone page each open their own pop-up. A tile missing from the template is skipped and
// the others still work.
void BuildConvertColumn(GameObject* page, const std::function<void(int)>& open) {
    SetText(page, "ConText", Lang::GetString("CONVERT_CONVERT"));
    for (int k = 0; k < 3; ++k) {
        GameObject* item = FindBelow(page, fmt::format("Convert/Item{}", k));
        if (!item) continue;
        auto* b = item->GetComponent<engine::Button>();
        if (!b) b = item->AddComponent<engine::Button>();
        const int count = kOffers[k];
        b->onClick.AddListener([open, count] { open(count); });
        for (int j = 0; j < 3; ++j) {
            GameObject* arrow = FindBelow(item, fmt::format("arrows/a{}", j));
            if (!arrow) continue;
            Transform* t = arrow->transform();
            // Moves only the height; x and z are read afresh at each step, so they keep whatever
            // they are. The three arrows take 0.1, 0.12 and 0.14 seconds and so arrive slightly
            // one after another.
            engine::Tween::To<float>(
                t, [t] { return t->localPosition().y; },
                [t](const float& y) {
                    Vector3 p = t->localPosition();
                    t->SetLocalPosition(Vector3(p.x, y, p.z));
                },
                -15.0f, 0.1f + 0.02f * static_cast<float>(j))
                .SetEase(engine::Ease::Linear)
                .SetLoops(1, engine::LoopType::Yoyo);
            // Sixty half-second passes give about 30 seconds of pulsing. The number is even, so
            // the back-and-forth ends at the size it began with.
            engine::Tween::Scale(t, 1.1f, 0.5f)
                .SetEase(engine::Ease::Linear)
                .SetLoops(60, engine::LoopType::Yoyo);
        }
    }
}

// Turns the general purchase pop-up into a conversion: the picture shows soft coins, the cost
// shows hard ones, and the parts meant for purchases are hidden. It renames "attach", so a caller
// that needs a child by that path must look it up beforehand.
void FillConvertPopup(GameObject* popup, int i) {
    GameObject* att = FindBelow(popup, "attach");
    if (att) att->name = fmt::format("attachf_{}", att->GetInstanceID());
    SetText(att, "header", Lang::GetString("CONVERT_MONEY"));
    Show(FindBelow(att, "done"), false);
    Show(FindBelow(att, "desc"), false);
    if (GameObject* icon = FindBelow(att, "icon")) {
        if (auto* img = icon->GetComponent<engine::Image>())
            img->sprite = engine::Texture2D::Load("icons/coin_soft");
        if (auto* rt = icon->GetComponent<engine::RectTransform>()) {
            rt->anchoredPosition = Vector2(0, 14);
            rt->sizeDelta = Vector2(112, 112);
        }
    }
    Show(FindBelow(popup, "Detail"), false);
    // The prime text field is reused for the amount received: 50 hard coins show as 5000.
    if (GameObject* prime = FindBelow(popup, "primetext")) {
        prime->SetActive(true);
        if (auto* rt = prime->GetComponent<engine::RectTransform>()) rt->anchoredPosition = Vector2(0, -60);
        if (auto* t = prime->GetComponent<engine::Text>()) {
            t->alignment = engine::TextAnchor::MiddleCenter;
            t->color = Color(1, 1, 1, 1);
            t->fontSize = 32;
            t->text = std::to_string(i * 100);
        }
    }
    if (auto* img = FindComponentBelow<engine::Image>(popup, "cost/icon"))
        img->sprite = engine::Texture2D::Load("icons/coin_hard");
    SetText(popup, "cost/text", std::to_string(i));
}

}  // namespace ShopUI

// Puts the page under the shop's back panel. It does not ask the master itself; the openMoneyShop
// hook calls it after choosing the tab.
void GUIShop::CreateMoney() {
    auto tpl = Template::Load("prefabs/shop/shop_money");
    if (!tpl || !goBack) return;
    GameObject* page = engine::Instantiate(*tpl, goBack->transform());
    page->name = fmt::format("buy_convert_{}", page->GetInstanceID());
    const float s = GUIM::isPad() ? 0.7f : 1.0f;
    page->transform()->SetLocalScale(Vector3(s, s, 1));
    page->transform()->SetLocalPosition(Vector3(0, 0, 0));
    const Ref<GUIShop> self(this);
    ShopUI::BuildConvertColumn(page, [self](int count) {
        if (self) self->OpenConvert(count);
    });
    // The page takes slot 0 of the array that otherwise holds the catalogue tiles, so the two
    // cannot be kept there together.
    goItems[0] = page;
}

// Here the argument is an amount of hard coins, unlike the slot index of OpenPurchase. Nothing
// opens while the menu canvas is missing or hidden.
void GUIShop::OpenConvert(int i) {
    if (!Main::goCanvasMenu || !Main::goCanvasMenu->activeInHierarchy()) return;
    GameObject* popup = OpenPopup();
    if (!popup) return;
    Show(goBuy.get(), false);
    Show(goInfo.get(), false);
    // Must precede FillConvertPopup, which renames "attach".
    goDone = FindBelow(popup, "attach/done");
    ShopUI::FillConvertPopup(popup, i);
    // Exactly the needed amount is enough: 10 coins allow the offer of 10.
    if (GUIHome::client_hard < i) {
        ShowNoMoney();
    } else {
        Show(goBuy.get(), true);
        Show(goInfo.get(), false);
        if (auto* b = goBuy ? goBuy->GetComponent<engine::Button>() : nullptr) {
            const Ref<GUIShop> self(this);
            b->onClick.AddListener([self, i] {
                if (self) self->ConvertHard(i);
            });
        }
        SetText(popup, "Buy/Text", Lang::GetString("CONVERT_BUY_B"));
    }
    if (goMoney) {
        // The balance panel is copied, not moved, so the shop keeps its own. The copy is a child
        // of the pop-up and goes away with it.
        GameObject* copy = engine::Instantiate(goMoney.get(), popup->transform());
        copy->transform()->SetLocalScale(Vector3(1, 1, 1));
        if (auto* rt = copy->GetComponent<engine::RectTransform>())
            rt->anchoredPosition = Vector2(-110, -210);
        copy->name = fmt::format("money_info_{}", goMoney->GetInstanceID());
    }
}

// The balance is checked again because it may have changed since the pop-up opened. The pop-up
// closes without waiting for an answer; new balances arrive through the money hook.
void GUIShop::ConvertHard(int count) {
    if (GUIHome::client_hard < count) return;
    if (MasterClient::cs) MasterClient::cs->send_hardtosoft(count);
    ReturnShop();
}
