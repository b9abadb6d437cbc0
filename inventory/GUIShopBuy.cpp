// The shop's purchase pop-up, the master's purchase replies and the prime promotion on the preview
// hub.
#include <fmt/format.h>

#include <cctype>

#include "core/InvItem.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/MatchScreens.h"
#include "inventory/GUIPreview.h"
#include "inventory/GUIShop.h"
#include "match/PLH.h"
#include "menus/GUIHome.h"
#include "menus/ScreenShotter.h"
#include "net/MasterClient.h"

using SceneLookup::FindBelow;
using SceneLookup::FindComponentBelow;
using ShopUI::SetText;
using ShopUI::Show;

namespace {

// Used to build language keys, which are upper case: a case named "abc" gives
// SHOP_ABC_CASE_HEADER. The cast to unsigned char matters because std::toupper is undefined for
// negative values other than EOF, and a plain char can be negative.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Does nothing when the path leads to no Image, so a template that lacks the picture still opens.
void Picture(GameObject* popup, std::string_view path, const std::shared_ptr<engine::Texture2D>& tex) {
    if (auto* img = FindComponentBelow<engine::Image>(popup, path)) img->sprite = tex;
}

// The soft balance is a member of the home screen's instance, while the hard one is static.
// Without a home screen the soft balance counts as 0, and soft offers with a price then show as
// too dear.
int Soft() {
    return GUIHome::cs ? GUIHome::cs->client_soft : 0;
}

}  // namespace

// Builds the frame shared by purchases and conversions. The pop-up hangs under the blurred
// backdrop, so ReturnShop only has to destroy the backdrop to remove both. On success goBuy,
// goInfo and goInfoText point into the new pop-up; goDone and the Buy listener are left to the
// caller, as they differ by use. Callers must handle null, which comes back when the template or
// the backdrop is missing.
GameObject* GUIShop::OpenPopup() {
    auto tpl = Template::Load("prefabs/ui/UnlockBar");
    if (!tpl) return nullptr;
    auto* shot = gameObject()->AddComponent<ScreenShotter>();
    shot->ChangeParent(Main::goCanvasMenu ? Main::goCanvasMenu->transform() : nullptr);
    if (!shot->goBlur) return nullptr;
    GameObject* popup = engine::Instantiate(*tpl, shot->goBlur->transform());
    popup->name = fmt::format("unlockbar_{}", popup->GetInstanceID());
    ShopUI::Unfold(popup);
    SetText(popup, "Back/Text", Lang::GetString("BUY_RETURN"));
    if (auto* back = FindComponentBelow<engine::Button>(popup, "Back")) {
        // The listener tests a Ref at the time of the click instead of relying on a bare this
        // pointer.
        const Ref<GUIShop> self(this);
        back->onClick.AddListener([self] {
            if (self) self->ReturnShop();
        });
    }
    goBuy = FindBelow(popup, "Buy");
    goInfo = FindBelow(popup, "Info");
    goInfoText = FindBelow(popup, "Info/Text");
    return popup;
}

