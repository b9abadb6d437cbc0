// The interactive widgets' base: an interactable switch and a colour block tinting a target graphic
// by state. A widget that is not interactable, or whose component is switched off, takes no input.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable = true;  // read; set through SetInteractable
    void SetInteractable(bool on);
    // Takes input: interactable, enabled and active.
    bool IsInteractable() const;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override { ApplyState(); }
    void OnDisable() override;

protected:
    void ApplyState();
    bool m_hover = false;
    bool m_down = false;
};

}  // namespace engine
