/*
 * Maps a pointer position along the slider to a value, and the value back to the anchors of fill
 * and handle. Both setters clamp and then place the visuals; the notifying one, which pointer
 * input uses, raises its event when the stored value differs, so a drag that rounds to the same
 * whole number stays quiet.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The limits may come in reverse order, and std::clamp needs low before high.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for reversed limits too: from 10 down to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return (value - minValue) / (maxValue - minValue);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    Place();
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    if (value != before) onValueChanged.Invoke(value);
}

void Slider::Place() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::SetFromPointer(Vector2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Rect r = rt->WorldRect();
    if (r.width <= 0) return;
    // A slider 200 wide starting at x 100 turns a pointer at 150 into 0.25, which is 2 in a range
    // of 0 to 8.
    SetNormalizedValue(std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

// clang-format off
static ComponentType<Slider> kSliderType("Slider", detail::SelectableFields<Slider>({
    Field("value", &Slider::value),
    Field("minValue", &Slider::minValue),
    Field("maxValue", &Slider::maxValue),
    Field("wholeNumbers", &Slider::wholeNumbers),
    Field("fillRect", &Slider::fillRect),
    Field("handleRect", &Slider::handleRect),
}));
// clang-format on

}  // namespace engine
