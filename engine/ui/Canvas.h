// The root of a tree of UI widgets. Only its scale factor so far; the UI toolkit completes it
// (render modes, the reference scaler, sorting).
#pragma once

#include "engine/Component.h"

namespace engine {

class Canvas : public Component {
public:
    float scaleFactor = 1.0f;
};

}  // namespace engine
