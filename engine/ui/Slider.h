// Slider of the retained-mode UI toolkit. Whether a widget takes input is its component switch
// (SetEnabled) and its interactable flag.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along its rectangle (left to
// right); the fill rect's right anchor and the handle rect's anchors follow the value.
class Slider : public Selectable, public IDragHandler {
public:
    float value = 0.0f;  // read; set through SetValue
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;  // only when the value changes

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void Start() override { SetValueWithoutNotify(value); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    float Clamp(float v) const;
    void Place();
    void SetFromPointer(Vector2 screen);
};

}  // namespace engine
