// The inventory screen's frame: finding its objects, opening and closing, the tabs, the grid's
// cells, the console's sort switches and the craft tab's stack tiles. The listing itself is in
// GUIInvListing.cpp.
#include <fmt/format.h>

#include <string>

#include "core/BaseItemInfo.h"
#include "core/CCase.h"
#include "core/GUIDevWeapon.h"
#include "core/GUIM.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/WeaponSkin.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "hud/HUD.h"
#include "inventory/GUICraftSkin.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPreview.h"
#include "inventory/UIInvFilterButton.h"
#include "inventory/UIInvItem.h"
#include "menus/GUIMain.h"
#include "net/MasterClient.h"
#include "weapons_data/WSkin.h"

using GameClass::InvItem;
using GameClass::InvStackItem;

Ref<GameObject> GUIInv::goCanvasMenu_Image;
Ref<GameObject> GUIInv::goInventory;
std::shared_ptr<engine::Texture2D> GUIInv::m_IronhawkIcon, GUIInv::m_StormjayIcon;
// Class filter of the last optimized listing; no value means that it ran without one.
std::optional<std::vector<int>> GUIInv::m_SpecifyClasses;
// Tiles made by CreateItemBase. Full tiles are not in here but hang on their item's goUI, so
// ClearItemsUI has to go through both.
std::vector<Ref<UIInvItem>> GUIInv::m_MenuItems;
// The order matters: it is the order in which the listing places the class groups on screen.
const std::vector<int> GUIInv::kWeaponClasses = {6, 3, 4, 2, 0, 1, 5, 8};
// Adds class 9, the one the listing gives to items without a catalogue entry. Without it character
// skins would drop out of the skins tab.
const std::vector<int> GUIInv::kSkinClasses = {6, 3, 4, 2, 0, 1, 5, 8, 9};

namespace {

// The index is the menu number handed to SelectMenu, and the name is also the start of the tab's
// line object, as in m_cases and m_casesActiveLine.
constexpr const char* kTabs[4] = {"m_weapons", "m_skins", "m_cases", "m_craft"};

GameObject* FindPath(const std::string& path) {
    return GameObject::Find(path, true);
}

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Changes ASCII letters only, independent of the locale, which suits the language keys built from
// case code names.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The first of the tree's objects with that name, the tree's own root included.
GameObject* Descendant(GameObject* root, std::string_view name) {
    for (Transform* t : root->GetComponentsInChildren<Transform>(true))
        if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
}

}  // namespace

