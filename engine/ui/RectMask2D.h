#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips the graphics under its object to its rectangle.
class RectMask2D : public Component {};

}  // namespace engine