// The index is a slot of buyiteminfo, not an item id. Slots out of range or empty, and prime or a
// bundle already owned, open nothing. The rest of the method fills the pop-up by kind of offer,
// works out whether the balance is enough, and only then arms the Buy button.
void GUIShop::OpenPurchase(int i) {
    if (i < 0 || i >= MAX_ITEMS || !buyiteminfo[i]) return;
    if (i == 0 && Main::prime > 0) return;
    const int owned[4] = {Main::bundle0, Main::bundle1, Main::bundle2, Main::bundle3};
    // Maps the fixed slots of the bundles to bundle numbers, which index both owned and kCost.
    // Slot 15, for example, is bundle 2: it is refused if Main::bundle2 is above 0, otherwise it
    // costs 300 hard coins and is sent as item 3. Moving a bundle in the offer table means
    // changing this line too.
    const int bundleOf = i == 5 ? 0 : i == 14 ? 1 : i == 15 ? 2 : i == 18 ? 3 : -1;
    if (bundleOf >= 0 && owned[bundleOf] > 0) return;
    GameObject* popup = OpenPopup();
    if (!popup) return;
    // Has to come before the rename below, after which the path "attach/done" no longer matches.
    goDone = FindBelow(popup, "attach/done");
    for (GameObject* hidden :
         {FindBelow(popup, "primetext"), goBuy.get(), goInfo.get(), goDone.get(), FindBelow(popup, "Detail")})
        Show(hidden, false);
    GameObject* att = FindBelow(popup, "attach");
    // From here on the children are reached through att, since the name "attach" is gone from the
    // pop-up.
    if (att) att->name = fmt::format("attachf_{}", att->GetInstanceID());
    SetText(att, "header", "");
    SetText(att, "desc", "");
    // Stays on screen only for an offer that is neither a case, prime nor a bundle; enough then
    // stays false and the pop-up ends in ShowNoMoney.
    SetText(popup, "cost/text", "N/A");

    const BuyItemInfo& offer = *buyiteminfo[i];
    bool enough = false;
    int cat = offer.cat;
    int item = offer.itemid;
    auto header = [&](const std::string& text) { SetText(att, "header", text); };
    auto icon = [&](std::string_view tex) { Picture(att, "icon", engine::Texture2D::Load(tex)); };
    auto coin = [&](int type) { Picture(popup, "cost/icon", type == SOFT ? tCoinSoft : tCoinHard); };
    // Cases are recognised by category and take price and currency from the offer table. Prime and
    // the bundles are recognised by slot and use the prices written below, so a change of shopcost
    // in the table does not reach them here.
    if (offer.cat == CASE) {
        icon("icons/case_" + offer.n);
        header(Lang::GetString("SHOP_" + Upper(offer.n) + "_CASE_HEADER"));
        SetText(popup, "cost/text", std::to_string(offer.shopcost));
        coin(offer.shoptype);
        // A balance equal to the price is enough. A currency other than the two known ones is
        // never affordable.
        enough = offer.shoptype == SOFT   ? Soft() >= offer.shopcost
                 : offer.shoptype == HARD ? GUIHome::client_hard >= offer.shopcost
                                          : false;
        // Remembered so that the master's reply, which names category and item, can be matched
        // with the offer on show before the done mark appears.
        donecat = offer.cat;
        doneitem = offer.itemid;
        // Hidden with the others above; only a case has a detail view to open.
        if (GameObject* detail = FindBelow(popup, "Detail")) {
            Show(detail, true);
            if (auto* b = detail->GetComponent<engine::Button>()) {
                const Ref<GUIShop> self(this);
                b->onClick.AddListener([self, cat, item] {
                    if (self) self->DetailItem(cat, item);
                });
            }
        }
    } else if (i == 0) {
        icon("gui/prime_icon");
        header(Lang::GetString("SHOP_PRIME_HEADER"));
        SetText(popup, "cost/text", "500");
        coin(HARD);
        donecat = 0;
        doneitem = 0;
        // Prime and the bundles share category 0 in the purchase message: prime is item 0 and
        // bundle n is item n + 1, so bundle 0 is sent as item 1 and cannot be taken for prime.
        cat = 0;
        item = 0;
        enough = GUIHome::client_hard >= 500;
    } else if (bundleOf >= 0) {
        // Indexed by bundle number. The first three are hard coins; the last, 10000, is soft,
        // which is why coin and enough both single out bundle 3.
        static constexpr int kCost[4] = {50, 25, 300, 10000};
        icon(fmt::format("gui/bundle{}_icon", bundleOf));
        header(Lang::GetString(fmt::format("SHOP_BUNDLE{}_HEADER", bundleOf)));
        SetText(popup, "cost/text", std::to_string(kCost[bundleOf]));
        coin(bundleOf == 3 ? SOFT : HARD);
        cat = 0;
        item = bundleOf + 1;
        donecat = 0;
        doneitem = item;
        enough = bundleOf == 3 ? Soft() >= kCost[3] : GUIHome::client_hard >= kCost[bundleOf];
    }
    // Leaves before a listener is added, so Buy stays hidden and without a purchase behind it.
    if (!enough) {
        ShowNoMoney();
        return;
    }
    Show(goBuy.get(), true);
    Show(goInfo.get(), false);
    auto* buy = goBuy ? goBuy->GetComponent<engine::Button>() : nullptr;
    auto* back = FindComponentBelow<engine::Button>(popup, "Back");
    if (buy) {
        const Ref<GUIShop> self(this);
        const Ref<engine::Button> rbuy(buy), rback(back);
        buy->onClick.AddListener([self, rbuy, rback, cat, item] {
            if (self) self->BuyItem(rbuy.get(), rback.get(), cat, item);
        });
    }
    // Kept because UpdateBuyButton changes the label to "+1" after a case has been bought.
    tBuy = FindComponentBelow<engine::Text>(popup, "Buy/Text");
    if (tBuy) tBuy->text = Lang::GetString("BUY_ATTACH");
}