// Collects the scene objects once. An object that is not found leaves its field empty, and the
// methods below test for that before use. Ends with the inventory hidden until SetActive opens it.
void GUIInv::Awake() {
    cs = this;
    goCanvasMenu_Image = FindPath("CanvasMenu/Image");
    goInventory = FindPath("CanvasMenu/Inventory");
    goMenuActive = FindPath("CanvasMenu/Menu/Inventory/ActiveLine");
    for (int i = 0; i < 4; ++i) {
        const size_t n = static_cast<size_t>(i);
        goMenu[n] = FindPath(std::string("CanvasMenu/Inventory/") + kTabs[i]);
        if (!goMenu[n]) continue;
        imgMenu[n] = goMenu[n]->GetComponent<engine::Image>();
        bMenu[n] = goMenu[n]->GetComponent<engine::Button>();
        goActive[n] = Descendant(goMenu[n].get(), std::string(kTabs[i]) + "ActiveLine");
        // The label template is loaded for the first tab that needs it and reused for the others.
        // The texts are filled in by SetActive, so they follow the language in use at each
        // opening.
        if (Main::lumo) {
            if (!pgoMenuLabel) pgoMenuLabel = Template::Load("prefabs/TextFitMenu");
            if (pgoMenuLabel) {
                goMenuLabel[n] = engine::Instantiate(*pgoMenuLabel, goMenu[n]->transform());
                goMenuLabel[n]->name = "label";
            }
        }
        // The index is captured by value, since the loop variable is gone by the time a tab is
        // clicked. A click goes back to the full category list.
        if (bMenu[n]) bMenu[n]->onClick.AddListener([i] { SelectMenu(i, true); });
    }
    goInvBack = FindPath("CanvasMenu/Inventory/Back");
    if (goInvBack) rtInvBack = dynamic_cast<engine::RectTransform*>(goInvBack->transform());
    goInvPanel = FindPath("CanvasMenu/Inventory/Back/panel");
    if (goInvPanel) {
        glgInvPanel = goInvPanel->GetComponent<engine::GridLayoutGroup>();
        rtInvPanel = dynamic_cast<engine::RectTransform*>(goInvPanel->transform());
    }
    goScrollbar = FindPath("CanvasMenu/Inventory/Back/Scrollbar");
    if (goScrollbar) m_Scrollbar = goScrollbar->GetComponent<engine::Scrollbar>();
    goWip = FindPath("CanvasMenu/Inventory/wip");
    if (GameObject* t = FindPath("CanvasMenu/Inventory/wip/Text")) tWip = t->GetComponent<engine::Text>();
    Show(goMenuActive, false);
    Show(goWip, false);
    InitPGOItem();
    Show(goInventory, false);
    if (Main::OptimizedInventory) {
        // The icons are static, so a later instance finds them loaded and does not load them
        // again.
        if (!m_IronhawkIcon) m_IronhawkIcon = engine::Texture2D::Load("icons/team_ironhawk_icon");
        if (!m_StormjayIcon) m_StormjayIcon = engine::Texture2D::Load("icons/team_stormjay_icon");
        pgoItemStack = Template::Load("prefabs/inventory/craft_item_inv");
        pgoCraftPanel = Template::Load("prefabs/inventory/craft_skin_panel");
        // The grid redraws apart from the rest of the menu.
        if (goInvBack) {
            auto* canvas = goInvBack->GetComponent<engine::Canvas>();
            if (!canvas) canvas = goInvBack->AddComponent<engine::Canvas>();
            canvas->overrideSorting = true;
            // An overriding canvas has a sorting order of its own. Taking over the root's keeps
            // the grid on the level it had before.
            if (auto* root = canvas->rootCanvas(); root && root != canvas)
                canvas->sortingOrder = root->sortingOrder;
            // With a canvas of its own the grid also needs its own raycaster, or clicks would not
            // reach the tiles.
            if (!goInvBack->GetComponent<engine::GraphicRaycaster>())
                goInvBack->AddComponent<engine::GraphicRaycaster>();
        }
    }
}

// Turns the scene's own tile into the prototype that CreateItem copies, and hides it. In the
// optimized mode it also derives the empty tile for CreateItemBase.
void GUIInv::InitPGOItem() {
    pgoItem = FindPath("CanvasMenu/Inventory/Item");
    if (!pgoItem) return;
    pgoItem->SetActive(false);
    auto part = [](const char* name) -> Ref<GameObject> {
        return FindPath(std::string("CanvasMenu/Inventory/Item/") + name);
    };
    goBaseItemIcon = part("icon");
    goBaseItemBack = part("back");
    goBaseItemLabel = part("label");
    goBaseItemTeam = part("team");
    goBaseItemSelect = part("select");
    goBaseItemProgress = part("progress");
    goBaseItemNew = part("new");
    goBaseItemCount = part("count");
    goBaseItemFill = part("progress/fill");
    if (!Main::OptimizedInventory) return;
    // The empty tile: a copy of the scene's tile with only its background left.
    Transform* parent = pgoItem->transform()->parent();
    GameObject* base = engine::Instantiate(pgoItem.get(), parent);
    base->name = "ItemBase";
    base->SetActive(false);
    // Walks over a copy of the child list, because DestroyImmediate takes children out of the real
    // one during the loop.
    for (Transform* child : std::vector<Transform*>(base->transform()->children()))
        if (child->gameObject()->name != "bg") Object::DestroyImmediate(child->gameObject());
    auto* tile = base->AddComponent<UIInvItem>();
    if (Transform* bg = base->transform()->Find("bg"))
        tile->imgBg = bg->gameObject()->GetComponent<engine::RawImage>();
    pgoItemBase = base;
}

