// Vector2Int lives with Vector2; this header exists so either name can be included.
#pragma once

#include "engine/math/Vector2.h"
