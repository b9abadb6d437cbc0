// A scrollbar: a value 0..1 along its rectangle, set by pressing or dragging, with the handle size
// as a fraction of the bar.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Scrollbar : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, BottomToTop = 2 };
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float value = 0;  // read; set through SetValue
    float size = 0.2f;
    UiEvent<float> onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetSize(float s);
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Start() override { SetValueWithoutNotify(value); }

private:
    void Place();
    void SetFromPointer(Vector2 screen);
};

}  // namespace engine