// Opens or closes the screen. Opening lists the weapons tab from the items already held, without
// waiting for the reply to send_items; closing removes the filter button and all tiles.
void GUIInv::SetActive(bool val) {
    // Set before anything else, since Relist reads it to decide whether to build tiles.
    show = val;
    goCanvasMenu_Image = FindPath("CanvasMenu/Image");
    if (goCanvasMenu_Image)
        if (auto* image = goCanvasMenu_Image->GetComponent<engine::Image>()) image->fillAmount = 1.0f;
    Show(goInventory, val);
    Show(Main::goEventSystem, val);
    GUIInv* self = cs;
    if (self) Show(self->goMenuActive, val);
    if (val) {
        if (self && self->goMenuActive) {
            Transform* t = self->goMenuActive->transform();
            t->SetLocalScale(Vector3(1, 1.5f, 1));
            // Stops the tween of an earlier opening, so that two of them do not pull at the same
            // scale when the screen is reopened quickly.
            engine::Tween::Kill(t);
            engine::Tween::Scale(t, Vector3(1, 1, 1), 0.5f).SetEase(engine::Ease::OutBack);
        }
        if (Main::OptimizedInventory) GUIMain::HideBackgroundScene();
        if (Main::gid >= 1 && MasterClient::cs) MasterClient::cs->send_items();
        // At this point a fresh opening has no filter button yet, as closing destroyed the last
        // one, so the first listing shows all weapon classes.
        SelectMenu(Weapons, true);
        // Unlike send_items above, this request is not repeated on each opening: wplock is set
        // before sending and holds back further ones.
        if (Main::gid >= 1 && !wpload && !wplock) {
            wplock = true;
            if (MasterClient::cs) MasterClient::cs->send_wp();
        }
        if (self && Main::lumo)
            for (int i = 0; i < 4; ++i)
                if (const auto& label = self->goMenuLabel[static_cast<size_t>(i)])
                    if (auto* t = label->GetComponentInChildren<engine::Text>(true))
                        t->text = Lang::GetString(fmt::format("INVENTORY_LABEL_{}", i));
        // Position 1 is the top of the list, so every opening starts with the first row.
        if (self && self->goInvBack)
            if (auto* scroll = self->goInvBack->GetComponent<engine::ScrollRect>())
                scroll->SetVerticalNormalizedPosition(1);
        if (self && goInventory) {
            // Only the template is kept between openings. The button itself is made anew each time
            // and destroyed on closing.
            if (!self->buttonFilter)
                self->buttonFilter = Template::Load("prefabs/inventory/inv_filter_button");
            if (self->buttonFilter) {
                GameObject* go = engine::Instantiate(*self->buttonFilter, goInventory->transform());
                go->name = fmt::format("inv_filter_{}", go->GetInstanceID());
                self->entFilterMenu = go->GetComponent<UIInvFilterButton>();
            }
        }
    } else {
        // Switched off first because Destroy takes effect only at the end of the frame, and the
        // field is emptied so that SelectMenu no longer finds a filter.
        if (self && self->entFilterMenu) {
            GameObject* go = self->entFilterMenu->gameObject();
            go->SetActive(false);
            Object::Destroy(go);
            self->entFilterMenu = nullptr;
        }
        ClearItemsUI();
    }
    // Comes after the inventory has been shown, when the panel's width can be measured.
    SetCellSize();
}

