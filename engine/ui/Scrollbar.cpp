/*
 * Holds a value and a handle size between 0 and 1 and lays the handle out through its anchors.
 * Presses and drags are converted to a value and take the notifying setter, while an owner that
 * mirrors its position into the bar can use the silent one, so no event echoes back.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void Scrollbar::SetValueWithoutNotify(float v) {
    // Finiteness is checked first because clamping would let a NaN through.
    value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    Place();
}

void Scrollbar::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    if (value != before) onValueChanged.Invoke(value);
}

void Scrollbar::SetSize(float s) {
    size = std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 1.0f;
    Place();
}

void Scrollbar::Place() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    int axis = direction == Direction::BottomToTop ? 1 : 0;
    // The handle travels over what it leaves free: value 0.5 and size 0.2 span 0.4 to 0.6.
    float start = value * (1 - size);
    (axis == 0 ? h->anchorMin.x : h->anchorMin.y) = start;
    (axis == 0 ? h->anchorMax.x : h->anchorMax.y) = start + size;
}

void Scrollbar::SetFromPointer(Vector2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Rect r = rt->WorldRect();
    bool vert = direction == Direction::BottomToTop;
    float length = (vert ? r.height : r.width) * (1 - size);
    if (length <= 0) return;
    float along = vert ? screen.y - r.y : screen.x - r.x;
    float handle = (vert ? r.height : r.width) * size;
    // Half a handle is taken off so that it centres on the pointer: on a 100 pixel bar with size
    // 0.2, a press at 60 gives 50 / 80 = 0.625.
    SetValue((along - handle / 2) / length);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

// clang-format off
static ComponentType<Scrollbar> kScrollbarType("Scrollbar", detail::SelectableFields<Scrollbar>({
    Field("handleRect", &Scrollbar::handleRect),
    Field("direction", &Scrollbar::direction),
    Field("value", &Scrollbar::value),
    Field("size", &Scrollbar::size),
}));
// clang-format on

}  // namespace engine
