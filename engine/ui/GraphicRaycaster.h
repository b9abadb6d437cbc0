#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Lets the graphics of the canvas it sits on (and of canvases below without their own) be hit.
class GraphicRaycaster : public Component {};

}  // namespace engine
