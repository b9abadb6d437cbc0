#include "core/UiRectExtensions.h"

engine::Rect UiRectExtensions::GetWorldRect(const Transform* rt, const engine::Rect& localRect,
                                            Vector2 scale) {
    Vector3 corner(localRect.x, localRect.y, 0.0f);
    if (rt) corner = rt->TransformPoint(corner);
    return engine::Rect(corner.x, corner.y, localRect.width * scale.x, localRect.height * scale.y);
}

bool UiRectExtensions::Overlaps(const Transform* a, const engine::Rect& aRect, const Transform* b,
                                const engine::Rect& bRect) {
    engine::Rect ra = GetWorldRect(a, aRect, Vector2(1, 1));
    engine::Rect rb = GetWorldRect(b, bRect, Vector2(1, 1));
    return ra.xMin() < rb.xMax() && rb.xMin() < ra.xMax() && ra.yMin() < rb.yMax() && rb.yMin() < ra.yMax();
}
