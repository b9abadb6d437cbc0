#include "engine/sdk/AdUnit.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

// clang-format off
static ComponentType<AdUnit> kAdUnitType("AdUnit", {
    Field("meshSize", &AdUnit::meshSize),
    Field("match", &AdUnit::match),
    Field("aspect", &AdUnit::aspect),
    Field("sizeClass", &AdUnit::sizeClass),
});
// clang-format on

}  // namespace engine
