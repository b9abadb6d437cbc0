/*
 * Builds the list of choices for one attachment slot and turns a click on a choice into a call to
 * the preview editor. Init has to run first: it stores the weapon, the category, the default
 * item's id and the empty-slot icon, which the list builder reads. CreateSubitems then clones the
 * hidden reference entry once per accepted item and fills _subItems, and only after that can
 * SetOpened(true) take effect. Clicks go to GUIPrevAttach::ApplyAttach, while SetActiveItemAttach
 * refreshes the head and moves the selection mark.
 */
#include "inventory/UIWeaponAttachPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/WeaponObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inventory/GUIPrevAttach.h"

static engine::ComponentType<UIWeaponAttachPanelElement> kUIWeaponAttachPanelElementType(
    "UIWeaponAttachPanelElement",
    {
        engine::Field("_icon", &UIWeaponAttachPanelElement::_icon),
        engine::Field("_name", &UIWeaponAttachPanelElement::_name),
        engine::Field("_lockedImage", &UIWeaponAttachPanelElement::_lockedImage),
        engine::Field("_selectedIndicator", &UIWeaponAttachPanelElement::_selectedIndicator),
        engine::Field("_mainButton", &UIWeaponAttachPanelElement::_mainButton),
    });

static engine::ComponentType<UIWeaponAttachPanel> kUIWeaponAttachPanelType(
    "UIWeaponAttachPanel", {
                               engine::Field("_activeHead", &UIWeaponAttachPanel::_activeHead),
                               engine::Field("_activeText", &UIWeaponAttachPanel::_activeText),
                               engine::Field("_activeIcon", &UIWeaponAttachPanel::_activeIcon),
                               engine::Field("_selfImage", &UIWeaponAttachPanel::_selfImage),
                               engine::Field("_activeButton", &UIWeaponAttachPanel::_activeButton),
                               engine::Field("_elementsHolder", &UIWeaponAttachPanel::_elementsHolder),
                               engine::Field("_elementReference", &UIWeaponAttachPanel::_elementReference),
                           });

