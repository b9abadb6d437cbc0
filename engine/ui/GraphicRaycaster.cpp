/*
 * Makes GraphicRaycaster known as a component type that lists no fields.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

static ComponentType<GraphicRaycaster> kGraphicRaycasterType("GraphicRaycaster");

}  // namespace engine
