// An on/off switch flipped by a click; its graphic shows while it is on.
#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = false;             // read; set through SetIsOn
    Ref<Graphic> graphic;          // shown while on
    UiEvent<bool> onValueChanged;  // only on a change

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& e) override;
    void Start() override { SetIsOnWithoutNotify(isOn); }
};

}  // namespace engine