namespace {

// The one category where a weapon's default item replaces the empty-slot entry at the top of the
// list.
constexpr int kScope = 4;

std::string Upper(std::string s) {
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An index outside the table counts as not offered, so a category may hold more items than the
// weapon's table has places.
template <size_t N>
bool Uses(const std::array<int, N>& table, int index) {
    return index >= 0 && index < static_cast<int>(N) && table[static_cast<size_t>(index)] > 0;
}

// Gives null for a null component and for a transform that is not a RectTransform; callers then
// skip the move.
engine::RectTransform* RectOf(Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}

}  // namespace

// ---- entries ----

void UIWeaponAttachPanelElement::Init(int itemId) {
    ItemID = itemId;
    // The instance id keeps the names of clones apart, even for entries with the same item id.
    gameObject()->name = fmt::format("attach_{}_{}", itemId, GetInstanceID());
    SetUnselected();
}

void UIWeaponAttachPanelElement::SetName(const std::string& s) {
    if (!_name) return;
    _name->text = s;
    // Best fit shrinks long names to the text box, and the size below caps how large short ones
    // grow.
    _name->resizeTextForBestFit = true;
    _name->resizeTextMaxSize = 20;
}

void UIWeaponAttachPanelElement::SetLocked(bool v) {
    if (_lockedImage) _lockedImage->SetActive(v);
    // A locked entry cannot be pressed; CreateSubPanelAttach also gives it no click listener.
    if (_mainButton) _mainButton->SetInteractable(!v);
}

void UIWeaponAttachPanelElement::SetPosition(int p) {
    // Place 0 sits at y -65, place 1 at -130 and place 2 at -195, so one row's height stays free
    // above the first entry.
    if (auto* rt = RectOf(this)) rt->anchoredPosition = Vector2(0, -65.0f * static_cast<float>(p) - 65.0f);
}

void UIWeaponAttachPanelElement::SetIcon(std::shared_ptr<engine::Texture2D> tex) {
    if (_icon) _icon->texture = std::move(tex);
}

void UIWeaponAttachPanelElement::SetSelected() {
    if (_selectedIndicator) _selectedIndicator->SetActive(true);
}

void UIWeaponAttachPanelElement::SetUnselected() {
    if (_selectedIndicator) _selectedIndicator->SetActive(false);
}

// ---- the panel ----

int UIWeaponAttachPanel::DefaultOf(const GameClass::WeaponObject& w, int category) {
    // The returned number counts from 1 within its category, and Init treats 0 or less as no
    // default.
    switch (category) {
        case 1:
            return w.defaultmuzzle;
        case 2:
            return w.defaultforegrip;
        case 3:
            return w.defaultmagazine;
        case 4:
            return w.defaultscope;
        case 5:
            return w.defaultstock;
        default:
            return 0;
    }
}

bool UIWeaponAttachPanel::Offers(const GameClass::WeaponObject& w, int category, int localId) {
    // The use tables count from 1, so local id 0 is looked up at index 1.
    const int j = localId + 1;
    switch (category) {
        case 1:
            return Uses(w.muzzleuse, j);
        case 2:
            return Uses(w.foregripuse, j);
        case 3:
            return Uses(w.magazineuse, j);
        case 4:
            return Uses(w.scopeuse, j);
        case 5:
            return Uses(w.stockuse, j);
        default:
            return false;
    }
}

void UIWeaponAttachPanel::Init(const std::string& name, int category,
                               std::shared_ptr<GameClass::WeaponObject> weapon) {
    gameObject()->name = fmt::format("panel_{}{}", name, GetInstanceID());
    Category = category;
    _weapon = std::move(weapon);
    DefaultItemId = 0;
    if (_weapon && category >= 1 && category <= 5) {
        const int v = DefaultOf(*_weapon, category);
        // Turns the 1-based default into a catalogue id: with a category offset of 100, a value of
        // 3 gives 102.
        if (v > 0) DefaultItemId = Items::catoffset[static_cast<size_t>(category)] + v - 1;
    }
    // The head's starting texture doubles as the icon for an empty slot, so it must be read before
    // SetActiveItemAttach replaces it.
    _noneIcon = _activeIcon ? _activeIcon->texture : nullptr;
    if (_activeHead) _activeHead->text = Lang::GetString(Upper(name));
    if (_activeText) _activeText->text = Lang::GetString("BASIC");
    // The reference entry is only a pattern to clone; CreateSubPanelAttach switches each clone on
    // again.
    if (_elementReference) _elementReference->gameObject()->SetActive(false);
    SetOpened(false);
}

void UIWeaponAttachPanel::SetOpened(bool v) {
    // Only opening is refused on an empty list; closing goes through, which is how Init can hide
    // the holder before any entry exists.
    if (v && _subItems.empty()) return;
    IsOpened = v;
    if (_elementsHolder) _elementsHolder->SetActive(v);
}

void UIWeaponAttachPanel::SetAnchoredPosition(Vector2 p) {
    if (auto* rt = RectOf(this)) rt->anchoredPosition = p;
}

void UIWeaponAttachPanel::ChangeSelfImagePosition(int place) {
    auto* rt = SelfImageTransform();
    if (!rt) return;
    // Any place other than 1 or 2 leaves the current position as it is.
    if (place == 2) rt->anchoredPosition = Vector2(187, 5);
    if (place == 1) rt->anchoredPosition = Vector2(96, 5);
}

engine::RectTransform* UIWeaponAttachPanel::SelfImageTransform() const {
    return _selfImage ? RectOf(_selfImage.get()) : nullptr;
}

int UIWeaponAttachPanel::CreateSubitems() {
    _subItems.clear();
    int pos = 0, count = 0;
    if (Category == kScope && DefaultItemId > 0) {
        pos = 1;  // 0 is the default scope's place
    } else {
        // The empty-slot entry takes row 0 and counts as one choice. A default scope is not
        // counted here, because the loop below meets and counts it like any other offered item.
        CreateSubPanelAttach(-1, pos);
        count = 1;
    }
    if (_weapon && Category >= 1 && Category <= 5) {
        const int n = Items::catpos[static_cast<size_t>(Category)];
        for (int j = 0; j < n; ++j) {
            if (!Offers(*_weapon, Category, j)) continue;
            CreateSubPanelAttach(Items::LocalItemIdToGlobalItemId(Category, j), pos);
            ++count;
        }
    }
    // A single entry leaves nothing to choose, so it is destroyed and the list emptied, after
    // which SetOpened(true) is ignored. The return value stays 1. The size is tested as well
    // because count also rises when CreateSubPanelAttach returns early without adding an entry.
    if (count == 1 && _subItems.size() == 1) {
        if (_subItems[0]) Object::Destroy(_subItems[0]->gameObject());
        _subItems.clear();
    }
    return count;
}

void UIWeaponAttachPanel::CreateSubPanelAttach(int i, int& pos) {
    if (!_elementReference || !_elementsHolder) return;
    GameObject* go = engine::Instantiate(_elementReference->gameObject(), _elementsHolder->transform());
    go->SetActive(true);
    auto* e = go->GetComponent<UIWeaponAttachPanelElement>();
    if (!e) return;
    // The listeners capture these handles and test them at click time, so a click does nothing
    // once either is empty.
    Ref<UIWeaponAttachPanel> self(this);
    Ref<UIWeaponAttachPanelElement> entry(e);
    if (i < 0) {
        e->Init(-1);
        e->SetName(Lang::GetString("BASIC"));
        e->SetIcon(_noneIcon);
        e->SetLocked(false);
        e->SetPosition(pos++);
        if (e->MainButton())
            e->MainButton()->onClick.AddListener([self, entry] {
                // The null item stands for an empty slot.
                if (self && entry) GUIPrevAttach::ApplyAttach(self.get(), entry.get(), nullptr);
            });
        _subItems.push_back(entry);
        return;
    }
    GameClass::BaseItemInfo* item = Items::GetItem(i);
    e->Init(i);
    // The default scope plays the part of the empty-slot entry: it is never locked and its click
    // also passes a null item. It takes row 0 without advancing pos, which CreateSubitems started
    // at 1 for this case, and goes to the front of _subItems so that list order matches the rows
    // wherever the loop meets it.
    if (Category == kScope && DefaultItemId > 0 && i == DefaultItemId) {
        e->SetName(Lang::GetString("BASIC") + "\r\n" + Lang::GetString(item ? item->codename : ""));
        e->SetLocked(false);
        e->SetPosition(0);
        if (e->MainButton())
            e->MainButton()->onClick.AddListener([self, entry] {
                if (self && entry) GUIPrevAttach::ApplyAttach(self.get(), entry.get(), nullptr);
            });
        _subItems.insert(_subItems.begin(), entry);
    } else {
        int level = -1;
        const bool locked = GUIPrevAttach::IsLockedAttach(item, level);
        e->SetLocked(locked);
        e->SetName(Lang::GetString(item ? item->codename : ""));
        e->SetPosition(pos++);
        if (!locked && e->MainButton())
            e->MainButton()->onClick.AddListener([self, entry, i] {
                // The listener keeps the id and looks the item up when clicked, not when the list
                // is built.
                if (self && entry) GUIPrevAttach::ApplyAttach(self.get(), entry.get(), Items::GetItem(i));
            });
        _subItems.push_back(entry);
    }
    // An item without an icon leaves the clone with the reference entry's texture.
    if (item && item->icon) e->SetIcon(item->icon);
}

UIWeaponAttachPanelElement* UIWeaponAttachPanel::TryGetSubPanelAttach(int index) const {
    if (index < 0 || index >= static_cast<int>(_subItems.size())) return nullptr;
    return _subItems[static_cast<size_t>(index)].get();
}

UIWeaponAttachPanelElement* UIWeaponAttachPanel::TryGetSubPanelAttachById(int itemId) const {
    // This keeps the empty-slot entry, whose ItemID is -1, from being found by id; it can still be
    // reached by index.
    if (itemId < 0) return nullptr;
    for (const auto& e : _subItems)
        if (e && e->ItemID == itemId) return e.get();
    return nullptr;
}

void UIWeaponAttachPanel::SetActiveItemAttach(const GameClass::BaseItemInfo* itemInfo, int itemId) {
    if (_activeText) _activeText->text = Lang::GetString(itemInfo ? itemInfo->codename : "BASIC");
    if (_activeIcon) _activeIcon->texture = itemInfo && itemInfo->icon ? itemInfo->icon : _noneIcon;
    // Every entry is visited so that the previous mark is cleared. An itemId of -1 marks the
    // empty-slot entry, and an id not in the list leaves nothing marked.
    for (const auto& e : _subItems) {
        if (!e) continue;
        if (e->ItemID == itemId)
            e->SetSelected();
        else
            e->SetUnselected();
    }
}