// The button is locked so that a second click cannot send the purchase again while the reply is
// under way. For a case, UpdateBuyButton unlocks it once the master has confirmed and the balance
// allows another. No coins are taken off here.
void GUIShop::BuyItem(engine::Button* buy, engine::Button*, int cat, int item) {
    if (buy) buy->SetInteractable(false);
    if (MasterClient::cs) MasterClient::cs->send_shopitem(cat, item);
}

void GUIShop::DetailItem(int cat, int item) {
    if (cat != CASE) return;
    auto record = std::make_shared<GameClass::InvItem>(3, item, -1, -1, "_", 2);
    record->gamesend = false;
    GUIPreview::SetPreview(1, record, -1);
    GUIPreview::returnstate = 1;
}

// Swaps the Buy button for the notice. Used both when the pop-up opens and after a case purchase
// that leaves too little for the next.
void GUIShop::ShowNoMoney() {
    Show(goBuy.get(), false);
    Show(goInfo.get(), true);
    if (auto* t = goInfoText ? goInfoText->GetComponent<engine::Text>() : nullptr)
        t->text = Lang::GetString("NOT_COINS");
}

// Takes the backdrop away, and the pop-up with it as its child, then the ScreenShotter component.
// Clearing cs makes a repeated call return at the top.
void GUIShop::ReturnShop() {
    ScreenShotter* shot = ScreenShotter::cs;
    if (!shot) return;
    if (shot->goBlur) Object::Destroy(shot->goBlur.get());
    Object::Destroy(shot);
    ScreenShotter::cs = nullptr;
}

// Answers whether one more case can be offered right after a purchase. With a price of 30 the
// shown balance must be at least 60: at 50 the answer is no, because only 20 will remain. An
// unknown item or any category but CASE gives false.
bool GUIShop::checkmoney(int cat, int item) const {
    if (cat != CASE) return false;
    const BuyItemInfo* offer = GetItemInfo(CASE, item);
    if (!offer) return false;
    // Twice the cost: the one just bought is not yet taken off the shown balance.
    if (offer->shoptype == SOFT) return Soft() >= offer->shopcost * 2;
    if (offer->shoptype == HARD) return GUIHome::client_hard >= offer->shopcost * 2;
    return false;
}

// Called when the master reports a purchase. Prime and bundles are owned once, so their button
// disappears; a case is offered again if checkmoney agrees. Without a pop-up there is no button
// and nothing to do.
void GUIShop::UpdateBuyButton(int cat, int item) {
    if (!goBuy) return;
    if (cat != CASE) {
        goBuy->SetActive(false);
        return;
    }
    if (!checkmoney(CASE, item)) {
        ShowNoMoney();
        return;
    }
    goBuy->SetActive(true);
    if (tBuy) tBuy->text = Lang::GetString("BUY_ATTACH") + " +1";
    if (auto* b = goBuy->GetComponent<engine::Button>()) b->SetInteractable(true);
}

void GUIShop::DetailPrime() {
    PreviewPrime();
}

