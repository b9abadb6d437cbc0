// Extra pointer-click listeners on an object that already has its own click handler (an input
// field, a button): every click handler of the object hears the click.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class EventTrigger : public Component, public IPointerClickHandler {
public:
    UiEvent<PointerEventData&> onPointerClick;
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
};

}  // namespace engine
