// The shop's screen: finding its widgets, the tabs, the offer table and the catalogue strip.
#include "inventory/GUIShop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "inventory/Case.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "net/MasterClient.h"

GUIShop* GUIShop::cs = nullptr;
int GUIShop::show = 0;
int GUIShop::menu = 0;
// Static, so that SetActive can show or hide the canvas part even when no GUIShop instance exists.
Ref<GameObject> GUIShop::goShop;
Ref<GameObject> GUIShop::goCanvasMenu_Image;

// CreateItemGroup reads these widgets from the instantiated template without assigning them
// itself. Each may be null, and the code there falls back or skips it.
static engine::ComponentType<UIShopGroup> kUIShopGroupType(
    "UIShopGroup", {
                       engine::Field("groupname", &UIShopGroup::groupname),
                       engine::Field("titleImage", &UIShopGroup::titleImage),
                       engine::Field("titleText", &UIShopGroup::titleText),
                       engine::Field("gridItems", &UIShopGroup::gridItems),
                       engine::Field("bigsItems", &UIShopGroup::bigsItems),
                   });
static engine::ComponentType<GUIShop> kGUIShopType("GUIShop");

using SceneLookup::FindBelow;
using SceneLookup::FindComponentBelow;
using SceneLookup::FindObject;

namespace {

// The order fixes the tab numbers that SelectMenu takes: 0 shop, 1 trade, 2 money. The same
// strings are the object names under CanvasMenu/Shop and the prefix of each tab's "ActiveLine"
// child.
constexpr const char* kTabs[3] = {"m_shop", "m_trade", "m_money"};

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The colour channels run from 0 to 1 but alpha from 0 to 255, so an alpha of 50 becomes about
// 0.196.
Color Tint(float r, float g, float b, int alpha) {
    return Color(r, g, b, static_cast<float>(alpha) / 255.0f);
}

// Parents without keeping the world position, then resets the scale, so the tile takes its size
// from the strip rather than from where it was instantiated.
void Place(GameObject* go, Transform* parent, Vector2 pos) {
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalScale(Vector3(1, 1, 1));
    if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->anchoredPosition = pos;
}

// Replaces whatever listeners the button had, so wiring the same object again does not make one
// press fire twice. A null object or one without a Button is passed over silently.
template <typename F>
void OnClick(GameObject* go, F&& fn) {
    if (auto* b = go ? go->GetComponent<engine::Button>() : nullptr) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::forward<F>(fn));
    }
}

}  // namespace

