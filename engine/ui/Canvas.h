// The root of a tree of UI widgets, drawn over the cameras' picture as a screen overlay. Root
// canvases draw in sortingOrder (higher on top); a nested canvas draws with its root unless it
// overrides sorting, when it draws as its own layer at its own sortingOrder. A CanvasScaler next to
// a root canvas sets its scale factor from the screen size against a reference resolution.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentSet.h"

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

    // Every canvas there is, for the canvas system's walk.
    static ComponentSet& All();

private:
    ComponentSet::Member m_member{All(), this};
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // for ConstantPixelSize
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 1.0f;  // 0 matches the width, 1 the height (the default)

    // Sets the canvas's scale factor for the current screen size.
    void Handle();
};

}  // namespace engine
