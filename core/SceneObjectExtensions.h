// Layer changes over a whole object tree, used for the body, weapon and spectating layers.
#pragma once

#include "core/EngineNames.h"

class SceneObjectExtensions {
public:
    // `layer` on `go` and then, depth first in child order, on every descendant, inactive ones
    // included. A negative layer is refused with an error line for each object reached.
    static void ChangeLayers(GameObject* go, int layer);
};
