// The drag handles of the touch-layout editor. `UIDrag` moves its control by the pointer's movement;
// `UIDragSZ` sits on the fire zone's handle and changes the zone's height instead. Both select their
// control when touched and report the end of a drag to the editor; with no editor open they do
// nothing.
#pragma once

#include "core/EngineNames.h"
#include "engine/ui/EventSystem.h"

class UIDrag : public Component,
               public engine::IPointerClickHandler,
               public engine::IDragHandler,
               public engine::IEndDragHandler {
public:
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    // Applies one drag step of `delta` screen pixels.
    virtual void Move(Vector2 delta);
};

class UIDragSZ : public UIDrag {
public:
    void OnDestroy() override;

protected:
    void Move(Vector2 delta) override;
};