// Fits the grid's cells to the panel's width. The canvases are updated first, as the rect could
// otherwise still hold the width from before the last change.
void GUIInv::SetCellSize() {
    if (!cs || !cs->rtInvPanel || !cs->glgInvPanel) return;
    engine::CanvasSystem::UpdateCanvases();
    const float w = cs->rtInvPanel->rect().width;
    // A panel narrower than one column still gets one.
    const int columns = GUIM::isPad() ? 4 : std::max(1, static_cast<int>(w / 240.0f));
    // Ten units of each column are left as a gap. A panel 1000 wide has 4 columns, so the cell is
    // 1000 / 4 - 10 = 240 wide and, at 23 to 14, about 146 high.
    const float cell = w / static_cast<float>(columns) - 10.0f;
    cs->glgInvPanel->cellSize = Vector2(cell, cell / 23.0f * 14.0f);
}

// Switches to a tab: marks it, clears the old tiles, then lists anew. Opening the screen and
// clicking a tab reset the category; SelectLastMenu passes false and keeps the one chosen in the
// filter button.
void GUIInv::SelectMenu(int val, bool resetSelectedCategory) {
    menu = val;
    UIInvFilterButton* filter = cs && cs->entFilterMenu ? cs->entFilterMenu.get() : nullptr;
    if (filter) filter->MenuSelected(val);
    if (cs)
        for (size_t i = 0; i < 4; ++i) {
            const bool on = static_cast<int>(i) == menu;
            // The chosen tab is darkened less than the others, with a black of alpha 50 against
            // 100 out of 255.
            if (cs->imgMenu[i]) cs->imgMenu[i]->color = Color(0, 0, 0, on ? 50.0f / 255.0f : 100.0f / 255.0f);
            Show(cs->goActive[i], on);
        }
    engine::CanvasSystem::UpdateCanvases();
    ClearItemsUI();
    // Stays ALL on a reset and also when there is no filter button to ask.
    int selected = UIInvFilterButton::ALL;
    if (resetSelectedCategory)
        UIInvFilterButton::SetFilter(UIInvFilterButton::ALL);
    else if (filter)
        selected = filter->SelectedCategory;
    // Holds the one chosen class for the pointer passed below. It lives until the end of the
    // method, and the listing makes its own copy.
    const std::vector<int> single = {selected};
    switch (val) {
        case Weapons:
        case Skins: {
            const std::vector<int>& all = val == Weapons ? kWeaponClasses : kSkinClasses;
            AutoCreateItems_Legacy(val, selected == UIInvFilterButton::ALL ? &all : &single,
                                   m_ItemsAscendingOrder, m_ItemsGrouping, m_ItemsRarityOrder);
            break;
        }
        case Cases:
            // No class list: cases are taken by their menu number alone and form a single group.
            AutoCreateItems_Legacy(Cases, nullptr, m_ItemsAscendingOrder, m_ItemsGrouping,
                                   m_ItemsRarityOrder);
            break;
        case Craft:
            // Stacks come from invstacklist and not from invitemlist, so this tab has its own
            // builder and ignores the sort switches.
            CreateItemsSkinCraft();
            break;
        default:
            break;
    }
    // Back to the top, since the bar could still stand where the previous tab was scrolled to.
    if (Main::OptimizedInventory && cs && cs->m_Scrollbar) cs->m_Scrollbar->SetValue(1);
}

void GUIInv::SelectLastMenu() {
    SelectMenu(menu, false);
}