namespace ShopUI {

void SetText(GameObject* root, std::string_view path, const std::string& text) {
    if (auto* t = FindComponentBelow<engine::Text>(root, path)) t->text = text;
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Opens a popup by stretching it from a tenth of its height to full height in a quarter of a
// second. The popup must not be null. Only y is animated: the setter re-reads the scale on each
// step and keeps x and z.
void Unfold(GameObject* popup) {
    popup->SetActive(true);
    Transform* tr = popup->transform();
    tr->SetLocalScale(Vector3(1, 0.1f, 1));
    engine::Tween::To<float>(
        tr, [tr] { return tr->localScale().y; },
        [tr](const float& y) {
            Vector3 s = tr->localScale();
            tr->SetLocalScale(Vector3(s.x, y, s.z));
        },
        1.0f, 0.25f)
        .SetEase(engine::Ease::InOutSine);
}

}  // namespace ShopUI

GUIShop::BuyItemInfo::BuyItemInfo(int buyid_, std::string n_, int cat_, int itemid_, int shoptype_,
                                  int shopcost_)
    : buyid(buyid_), n(std::move(n_)), cat(cat_), itemid(itemid_), shoptype(shoptype_), shopcost(shopcost_) {}

void GUIShop::ResetStatic() {
    cs = nullptr;
    show = 0;
    menu = 0;
    goShop.reset();
    goCanvasMenu_Image.reset();
}

// Looks up the widgets by scene path, wires the tabs, then hides the shop until SetActive opens
// it. Missing widgets stay null, which is why the other methods test them before use.
void GUIShop::Awake() {
    cs = this;
    goShop = FindObject("CanvasMenu/Shop");
    goCanvasMenu_Image = FindObject("CanvasMenu/Image");
    goBackLine = FindObject("CanvasMenu/Shop/m_back");
    goMenuActive = FindObject("CanvasMenu/Menu/Shop/ActiveLine");
    goBack = FindObject("CanvasMenu/Shop/Back");
    goBackPanel = FindObject("CanvasMenu/Shop/Back/panel");
    goWip = FindObject("CanvasMenu/Shop/wip");
    tShopWip = SceneLookup::FindComponent<engine::Text>("CanvasMenu/Shop/wip/Text");
    goMoney = FindObject("CanvasMenu/Shop/Money");
    goHardIcon = FindObject("CanvasMenu/Shop/Money/Hard/Icon");
    goSoftIcon = FindObject("CanvasMenu/Shop/Money/Soft/Icon");
    tHard = FindComponentBelow<engine::Text>(goMoney.get(), "Hard/Text");
    tSoft = FindComponentBelow<engine::Text>(goMoney.get(), "Soft/Text");
    ShopUI::Show(goMenuActive.get(), false);

    // The click handlers hold a Ref instead of a bare pointer, so a press that arrives after this
    // component is destroyed fails the test and does nothing.
    const Ref<GUIShop> self(this);
    for (int i = 0; i < 3; ++i) {
        goMenu[i] = FindObject(fmt::format("CanvasMenu/Shop/{}", kTabs[i]));
        GameObject* tab = goMenu[i].get();
        if (!tab) continue;
        imgMenu[i] = tab->GetComponent<engine::Image>();
        bMenu[i] = tab->GetComponent<engine::Button>();
        goActive[i] = FindBelow(tab, std::string(kTabs[i]) + "ActiveLine");
        // The web edition has no trade or money tab.
        if (i > 0 && Main::lumo) continue;
        OnClick(tab, [self, i] {
            if (self) self->SelectMenu(i);
        });
    }
    if (Main::lumo) ShopUI::Show(FindObject("CanvasMenu/Shop/m_trade/icon"), false);
    // Without trading, the trade tab is hidden and the money tab moves into its place, with the
    // back line resized to match. The tab numbers do not change: money is still 2.
    if (!Main::unlocktrade && goMenu[1]) {
        goMenu[1]->SetActive(false);
        auto* from = goMenu[1]->GetComponent<engine::RectTransform>();
        auto* to = goMenu[2] ? goMenu[2]->GetComponent<engine::RectTransform>() : nullptr;
        if (from && to) to->anchoredPosition = from->anchoredPosition;
        if (auto* rt = goBackLine ? goBackLine->GetComponent<engine::RectTransform>() : nullptr)
            rt->sizeDelta = Vector2(100, 440);
    }
    ShopUI::Show(goShop.get(), false);
    InitShopItemsInfo();
    // GUIPreview::Back sends this message once the preview has closed, which gives the shop its
    // chance to react.
    AnswerMessage("GUIPreviewBack_event", [this] { GUIPreviewBack_event(); });
}

void GUIShop::OnDestroy() {
    // Clears the pointer only if it is still this instance, so a late destroy does not wipe out a
    // newer shop that has already registered itself.
    if (cs == this) cs = nullptr;
}

// Fills the offer table by position: a row's index becomes its buyid, and CreateItems and
// CreateBundle name offers by that number. Inserting or reordering rows would shift those numbers,
// so new rows belong at the end, and buyiteminfo must have room for them. For example "bundle0" is
// row 5 with category PRIME and item 1, while "scary" is row 19 with category CASE and item 15.
void GUIShop::InitShopItemsInfo() {
    struct Row {
        const char* n;
        int cat, item, type, cost;
    };
    // Names are not unique: "prime" is both row 0 (PRIME, item 0) and row 17 (CASE, item 14). The
    // pair of category and item is unique, and GetItemInfo searches by that.
    static constexpr Row kTable[] = {
        {"prime", PRIME, 0, HARD, 500},     {"simple", CASE, 1, SOFT, 2500},
        {"elite", CASE, 2, HARD, 25},       {"fragile", CASE, 3, SOFT, 2500},
        {"future", CASE, 4, HARD, 25},      {"bundle0", PRIME, 1, HARD, 50},
        {"newyear", CASE, 5, SOFT, 2500},   {"christmas", CASE, 6, HARD, 25},
        {"summer", CASE, 7, SOFT, 2500},    {"pumpkin", CASE, 8, SOFT, 2500},
        {"halloween", CASE, 9, HARD, 25},   {"military", CASE, 10, HARD, 25},
        {"holiday", CASE, 11, SOFT, 2500},  {"santa", CASE, 12, HARD, 25},
        {"bundle1", PRIME, 2, HARD, 25},    {"bundle2", PRIME, 3, HARD, 300},
        {"daily", CASE, 13, SOFT, 999999},  {"prime", CASE, 14, HARD, 999999},
        {"bundle3", PRIME, 4, SOFT, 10000}, {"scary", CASE, 15, HARD, 25},
    };
    for (auto& slot : buyiteminfo) slot.reset();
    int i = 0;
    for (const Row& r : kTable) {
        buyiteminfo[i].emplace(i, r.n, r.cat, r.item, r.type, r.cost);
        ++i;
    }
}

// Any non-zero value opens the shop on its first tab, and 0 closes it and drops its tiles and coin
// textures. The canvas is switched through statics first, so that part works without an instance;
// the rest needs one. Both ways end by refreshing the balance texts.
void GUIShop::SetActive(int val) {
    show = val;
    goCanvasMenu_Image = FindObject("CanvasMenu/Image");
    if (auto* image = goCanvasMenu_Image ? goCanvasMenu_Image->GetComponent<engine::Image>() : nullptr)
        image->fillAmount = 1.0f;
    GUIShop* self = cs;
    ShopUI::Show(goShop.get(), val != 0);
    ShopUI::Show(Main::goEventSystem.get(), val != 0);
    if (self) ShopUI::Show(self->goMenuActive.get(), val != 0);
    if (val) {
        if (self && self->goMenuActive) {
            Transform* t = self->goMenuActive->transform();
            t->SetLocalScale(Vector3(1, 1.5f, 1));
            // Stops a tween still running on this line from an earlier opening, which would
            // otherwise fight the new one over the same scale.
            engine::Tween::Kill(t);
            engine::Tween::To<float>(
                t, [t] { return t->localScale().y; },
                [t](const float& y) {
                    Vector3 s = t->localScale();
                    t->SetLocalScale(Vector3(s.x, y, s.z));
                },
                1.0f, 0.5f)
                .SetEase(engine::Ease::OutBack);
        }
        if (Main::OptimizedInventory) GUIMain::HideBackgroundScene();
        if (!self) return;
        self->SelectMenu(0);
        // The money tab's button and icon are enabled only while the home screen exists and its
        // meAuth is 1; with no home screen they count as disabled.
        const bool own = GUIHome::cs && GUIHome::cs->meAuth == 1;
        GameObject* icon = FindObject("CanvasMenu/Shop/m_money/icon");
        if (Main::lumo) {
            ShopUI::Show(icon, false);
        } else {
            ShopUI::Show(icon, own);
            if (self->bMenu[2]) self->bMenu[2]->SetInteractable(own);
        }
        // Loaded on opening and released on closing, so the textures are held by this screen only
        // while it is shown. The test avoids a reload when the shop is opened twice without
        // closing.
        if (!self->tCoinHard) self->tCoinHard = engine::Texture2D::Load("icons/coin_hard");
        if (!self->tCoinSoft) self->tCoinSoft = engine::Texture2D::Load("icons/coin_soft");
    } else if (self) {
        self->ClearItems();
        ShopUI::Show(self->goWip.get(), false);
        if (self->goTradeMenu) Object::Destroy(self->goTradeMenu.get());
        self->tCoinHard.reset();
        self->tCoinSoft.reset();
    }
    if (!self) return;
    const int hard = GUIHome::client_hard;
    // The soft balance lives in the home screen instance, so it reads 0 when there is none,
    // whereas the hard balance is static and can be read regardless.
    const int soft = GUIHome::cs ? GUIHome::cs->client_soft : 0;
    if (self->tHard) self->tHard->text = std::to_string(hard);
    if (self->tSoft) self->tSoft->text = std::to_string(soft);
}

// Clears what the previous tab left before filling the new one. Choosing the current tab again is
// not filtered out: it rebuilds the strip and reshuffles the bundles.
void GUIShop::SelectMenu(int val) {
    if (tShopWip) tShopWip->text = Lang::GetString("WIP_LABEL");
    SelectMenuFunc(val);
    ClearItems();
    ShopUI::Show(goWip.get(), false);
    if (goTradeMenu) Object::Destroy(goTradeMenu.get());
    if (val == 0) {
        CreateItems();
    } else if (val == 1) {
        ShopUI::Show(goWip.get(), true);
    } else if (val == 2) {
        // Nothing is built locally for this tab; it only asks the master, and without a master
        // client the strip just stays empty.
        if (MasterClient::cs) MasterClient::cs->send_openpurchase(0);
    }
}

// Updates the highlight only, leaving the content to SelectMenu. The chosen tab gets the fainter
// black, alpha 50 against 100, plus its active line.
void GUIShop::SelectMenuFunc(int val) {
    menu = val;
    for (int i = 0; i < 3; ++i) {
        if (imgMenu[i]) imgMenu[i]->color = Tint(0, 0, 0, i == val ? 50 : 100);
        ShopUI::Show(goActive[i].get(), i == val);
    }
}

// Destruction is deferred, so the objects may still hang under the panel when CreateItems runs
// right afterwards. The pending test keeps a second call from renaming and destroying the same
// tile again, as the slots are not emptied here.
void GUIShop::ClearItems() {
    for (auto& item : goItems)
        if (item && !item->IsDestroyPending()) {
            item->name += "_del";
            Object::Destroy(item.get());
        }
    for (auto& group : goGroup)
        if (group && !group->gameObject()->IsDestroyPending()) {
            // Lets CreateItemGroup skip this group while it lingers; otherwise new cases could be
            // added to a group about to vanish.
            group->isDestroy = true;
            Object::Destroy(group->gameObject());
        }
}

// Returns a pointer into the table, valid until InitShopItemsInfo refills it, or null when no
// offer matches. For example CASE with item 7 finds row 8, "summer".
const GUIShop::BuyItemInfo* GUIShop::GetItemInfo(int cat, int item) const {
    for (const auto& slot : buyiteminfo)
        if (slot && slot->cat == cat && slot->itemid == item) return &*slot;
    return nullptr;
}

// Builds the strip from left to right in creation order: prime, the standard cases, the bundles,
// then the holiday cases. Call ClearItems first, as SelectMenu does, because the new tiles
// overwrite the old references in goItems.
void GUIShop::CreateItems() {
    GameObject* panel = goBackPanel.get();
    if (!panel) return;
    if (auto* rt = panel->GetComponent<engine::RectTransform>()) {
        // Anchored and pivoted on the left edge, so the panel grows to the right as tiles widen
        // it.
        rt->anchorMin = Vector2(0, 0);
        rt->anchorMax = Vector2(0, 1);
        rt->pivot = Vector2(0, 0.5f);
    }
    // The panel outlives a tab change, so the layout components are added only the first time. Two
    // tiles 300 wide give a panel of 10 + 300 + 10 + 300 + 110 = 730.
    if (!panel->GetComponent<engine::HorizontalLayoutGroup>()) {
        auto* h = panel->AddComponent<engine::HorizontalLayoutGroup>();
        h->padding.left = 10;
        h->padding.right = 110;
        h->spacing = 10;
        h->childAlignment = engine::TextAnchor::UpperLeft;
        h->childControlWidth = h->childControlHeight = true;
        h->childForceExpandWidth = true;
        h->childForceExpandHeight = false;
    }
    if (!panel->GetComponent<engine::ContentSizeFitter>()) {
        auto* f = panel->AddComponent<engine::ContentSizeFitter>();
        f->horizontalFit = f->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    }
    CreatePrime(0);
    const Color black(0, 0, 0, 1);
    // These are buyids, not case numbers: 8 is "summer", whose case is 7. The first call creates
    // the "case" group and the other five add to it.
    for (int i : {1, 2, 3, 4, 8, 11}) CreateItemGroup(i, "case", black);
    std::vector<std::pair<float, int>> bundles;
    // Each bundle gets a random key and the sort orders by it, which shuffles the four every time
    // the strip is built.
    for (int i : {5, 14, 15, 18}) bundles.emplace_back(engine::Random::value(), i);
    std::sort(bundles.begin(), bundles.end());
    for (const auto& b : bundles) CreateBundle(b.second);
    if (holidayIsActive(0)) {
        const std::string name = holidayName();
        if (name == "ny2020") {
            for (int i : {6, 7}) CreateItemGroup(i, "ny2020", black);
        } else if (name == "halloween") {
            for (int i : {9, 10}) CreateItemGroup(i, "halloween", black);
        } else if (name == "ny2021") {
            for (int i : {6, 7, 12, 13}) CreateItemGroup(i, "ny2021", black);
        } else if (name == "hw22") {
            // Shares the "halloween" group name, and so its title text, but tints the title red
            // and adds the "scary" case, row 19.
            for (int i : {9, 10, 19}) CreateItemGroup(i, "halloween", Color(1, 0, 0, 1));
        }
    }
    if (auto* scroll = goBack ? goBack->GetComponent<engine::ScrollRect>() : nullptr) {
        // Must come before the velocity is set, since stopping the movement would cancel the push
        // that sets the strip sliding.
        scroll->StopMovement();
        scroll->velocity = Vector2(750, 0);
    }
}

// Puts case `i` into the live group whose name contains `grpName`, creating that group when there
// is none. Since this is a substring match and the loop runs on, the last match wins. The colour
// applies only on creation, and its alpha is ignored in favour of 100/255.
void GUIShop::CreateItemGroup(int i, std::string_view grpName, Color colour) {
    GameObject* panel = goBackPanel.get();
    if (!panel) return;
    UIShopGroup* found = nullptr;
    for (UIShopGroup* g : panel->GetComponentsInChildren<UIShopGroup>(true))
        if (!g->isDestroy && !g->gameObject()->IsDestroyPending() &&
            g->groupname.find(grpName) != std::string::npos)
            found = g;
    if (found) {
        CreateCase(i, 0, found->gridItems ? found->gridItems->transform() : found->transform());
        return;
    }
    auto tpl = Template::Load("prefabs/shop/shop_group");
    if (!tpl) return;
    GameObject* g = engine::Instantiate(*tpl, panel->transform());
    g->name = fmt::format("group_{}", g->GetInstanceID());
    g->transform()->SetLocalScale(Vector3(1, 1, 1));
    auto* group = g->GetComponent<UIShopGroup>();
    // A template without the component gets a bare one, with no title widgets and no grid; the
    // case is then parented to the group object itself.
    if (!group) group = g->AddComponent<UIShopGroup>();
    group->groupname = std::string(grpName);
    if (group->titleImage) group->titleImage->color = Color(colour.r, colour.g, colour.b, 100.0f / 255.0f);
    // Both new year groups share one badge text. Other names build their key, so "case" gives
    // SHOP_CASE_HEADER.
    if (group->titleText)
        group->titleText->text = grpName == "ny2020" || grpName == "ny2021"
                                     ? Lang::GetString("REWARD_BADGE_NEWYEAR")
                                     : Lang::GetString("SHOP_" + Upper(std::string(grpName)) + "_HEADER");
    CreateCase(i, 0, group->gridItems ? group->gridItems->transform() : g->transform());
    // Stored under the buyid of the case that created the group; cases added later leave their own
    // goGroup slot alone.
    if (i >= 0 && i < MAX_ITEMS) goGroup[i] = group;
}

// Builds one case tile under `parent`. Offers that are not cases, cases without a Case::box entry
// and missing templates are skipped without a tile. The case's localname selects both the prefab
// and the header text.
void GUIShop::CreateCase(int i, int soon, Transform* parent) {
    if (i < 0 || i >= MAX_ITEMS || !buyiteminfo[i] || buyiteminfo[i]->cat != CASE) return;
    const int id = buyiteminfo[i]->itemid;
    if (id < 0 || id > 19 || !Case::box[id]) return;
    const std::string local = Case::box[id]->localname;
    auto tpl = Template::Load("prefabs/shop/shop_case_" + local);
    if (!tpl) return;
    GameObject* tile = engine::Instantiate(*tpl, parent);
    tile->name = fmt::format("case_{}", tile->GetInstanceID());
    tile->transform()->SetLocalScale(Vector3(1, 1, 1));
    for (auto* t : tile->GetComponentsInChildren<engine::Text>(true)) {
        Transform* up = t->transform()->parent();
        // A tile can hold several objects named "Text", so the parent's name picks out the header.
        // Inactive ones are searched too, and the first match ends the loop.
        if (t->gameObject()->name == "Text" && up && up->gameObject()->name == "Header") {
            t->text = Lang::GetString("SHOP_" + Upper(local) + "_CASE_HEADER");
            break;
        }
    }
    // With a non-zero `soon` the tile is shown but gets no purchase handler.
    if (soon == 0) {
        const Ref<GUIShop> self(this);
        OnClick(tile, [self, i] {
            if (self) self->OpenPurchase(i);
        });
    }
    goItems[i] = tile;
}

// Maps the offer's buyid to the number used in the prefab and text names: 5, 14, 15 and 18 become
// 0, 1, 2 and 3, and other values create nothing. The click handler and the goItems slot keep the
// buyid, so buyid 18 shows "shop_bundle3" but purchases offer 18.
void GUIShop::CreateBundle(int i) {
    int b = -1;
    switch (i) {
        case 5:
            b = 0;
            break;
        case 14:
            b = 1;
            break;
        case 15:
            b = 2;
            break;
        case 18:
            b = 3;
            break;
        default:
            return;
    }
    auto tpl = Template::Load(fmt::format("prefabs/shop/shop_bundle{}", b));
    if (!tpl || !goBackPanel) return;
    GameObject* tile = engine::Instantiate(*tpl);
    Place(tile, goBackPanel->transform(), Vector2(960, 0));
    tile->name = fmt::format("bundle_{}", tile->GetInstanceID());
    const Ref<GUIShop> self(this);
    OnClick(tile, [self, i] {
        if (self) self->OpenPurchase(i);
    });
    ShopUI::SetText(tile, "Header/Text", Lang::GetString(fmt::format("SHOP_BUNDLE{}_HEADER", b)));
    ShopUI::SetText(tile, "PlayerSkins/Text", Lang::GetString("SHOP_PRIME_DESC_2_PLAYER"));
    ShopUI::SetText(tile, "Buy/Text", Lang::GetString("SHOP_PRIME_PURCHASE"));
    goItems[i] = tile;
}

// Unlike the other tiles, a press here opens the prime details instead of going straight to the
// purchase. `i` only chooses the goItems slot, hence the range check.
void GUIShop::CreatePrime(int i) {
    auto tpl = Template::Load("prefabs/shop/shop_prime");
    if (!tpl || !goBackPanel || i < 0 || i >= MAX_ITEMS) return;
    GameObject* tile = engine::Instantiate(*tpl);
    Place(tile, goBackPanel->transform(), Vector2(20, 0));
    tile->name = fmt::format("prime_{}", tile->GetInstanceID());
    const Ref<GUIShop> self(this);
    OnClick(tile, [self] {
        if (self) self->DetailPrime();
    });
    ShopUI::SetText(tile, "Header/Text", Lang::GetString("SHOP_PRIME_HEADER"));
    ShopUI::SetText(tile, "Attach/Text", Lang::GetString("SHOP_PRIME_DESC_1_ATTACH"));
    ShopUI::SetText(tile, "PlayerSkins/Text", Lang::GetString("SHOP_PRIME_DESC_2_PLAYER"));
    ShopUI::SetText(tile, "HintText", Lang::GetString("SHOP_PRIME_DESC_3_HINT"));
    ShopUI::SetText(tile, "Buy/Text", Lang::GetString("SHOP_PRIME_DETAIL"));
    goItems[i] = tile;
}

// Writes the texts only and stores nothing; the next SetActive reads the balances from GUIHome
// again, so they have to be updated there as well.
void GUIShop::UpdateMoney(int hard, int soft) {
    if (tHard) tHard->text = std::to_string(hard);
    if (tSoft) tSoft->text = std::to_string(soft);
}

void GUIShop::OpenTrade() {}
