// The inventory screen's listing: which items of a tab make tiles, grouped and in what order, and
// the pacing of their filling; the simple builder that lists a tab whole; tiles of both forms and
// tiles for items added while the weapons tab shows.
#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/BaseItemInfo.h"
#include "core/GUIM.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/WeaponSkin.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "inventory/GUIInv.h"
#include "inventory/UIInvItem.h"
#include "weapons_data/WSkin.h"

using GameClass::InvItem;

namespace {

// An item's weapon class; items without a catalogue entry (character skins) are class 9.
int ClassOf(const InvItem& item) {
    return item.info ? item.info->subid : 9;
}

// Starts the tile at a quarter of its size and lets it grow to full size over a quarter of a
// second. SimpleCreateItems calls it once the whole tab is built, so its tiles grow together.
void ScaleIn(Transform* t) {
    t->SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
    engine::Tween::Scale(t, Vector3(1, 1, 1), 0.25f).SetEase(engine::Ease::OutCubic);
}

// Only an empty Cases tab gets the message. Any other call switches it off, which also clears away
// the text that the craft tab leaves in the same object.
void ShowEmptyMessage(bool empty, int menu) {
    GUIInv* inv = GUIInv::cs;
    if (!inv || !inv->goWip) return;
    const bool on = empty && menu == GUIInv::Cases;
    inv->goWip->SetActive(on);
    if (on && inv->tWip) inv->tWip->text = Lang::GetString("INVENTORY_NOITEM_MENU2");
}

}  // namespace

// Picks the builder. With the optimized inventory off, only the menu number is passed on, so class
// filter, sorting and grouping have no effect there.
void GUIInv::AutoCreateItems_Legacy(int menu, const std::vector<int>* specifyClasses, bool ascendingSort,
                                    bool removeDuplicates, int orderByRarity) {
    if (Main::OptimizedInventory)
        AutoCreateItems(menu, specifyClasses, ascendingSort, removeDuplicates, orderByRarity);
    else
        SimpleCreateItems(menu);
}

void GUIInv::AutoCreateItems(int menu, const std::vector<int>* specifyClasses, bool ascendingSort,
                             bool removeDuplicates, int orderByRarity) {
    // Kept so that Relist can repeat the listing. The class list is copied because callers pass
    // the address of a local vector.
    m_ItemsAscendingOrder = ascendingSort;
    m_ItemsGrouping = removeDuplicates;
    m_SpecifyClasses = specifyClasses ? std::optional<std::vector<int>>(*specifyClasses) : std::nullopt;
    const bool filter = specifyClasses != nullptr;
    // Without a filter there is one group for the whole tab. Its -1 is never compared with a
    // class, as the test below first asks for the filter.
    const std::vector<int> classes = filter ? *specifyClasses : std::vector<int>{-1};

    // One group per requested class, in the order of the request. Tiles therefore come out by
    // class first, and the sorting below works only inside a group.
    std::vector<std::vector<std::shared_ptr<InvItem>>> groups(classes.size());
    int taken = 0;
    for (size_t c = 0; c < classes.size(); ++c) {
        auto& group = groups[c];
        for (const auto& item : invitemlist) {
            if (!item || item->menu != menu) continue;
            if (filter && ClassOf(*item) != classes[c]) continue;
            if (removeDuplicates) {
                // The first item with an id stands for all later ones of the same group: three
                // items with one id give one tile whose uiCount is 3. Without grouping each item
                // keeps its own tile and a count of 1.
                auto same = std::find_if(group.begin(), group.end(),
                                         [&](const auto& g) { return g->id == item->id; });
                if (same != group.end()) {
                    ++(*same)->uiCount;
                    continue;
                }
            }
            // These three fields live on the shared item, not on the tile, so each listing has to
            // set them afresh before counting and sorting.
            item->uiName = GetItemName(item.get());
            item->uiCount = 1;
            item->uiRarity = 0;
            // Rarity is looked up only when it is needed for the order. Items of another type, or
            // with no skin entry, are sorted as rarity 0.
            if (orderByRarity != 0 && item->type == 2)
                if (auto skin = WSkin::Get(item->id)) item->uiRarity = skin->rarity;
            group.push_back(item);
            ++taken;
        }
    }
    ShowEmptyMessage(taken == 0, menu);

    // Rarity decides first when it is asked for, ascending for a positive order and descending for
    // a negative one; the name settles ties. Equal names keep their order from invitemlist, thanks
    // to the stable sort.
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(), [&](const auto& a, const auto& b) {
            if (orderByRarity != 0 && a->uiRarity != b->uiRarity)
                return orderByRarity > 0 ? a->uiRarity < b->uiRarity : a->uiRarity > b->uiRarity;
            // Descending order swaps the operands instead of negating the result. A negated test
            // would call equal names smaller than each other, which std::stable_sort does not
            // allow.
            return ascendingSort ? a->uiName < b->uiName : b->uiName < a->uiName;
        });

    if (!cs || !cs->goInvPanel) return;
    Transform* grid = cs->goInvPanel->transform();
    const int preload = Main::InventoryPreloadItems;
    // At least 1, because the pacing below divides by it.
    const int perFrame = std::max(1, Main::InventoryAdditionalItemsByFrame);
    // Runs on across the groups, so the preload allowance and the pacing count tiles of the whole
    // tab, not of one class.
    int g = 0;
    for (const auto& group : groups) {
        for (size_t idx = 0; idx < group.size(); ++idx, ++g) {
            UIInvItem* tile = CreateItemBase(group[idx], static_cast<int>(idx), 1, grid, false);
            if (!tile) return;
            tile->SetActive(true);
            tile->InitButton(group[idx]);
            // Preloaded tiles get their content after one frame, the rest in batches. With 12
            // preloaded and 2 per frame, tiles 12 and 13 wait 3 frames, tiles 14 and 15 wait 4,
            // and so on.
            int frames = 1;
            if (g < preload)
                tile->AddLeanTwean();
            else
                frames = (g - preload) / perFrame + 3;
            cs->StartCoroutine(cs->ItemDelayActivate(tile, group[idx], frames));
        }
    }
}

