/*
 * Registers EventTrigger with the component registry by name, listing no fields.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

static ComponentType<EventTrigger> kEventTriggerType("EventTrigger");

}  // namespace engine
