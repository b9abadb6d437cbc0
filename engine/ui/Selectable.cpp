/*
 * Tracks hover and press from pointer events and turns them, with the interactable switch, into a
 * tint on the target graphic; state changes made here end in ApplyState(), so the tint follows at
 * once.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    interactable = on;
    if (!on) m_down = false;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Pointer state must not survive switching off, or the widget would come back tinted as
    // pressed.
    m_hover = m_down = false;
    ApplyState();
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled beats pressed, and pressed beats hover.
    const Color* c = &colors.normalColor;
    if (!interactable)
        c = &colors.disabledColor;
    else if (m_down)
        c = &colors.pressedColor;
    else if (m_hover)
        c = &colors.highlightedColor;
    float m = colors.colorMultiplier;
    g->stateTint = Color(c->r * m, c->g * m, c->b * m, c->a * m);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Tracked even while input is refused, so the hover tint is right once it is allowed.
    m_hover = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_hover = false;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_down = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_down = false;
    ApplyState();
}

}  // namespace engine