// The parameters are taken by value because the routine outlives its caller: the shared pointer
// keeps the item alive during the wait, while the Ref lets the tile go.
Routine GUIInv::ItemDelayActivate(Ref<UIInvItem> tile, std::shared_ptr<InvItem> item, int frames) {
    for (int i = 0; i < frames; ++i) co_await WaitFrames(1);
    // A tab changed meanwhile took the tile with it.
    if (tile && !tile->IsDestroyPending()) tile->CreateContent(this, item, 1);
}

Routine GUIInv::cDelayActivate(Ref<GameObject> tile) {
    co_await WaitFrames(1);
    if (tile && !tile->IsDestroyPending()) tile->SetActive(true);
}

// Builds the tab in one go, without filter, order or grouping. Old tiles are destroyed for every
// item, whatever its tab, before the menu test skips it.
void GUIInv::SimpleCreateItems(int menu) {
    Transform* grid = cs && cs->goInvPanel ? cs->goInvPanel->transform() : nullptr;
    int slot = 0;
    std::vector<Transform*> tiles;
    for (const auto& item : invitemlist) {
        if (!item) continue;
        if (item->goUI) {
            Object::Destroy(item->goUI.get());
            item->goUI = nullptr;
        }
        if (item->menu != menu || !grid) continue;
        CreateItem(item, slot, grid, 1);
        if (GameObject* tile = item->goUI.get()) {
            auto* button = tile->GetComponent<engine::Button>();
            if (!button) button = tile->AddComponent<engine::Button>();
            // The listener holds the item weakly, so a button still waiting to be destroyed does
            // not keep alive an item that has left the list.
            std::weak_ptr<InvItem> weak = item;
            button->onClick.AddListener([weak] {
                if (auto it = weak.lock()) SelectItem(it);
            });
            cs->StartCoroutine(cs->cDelayActivate(tile));
            tiles.push_back(tile->transform());
        }
        // Counts matching items, not tiles made, so the empty message depends on what the player
        // owns even if a tile could not be built.
        ++slot;
    }
    ShowEmptyMessage(slot == 0, menu);
    for (Transform* t : tiles) ScaleIn(t);
}

