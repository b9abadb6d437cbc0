// The six-digit kill counter drawn on a weapon model. Only the type so far; the model generators
// give it its drawing.
#pragma once

#include "core/EngineNames.h"

class VisualCounterOnMesh : public Component {};