// Removes tiles of every kind: the light ones, the craft panel, and the full tiles held by items
// and stacks. Must run before a new listing, which only adds tiles.
void GUIInv::ClearItemsUI() {
    for (const Ref<UIInvItem>& tile : m_MenuItems) {
        if (!tile) continue;
        // Out of the layout at once; gone at the end of the frame.
        tile->gameObject()->SetActive(false);
        Object::Destroy(tile->gameObject());
    }
    m_MenuItems.clear();
    if (cs && cs->goCraftPanel) {
        Object::Destroy(cs->goCraftPanel.get());
        cs->goCraftPanel = nullptr;
    }
    // Also empties the field, so that a later test of goUI does not mistake a tile waiting for its
    // end for a live one.
    auto drop = [](Ref<GameObject>& go) {
        if (!go) return;
        go->SetActive(false);
        Object::Destroy(go.get());
        go = nullptr;
    };
    for (const auto& item : invitemlist)
        if (item) drop(item->goUI);
    for (const auto& stack : invstacklist)
        if (stack) drop(stack->goUI);
}

// Builds the current tab again after a sort switch. While the screen is closed it only clears; the
// new setting is stored all the same and takes effect at the next opening, when SelectMenu passes
// it on.
void GUIInv::Relist() {
    engine::CanvasSystem::UpdateCanvases();
    ClearItemsUI();
    if (!show) return;
    // A copy: the listing stores the list it is given again.
    const std::optional<std::vector<int>> classes = m_SpecifyClasses;
    AutoCreateItems_Legacy(menu, classes ? &*classes : nullptr, m_ItemsAscendingOrder, m_ItemsGrouping,
                           m_ItemsRarityOrder);
}

void GUIInv::SetItemsAscendingOrder(bool val) {
    m_ItemsAscendingOrder = val;
    Relist();
}

void GUIInv::SetItemsGrouping(bool val) {
    m_ItemsGrouping = val;
    Relist();
}

// Above 0 lists low rarity first, below 0 high rarity first, and 0 goes by name alone.
void GUIInv::SetItemsRarityOrder(int val) {
    m_ItemsRarityOrder = val;
    Relist();
}

// Lists one class of the skins by descending name, ungrouped and without regard to rarity,
// whatever tab is selected. The tab's number and marking stay as they are.
void GUIInv::ItemsSortTest(int val) {
    engine::CanvasSystem::UpdateCanvases();
    ClearItemsUI();
    if (!show) return;
    const std::vector<int> classes = {val};
    AutoCreateItems_Legacy(Skins, &classes, false, false, 0);
}

// The message goes up before the loop, and CreateStackItem takes it down again. With no stacks at
// all nothing does so, and the message stays.
void GUIInv::CreateItemsSkinCraft() {
    if (!cs || !cs->goInvPanel) return;
    if (!cs->pgoItemStack) cs->pgoItemStack = Template::Load("prefabs/inventory/craft_item_inv");
    Show(cs->goWip, true);
    if (cs->tWip) cs->tWip->text = Lang::GetString("INVENTORY_NOITEM_MENU3");
    for (const auto& stack : invstacklist) {
        if (!stack) continue;
        // The old tile must go before CreateStackItem overwrites goUI, which is the stack's only
        // hold on it.
        if (stack->goUI) Object::Destroy(stack->goUI.get());
        GameObject* tile = CreateStackItem(stack, cs->goInvPanel->transform(), 1);
        if (!tile) continue;
        auto* button = tile->GetComponent<engine::Button>();
        if (!button) button = tile->AddComponent<engine::Button>();
        // Held weakly, as a stack dropped from the list should not live on through its button. The
        // lock inside the listener keeps it alive for the length of the click.
        std::weak_ptr<InvStackItem> weak = stack;
        button->onClick.AddListener([weak] {
            if (auto s = weak.lock()) SelectStackItem(s);
        });
    }
}