// Makes the light tile: background, position and an entry in m_MenuItems, through which
// ClearItemsUI later destroys it. With addContent false the caller must switch the tile on and
// start ItemDelayActivate for the content.
UIInvItem* GUIInv::CreateItemBase(const std::shared_ptr<InvItem>& item, int pos, float scale,
                                  Transform* parent, bool addContent) {
    if (!cs || !cs->pgoItemBase) return nullptr;
    GameObject* go = engine::Instantiate(cs->pgoItemBase.get(), parent);
    auto* tile = go->GetComponent<UIInvItem>();
    if (!tile) tile = go->AddComponent<UIInvItem>();
    if (Transform* bg = go->transform()->Find("bg"))
        tile->imgBg = bg->gameObject()->GetComponent<engine::RawImage>();
    const Vector2 at = GetSlotPosition(pos);
    tile->InitBase(at.x, at.y);
    m_MenuItems.push_back(tile);
    if (addContent) tile->CreateContent(cs, item, scale);
    return tile;
}

// Cells are 240 by 150, filled row by row, with y going down. In a view 1000 wide there are 4
// columns, so slot 5 is column 1 of row 1 and lies at (365, -230).
Vector2 GUIInv::GetSlotPosition(int slot) {
    const float w = cs && cs->rtInvBack ? cs->rtInvBack->rect().width : 0.0f;
    // A view narrower than one column still has one.
    const int columns = std::max(1, static_cast<int>(w / 240.0f));
    return Vector2(static_cast<float>(slot % columns) * 240.0f + 125.0f,
                   -static_cast<float>(slot / columns) * 150.0f - 80.0f);
}

// Makes the full tile at once. goUI is set before the parts are filled, so it can hold a tile even
// when null is returned; callers therefore check goUI and not the result.
std::shared_ptr<InvItem> GUIInv::CreateItem(const std::shared_ptr<InvItem>& item, int pos, Transform* parent,
                                            float scale) {
    if (!item || !cs || !cs->pgoItem) return nullptr;
    GameObject* go = engine::Instantiate(cs->pgoItem.get(), parent);
    item->goUI = go;
    go->name = fmt::format("item_{}", go->GetInstanceID());
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform()))
        rt->anchoredPosition = GetSlotPosition(pos);

    InvTileParts p;
    p.tile = go;
    // Parts are recognised by object name at any depth, so renaming one in the scene's tile leaves
    // its field unset here.
    for (Transform* t : go->GetComponentsInChildren<Transform>(true)) {
        GameObject* part = t->gameObject();
        const std::string& name = part->name;
        if (name == "bg") {
            if (auto* raw = part->GetComponent<engine::RawImage>())
                raw->uvRect = GUIM::isPad() ? engine::Rect(0, 0, 1, 0.7f) : engine::Rect(0, 0, 1, 1);
        } else if (name == "icon") {
            p.icon = part->GetComponent<engine::Image>();
            p.iconRect = dynamic_cast<engine::RectTransform*>(t);
        } else if (name == "label") {
            p.label = part->GetComponent<engine::Text>();
        } else if (name == "team") {
            p.team = part;
        } else if (name == "select") {
            p.select = part;
        } else if (name == "back") {
            p.back = part->GetComponent<engine::RawImage>();
        } else if (name == "progress") {
            p.progress = part;
        } else if (name == "fill") {
            p.fill = part->GetComponent<engine::Image>();
        } else if (name == "new") {
            p.newMark = part;
            p.newText = part->GetComponentInChildren<engine::Text>(true);
        }
    }
    if (!FillInvTile(p, *item, scale, false)) return nullptr;
    return item;
}

// Adds one tile without listing the tab again. It neither sorts nor groups: the item gets its own
// tile at the slot the caller gives, in whichever form the current mode uses.
void GUIInv::CreateLateItemTile(const std::shared_ptr<InvItem>& item, int slot) {
    if (!cs || !cs->goInvPanel || !item) return;
    Transform* grid = cs->goInvPanel->transform();
    if (Main::OptimizedInventory) {
        UIInvItem* tile = CreateItemBase(item, slot, 1, grid, false);
        if (!tile) return;
        tile->SetActive(true);
        tile->InitButton(item);
        cs->StartCoroutine(cs->ItemDelayActivate(tile, item, 1));
        return;
    }
    CreateItem(item, slot, grid, 1);
    if (GameObject* tile = item->goUI.get()) {
        auto* button = tile->GetComponent<engine::Button>();
        if (!button) button = tile->AddComponent<engine::Button>();
        std::weak_ptr<InvItem> weak = item;
        button->onClick.AddListener([weak] {
            if (auto it = weak.lock()) SelectItem(it);
        });
        cs->StartCoroutine(cs->cDelayActivate(tile));
    }
}
