// Vector3Int lives with Vector3; this header exists so either name can be included.
#pragma once

#include "engine/math/Vector3.h"
