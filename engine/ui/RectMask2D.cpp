/*
 * Makes RectMask2D known as a component type that lists no fields.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

static ComponentType<RectMask2D> kRectMask2DType("RectMask2D");

}  // namespace engine
