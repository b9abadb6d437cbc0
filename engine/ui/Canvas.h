// The root of a tree of UI widgets, drawn over the cameras' picture as a screen overlay. Root
// canvases draw in sortingOrder (higher on top); a nested canvas draws with its root unless it
// overrides sorting, when it draws as its own layer at its own sortingOrder.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0 };

class Canvas : public Component {
public:
    float scaleFactor = 1.0f;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;

    // No canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The sorting order this canvas draws at: its own when root or overriding, else its parent's.
    int renderOrder() const;
};

}  // namespace engine
