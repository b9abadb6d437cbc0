// World rectangles of interface elements and their overlap test (the item under a centre marker).
// An element is its transform plus its rectangle in the transform's own space (x, y the lower-left
// corner relative to the pivot, width and height unscaled); the rect transforms of the UI toolkit
// supply that rectangle.
#pragma once

#include "core/EngineNames.h"
#include "engine/math/Rect.h"

class UiRectExtensions {
public:
    // x, y: the world position of the lower-left corner; width, height: the local size times
    // `scale` (not converted to world units).
    static engine::Rect GetWorldRect(const Transform* rt, const engine::Rect& localRect, Vector2 scale);
    // Strict: rectangles that only share an edge do not overlap.
    static bool Overlaps(const Transform* a, const engine::Rect& aRect, const Transform* b,
                         const engine::Rect& bRect);
};
