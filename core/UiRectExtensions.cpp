/*
 * Measures interface elements as a lower-left world corner plus local size, and tests two such
 * rectangles for overlap on both axes.
 */
#include "core/UiRectExtensions.h"

#include "engine/ui/RectTransform.h"

engine::Rect UiRectExtensions::GetWorldRect(const engine::RectTransform* rt, Vector2 scale) {
    if (!rt) return engine::Rect();
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const engine::Rect local = rt->rect();
    return engine::Rect(corners[0].x, corners[0].y, local.width * scale.x, local.height * scale.y);
}

bool UiRectExtensions::Overlaps(const engine::RectTransform* a, const engine::RectTransform* b) {
    if (!a || !b) return false;
    const engine::Rect ra = GetWorldRect(a, Vector2(1, 1));
    const engine::Rect rb = GetWorldRect(b, Vector2(1, 1));
    // Spans 0 to 10 and 10 to 20 fail here, since 10 < 10 is false.
    return ra.xMin() < rb.xMax() && rb.xMin() < ra.xMax() && ra.yMin() < rb.yMax() && rb.yMin() < ra.yMax();
}
