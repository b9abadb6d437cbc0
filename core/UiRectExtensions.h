// World rectangles of interface elements and their overlap test (the item under a centre marker).
#pragma once

#include "core/EngineNames.h"
#include "engine/math/Rect.h"

namespace engine {
class RectTransform;
}

class UiRectExtensions {
public:
    // x, y: the world position of the lower-left corner of `rt`; width, height: its own (local)
    // size times `scale` (not converted to world units). Empty for no rect transform.
    static engine::Rect GetWorldRect(const engine::RectTransform* rt, Vector2 scale);
    // Strict: rectangles that only share an edge do not overlap. False when either is missing.
    static bool Overlaps(const engine::RectTransform* a, const engine::RectTransform* b);
};
