// Holder of the interface canvas of the newer menu screens ("CanvasUI"): kept across scene loads,
// it takes the canvas at creation and hides it on its first frame; the screens show it when they
// open.
#pragma once

#include "core/EngineNames.h"
#include "engine/ui/Canvas.h"

class UIManager : public Component {
public:
    static Ref<engine::Canvas> CanvasUI;

    void Awake() override;
    void Start() override;
};
