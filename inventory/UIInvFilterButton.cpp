/*
 * Wires the class drop-down and the grouping toggle to clicks, then shows or hides their parts as
 * the inventory changes tab. Awake finds the parts, Start labels the entries and attaches the
 * listeners, and MenuSelected touches the parts only once Start has set `initial`. A click on an
 * entry goes through the two-argument SetFilter, which stores the class, updates the heading and
 * has GUIInv select its last menu again. The static SetFilter reaches the newest widget through
 * `cs` and leaves the menu alone.
 */
#include "inventory/UIInvFilterButton.h"

#include <string>

#include "core/Lang.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "inventory/GUIInv.h"
#include "inventory/UIOversizedTextFX.h"

UIInvFilterButton* UIInvFilterButton::cs = nullptr;

static engine::ComponentType<UIInvFilterButton> kUIInvFilterButtonType(
    "UIInvFilterButton", {engine::Field("_dropList", &UIInvFilterButton::_dropList),
                          engine::Field("_contents", &UIInvFilterButton::_contents),
                          engine::Field("_duplecat", &UIInvFilterButton::_duplecat),
                          engine::Field("selectedOptions", &UIInvFilterButton::selectedOptions)});

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void UIInvFilterButton::ResetStatic() {
    cs = nullptr;
}

GameObject* UIInvFilterButton::Child(std::string_view path) const {
    Transform* t = transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void UIInvFilterButton::Awake() {
    cs = this;
    // References that are already set are kept; the lookup by path only fills the empty ones.
    if (!_dropList) _dropList = Child("Dropdown");
    if (!_contents) _contents = Child("Dropdown/Content");
    if (!_duplecat) _duplecat = Child("DUPLES");
    if (!selectedOptions && _dropList)
        if (GameObject* go = Child(_dropList->name + "/Text/Label"))
            selectedOptions = go->GetComponent<engine::Text>();
}

void UIInvFilterButton::OnDestroy() {
    // A newer widget may have taken `cs` in its own Awake before this one is destroyed, and that
    // pointer has to survive.
    if (cs == this) cs = nullptr;
}

void UIInvFilterButton::Start() {
    if (_dropList)
        if (auto* b = _dropList->GetComponent<engine::Button>())
            b->onClick.AddListener([this] { ShowToggle(); });
    if (_duplecat)
        if (auto* b = _duplecat->GetComponent<engine::Button>())
            b->onClick.AddListener([this] { SetDuplic(); });
    for (int i = 0; i < _buttonCount; ++i) {
        const size_t n = static_cast<size_t>(i);
        if (!_contents) break;
        Transform* entry = _contents->transform()->Find("Item" + std::to_string(i));
        // A missing entry leaves its three array slots empty, so later uses test a slot before
        // touching it.
        if (!entry) continue;
        goButton[n] = entry->gameObject();
        bButton[n] = entry->gameObject()->GetComponent<engine::Button>();
        if (Transform* l = entry->Find("label")) tButton[n] = l->gameObject()->GetComponent<engine::Text>();
        // Entries 7 and 11 have no role.
        int cat;
        // Entry numbers equal class numbers except for entry 10, which becomes ALL (-1). Entry 8
        // thus filters class 8 and reads WEAPON_TYPE_8, while entry 10 filters class -1 and reads
        // WEAPON_TYPE_7.
        if (i <= 6 || i == 8 || i == 9)
            cat = i;
        else if (i == kAllEntry)
            cat = ALL;
        else
            continue;
        if (bButton[n]) bButton[n]->onClick.AddListener([this, cat] { SetFilter(cat, true); });
        // The all-classes entry reads as the seventh class name.
        if (tButton[n])
            tButton[n]->text = Lang::GetString("WEAPON_TYPE_" + std::to_string(i == kAllEntry ? 7 : i));
    }
    // Has to follow the loop, because it copies a label the loop has just translated.
    if (selectedOptions && tButton[kAllEntry]) selectedOptions->text = tButton[kAllEntry]->text;
    // The effect may sit on the label itself or on an object above it; the nearest one is taken.
    if (selectedOptions)
        for (Transform* t = selectedOptions->transform(); t && !_selectedOptionsTextFX; t = t->parent())
            _selectedOptionsTextFX = t->gameObject()->GetComponent<UIOversizedTextFX>();
    Show(_duplecat, false);
    Show(goButton[9], false);
    _show = false;
    Show(_contents, false);
    initial = true;
}

void UIInvFilterButton::SetFilter(int cat) {
    if (cs) cs->SetFilter(cat, false);
}

void UIInvFilterButton::SetFilter(int cat, bool reselectMenu) {
    SelectedCategory = cat;
    // ALL is -1 and cannot index the arrays, so it is turned into entry 10 first.
    const int entry = cat == ALL ? kAllEntry : cat;
    if (selectedOptions && entry >= 0 && entry < _buttonCount && tButton[static_cast<size_t>(entry)])
        selectedOptions->text = tButton[static_cast<size_t>(entry)]->text;
    if (!reselectMenu) return;
    // The new heading may have another width, so the scroll has to measure it again.
    if (_selectedOptionsTextFX) _selectedOptionsTextFX->OnTextUpdate();
    GUIInv::SelectLastMenu();
}

void UIInvFilterButton::ShowToggle() {
    _show = !_show;
    Show(_contents, _show);
}

void UIInvFilterButton::SetDuplic() {
    // The widget's flag starts false at every opening while the inventory's lives for the run.
    duples = !duples;
    GUIInv::SetItemsGrouping(duples);
}

void UIInvFilterButton::MenuSelected(int val) {
    menu = val;
    // Every change of tab closes the list, so the next ShowToggle opens it.
    _show = false;
    if (!initial) return;
    Show(_contents, false);
    switch (val) {
        case GUIInv::Weapons:
            Show(_dropList, true);
            Show(_duplecat, false);
            // Entries 8 and 9 swap places between the two tabs: weapons offer HANDS, skins offer
            // PERS.
            Show(goButton[8], true);
            Show(goButton[9], false);
            break;
        case GUIInv::Skins:
            Show(_dropList, true);
            Show(_duplecat, true);
            Show(goButton[8], false);
            Show(goButton[9], true);
            break;
        case GUIInv::Cases:
            Show(_dropList, false);
            Show(_duplecat, true);
            break;
        default:
            Show(_dropList, false);
            Show(_duplecat, false);
            break;
    }
}
