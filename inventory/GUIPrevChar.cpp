/*
 * Defines the engine's component type for GUIPrevChar under its name.
 */
#include "inventory/GUIPrevChar.h"

static engine::ComponentType<GUIPrevChar> kGUIPrevCharType("GUIPrevChar");
