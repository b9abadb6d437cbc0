/*
 * Shows the chosen option in a caption and builds a temporary list of items on demand. Show
 * creates a blocker and a copy of the template; picking an item goes through SetValue and then
 * Hide, which destroys both. m_list doubles as the open state, read through IsExpanded. Code that
 * edits options or value directly has to call RefreshShownValue itself to update the caption.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

namespace {

// The blocker uses one less, 29999, so it covers canvases with lower orders while the list stays
// above it.
constexpr int kListOrder = 30000;  // above ordinary canvases

// Joins names upward from t, leaving out root: for a label under Row under the root item it gives
// "Row/Label". When t is root the path is empty.
std::string PathBelow(const Transform* root, const Transform* t) {
    std::string path;
    for (; t && t != root; t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

}  // namespace

void Dropdown::Start() {
    if (RectTransform* t = templateRect.get()) t->gameObject()->SetActive(false);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back(OptionData{t, nullptr});
    RefreshShownValue();
}

// Resets the value without invoking onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int v) {
    // The empty case is split off because std::clamp needs its upper bound not to be below the
    // lower, and size - 1 would be -1. With three options, 7 becomes 2 and -1 becomes 0.
    value = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    int before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping, so asking for 9 while the last option is already chosen fires
    // nothing.
    if (value != before) onValueChanged.Invoke(value);
}

void Dropdown::RefreshShownValue() {
    // value is a public field and can be out of range; the caption is then blanked instead of
    // indexing past the options.
    if (Text* c = captionText.get())
        c->text = value >= 0 && static_cast<size_t>(value) < options.size()
                      ? options[static_cast<size_t>(value)].text
                      : std::string();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker are parented outside this object, so they would stay on screen if not
    // removed here.
    Hide();
}

void Dropdown::Show() {
    RectTransform* tmpl = templateRect.get();
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (IsExpanded() || !tmpl || !canvas) return;
    Canvas* root = canvas->rootCanvas();

    // A clear full-screen blocker that closes the list, under the list.
    GameObject* blocker = GameObject::Create("Blocker");
    auto* brt = blocker->AddComponent<RectTransform>();
    brt->SetParent(root->transform(), false);
    brt->Stretch();
    auto* bc = blocker->AddComponent<Canvas>();
    bc->overrideSorting = true;
    bc->sortingOrder = kListOrder - 1;
    blocker->AddComponent<GraphicRaycaster>();
    // Raycasts look at raycastTarget and the rect, not at colour, so a fully clear image can still
    // take the click.
    blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });
    m_blocker = blocker;

    // The list: a copy of the template beside it, one item per option.
    GameObject* list = Instantiate(tmpl->gameObject(), tmpl->parent());
    list->name = "Dropdown List";
    auto* lc = list->GetComponent<Canvas>();
    // The template may already carry its own canvas, which is then reused with the overriding
    // order.
    if (!lc) lc = list->AddComponent<Canvas>();
    lc->overrideSorting = true;
    lc->sortingOrder = kListOrder;
    if (!list->GetComponent<GraphicRaycaster>()) list->AddComponent<GraphicRaycaster>();
    m_list = list;
    Toggle* item = list->GetComponentInChildren<Toggle>(true);
    Toggle* original = tmpl->gameObject()->GetComponentInChildren<Toggle>(true);
    if (item && original) {
        Text* label = itemText.get();
        // itemText points into the template, not into the copies, so its path below the item is
        // worked out here and looked up again in each copy.
        std::string labelPath = label && label->transform()->IsChildOf(original->transform())
                                    ? PathBelow(original->transform(), label->transform())
                                    : std::string();
        // The template's own item is the first; copies follow under the same parent.
        Transform* content = item->transform()->parent();
        GameObject* model = item->gameObject();
        // The copied item serves only as a pattern and stays inactive; each option gets its own
        // activated copy.
        model->SetActive(false);
        for (size_t i = 0; i < options.size(); ++i) {
            GameObject* copy = Instantiate(model, content);
            copy->name = "Item " + std::to_string(i) + ": " + options[i].text;
            copy->SetActive(true);
            auto* t = copy->GetComponent<Toggle>();
            // Done before the listener is added and without notifying, so marking the current
            // option cannot close the list.
            t->SetIsOnWithoutNotify(static_cast<int>(i) == value);
            int index = static_cast<int>(i);
            // The toggle's new state is ignored, so switching the current item off also closes the
            // list, with SetValue seeing no change.
            t->onValueChanged.AddListener([this, index](bool) {
                SetValue(index);
                Hide();
            });
            Transform* at = labelPath.empty() ? nullptr : copy->transform()->Find(labelPath);
            if (Text* lt = at ? at->gameObject()->GetComponent<Text>() : nullptr) lt->text = options[i].text;
        }
    }
    list->SetActive(true);
}

void Dropdown::Hide() {
    if (GameObject* l = m_list.get()) Object::Destroy(l);
    if (GameObject* b = m_blocker.get()) Object::Destroy(b);
    // Clearing the references makes IsExpanded false at once, whenever the destruction takes
    // effect, and makes a second Hide do nothing.
    m_list = nullptr;
    m_blocker = nullptr;
}

// clang-format off
static ComponentType<Dropdown> kDropdownType("Dropdown", detail::SelectableFields<Dropdown>({
    Field("templateRect", &Dropdown::templateRect),
    Field("captionText", &Dropdown::captionText),
    Field("itemText", &Dropdown::itemText),
    Field("value", &Dropdown::value),
}));
// clang-format on

}  // namespace engine
