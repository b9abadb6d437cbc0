// Next to a root canvas, sets the canvas's scale factor from the screen size against a reference
// resolution.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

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