// Sets up two posed players under one root and the promotion panel on the preview canvas. The root
// is kept in go and the panel in goUI, so that GUIPreviewBack_event can remove both.
void GUIShop::PreviewPrime() {
    GUIPreview::SetPreview(1, nullptr, -1);
    GUIPreview::returnstate = 1;
    GameObject* root = GameObject::Create("preview");
    root->name = fmt::format("preview_{}", root->GetInstanceID());
    go = root;
    const auto& bodies = PLH::pgoPlayer;
    // Gives null when the list of player bodies is too short, instead of reading past its end.
    auto body = [&](size_t n) { return n < bodies.size() ? bodies[n].get() : nullptr; };
    if (GameObject* a = GameEnd::CreatePreviewPlayer(0, 0, body(2), Vector3(9.159f, 0, 10.165f), -117.617f, 3,
                                                     33, nullptr))
        a->transform()->SetParent(root->transform(), true);
    if (GameObject* b = GameEnd::CreatePreviewPlayer(1, 0, body(3), Vector3(9.145f, 0, 9.225f), -208.839f, 2,
                                                     1, nullptr)) {
        b->transform()->SetParent(root->transform(), true);
        for (Transform* t : b->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name.find("weapon_AK47") != std::string::npos) {
                // Fits the rifle to this player's pose. The name is searched for as a part, so an
                // instance with a prefix or suffix is found too.
                t->SetLocalPosition(Vector3(0.244f, 0.03f, -0.039f));
                t->SetLocalEulerAngles(Vector3(276, 96, -96));
            }
    }
    // Moved only after both players are attached, so the pair shifts and turns as one group and
    // their own positions stay relative to the root.
    root->transform()->SetLocalPosition(Vector3(11.5f, 0, 6));
    root->transform()->SetLocalEulerAngles(Vector3(0, -100, 0));

    auto tpl = Template::Load("prefabs/shop/shop_primepromo");
    if (!tpl || !Main::goCanvasPreview) return;
    GameObject* ui = engine::Instantiate(*tpl, Main::goCanvasPreview->transform());
    if (auto* rt = ui->GetComponent<engine::RectTransform>()) rt->anchoredPosition = Vector2(0, 0);
    goUI = ui;
    GUIPreview::SetColor(Color(0, 1, 150.0f / 255.0f, 1));
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"Header/Text", "SHOP_PRIME_HEADER"},
        {"PlayerSkins/Info/Text", "SHOP_PRIME_DESC_2_PROMO"},
        {"InfoPanel/X2/Header", "SHOP_PRIME_PROMO_ALL"},
        {"InfoPanel/X2/Desc", "SHOP_PRIME_PROMO_ALL_DESC"},
        {"InfoPanel/Attach/Header", "SHOP_PRIME_DESC_1_ATTACH"},
        {"InfoPanel/Attach/Hint", "SHOP_PRIME_DESC_1_ATTACH_DESC"},
        {"InfoPanel/BattleCoint/Header", "SHOP_PRIME_PROMO_NOW"},
        {"InfoPanel/HintText", "SHOP_PRIME_DESC_3_HINT"},
        {"InfoPanel/Buy/cost/Purchase", "SHOP_PRIME_PURCHASE"},
    };
    for (const auto& [path, key] : kTexts) SetText(ui, path, Lang::GetString(key));
    if (GameObject* buy = FindBelow(ui, "InfoPanel/Buy")) {
        // An owner of prime still sees the promotion, but without the way to buy.
        if (Main::prime > 0) {
            buy->SetActive(false);
        } else {
            auto* b = buy->GetComponent<engine::Button>();
            if (!b) b = buy->AddComponent<engine::Button>();
            const Ref<GUIShop> self(this);
            b->onClick.AddListener([self] {
                if (self) self->OpenPurchaseBack();
            });
        }
    }
}

// Goes from the promotion to the purchase: the preview is closed first, then the shop is shown,
// and last the pop-up for slot 0, the prime offer, is opened over it.
void GUIShop::OpenPurchaseBack() {
    GUIPreview::returnstate = 1;
    if (GUIPreview::cs) {
        GUIPreview::cs->Back();
    } else {
        // No hub component: close the bare preview and take the promotion down here.
        GUIPreview::SetPreview(0, nullptr, -1);
        GUIPreviewBack_event();
    }
    SetActive(1);
    OpenPurchase(0);
}

// Each half is tested on its own, because PreviewPrime can stop after the players and leave no
// panel.
void GUIShop::GUIPreviewBack_event() {
    if (go) Object::Destroy(go.get());
    if (goUI) Object::Destroy(goUI.get());
}