// The first item stands for the whole stack and supplies the skin. Returns null if the stack is
// empty, its first item is missing or there is no template to copy.
GameObject* GUIInv::CreateStackItem(const std::shared_ptr<InvStackItem>& stack, Transform* parent,
                                    float scale) {
    if (cs) Show(cs->goWip, false);
    if (!stack || stack->itemlist.empty() || !stack->itemlist.front() || !cs || !cs->pgoItemStack)
        return nullptr;
    auto skin = WSkin::Get(stack->itemlist.front()->id);
    GameObject* go = engine::Instantiate(*cs->pgoItemStack, parent);
    go->SetActive(true);
    go->name = fmt::format("weaponstack_{}", go->GetInstanceID());
    stack->goUI = go;
    // A template without parts still counts as a tile: it is logged and returned, so the caller
    // gives it a button like the others.
    if (go->transform()->childCount() == 0) {
        Debug::Log(">>> CreateStackItem error");
        return go;
    }
    GameObject* icon = Descendant(go, "icon");
    GameObject* back = Descendant(go, "back");
    GameObject* glow = Descendant(go, "bgglow");
    GameObject* text = Descendant(go, "text");
    GameObject* label = Descendant(go, "label");
    if (icon && skin && skin->it) {
        auto* img = icon->GetComponent<engine::Image>();
        auto* rt = dynamic_cast<engine::RectTransform*>(icon->transform());
        GUIDevWeapon::UpdateItemIcon(img, rt, skin->it.get(), 200, 100, true, 0);
        // The scale comes after UpdateItemIcon has had the rect, and the sprite last of all, so
        // the skin's own picture is the one that stays on the icon.
        if (rt) rt->sizeDelta = rt->sizeDelta * scale;
        if (img) img->sprite = engine::Texture2D::Load("weapons/skins/" + skin->texturename + "_icon");
    }
    // Clamped to keep the index inside the colour table: a rarity of 8 takes the colour of 6, and
    // -1 that of 0.
    const Color rarity = HUD::color_case[static_cast<size_t>(std::clamp(stack->rar, 0, 6))];
    if (back)
        if (auto* raw = back->GetComponent<engine::RawImage>()) raw->color = rarity;
    // The glow has the same colour as the back, at 0.3 opacity.
    if (glow)
        if (auto* img = glow->GetComponent<engine::Image>())
            img->color = Color(rarity.r, rarity.g, rarity.b, 0.3f);
    if (label)
        if (auto* t = label->GetComponent<engine::Text>()) {
            // A case with the code name "alpha" gives the key SHOP_ALPHA_CASE_HEADER. A stack that
            // belongs to no case gets the fixed word, with the rarity's name after it as usual.
            const std::string header =
                stack->caseid ? Lang::GetString("SHOP_" + Upper(stack->caseid->codename) + "_CASE_HEADER")
                              : std::string("NOCASE");
            t->text = header + " - " + Lang::GetString(fmt::format("SKIN_RAR_{}", stack->rar));
        }
    if (text)
        if (auto* t = text->GetComponent<engine::Text>()) t->text = std::to_string(stack->itemlist.size());
    return go;
}

// Leaves the grid for the craft panel. Clearing comes first because ClearItemsUI also destroys
// goCraftPanel, and would otherwise take away the panel made here.
void GUIInv::SelectStackItem(const std::shared_ptr<InvStackItem>& stack) {
    ClearItemsUI();
    GUIPreview::SetPreview(1, nullptr, -1);
    if (GUIPreview::cs && GUIPreview::cs->goRotate) GUIPreview::cs->goRotate->SetActive(false);
    GUIPreview::returnstate = 1;
    if (!cs || !cs->pgoCraftPanel) return;
    Transform* parent = Main::goCanvasPreview ? Main::goCanvasPreview->transform() : nullptr;
    GameObject* panel = engine::Instantiate(*cs->pgoCraftPanel, parent);
    panel->SetActive(true);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(panel->transform()))
        rt->anchoredPosition = Vector2(0, 0);
    panel->name = fmt::format("craftskin_panel_{}", panel->GetInstanceID());
    auto* craft = panel->AddComponent<GUICraftSkin>();
    craft->SelectedStack = stack;
    // Kept so that ClearItemsUI removes the panel on the next tab change or when the screen
    // closes.
    cs->goCraftPanel = panel;
}
