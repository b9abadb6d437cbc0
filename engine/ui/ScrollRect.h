// Scrolling: a scrollbar (value 0..1 along its rectangle, handle size as a fraction) and a scroll
// rect that moves its content inside its viewport by dragging, with inertia, elastic or clamped
// edges, and normalised positions (0 left/bottom, 1 right/top) shared with its scrollbars.
#pragma once

#include "engine/ui/Selectable.h"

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

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // of the speed left after one second
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Vector2 velocity;  // canvas units per second
    UiEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    void StopMovement() { velocity = Vector2(0, 0); }
    bool dragging() const { return m_dragging; }

    void Start() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* View() const;
    float Scale() const;
    // How far the content must move (canvas units) to sit inside the view; (0, 0) when it does.
    Vector2 Overshoot(Vector2 extra = {}) const;
    void Moved();

    bool m_dragging = false;
    Vector2 m_pointerStart, m_contentStart, m_lastPosition;
    bool m_updatingBars = false;
};

}  // namespace engine
