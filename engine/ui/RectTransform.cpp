/*
 * Turns anchors, pivot, offset and size into an actual rectangle and a local position. The size is
 * worked out on demand by climbing the chain of parents, while the position reaches the underlying
 * transform when the placement is synced. World-space queries therefore sync first and then push
 * the local rectangle through the matrix. A root canvas takes its values from the screen and
 * overwrites its own fields.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<RectTransform*>(parent())) return p->rect();
    return Rect(0, 0, 0, 0);
}

// The span between the anchors scales with the parent and sizeDelta is added on top: a parent 200
// wide, anchors 0.25 to 0.75 and a sizeDelta of 10 give 110, which a pivot of 0.5 places at -55 to
// 55.
Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return Rect(-pivot.x * w, -pivot.y * h, w, h);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 off = v - offsetMin();
    sizeDelta = sizeDelta - off;
    // The pivot takes (1 - pivot) of the shift so that the opposite edge stays put: size 100,
    // pivot 0.5 and position 0, moved from offsetMin -50 to -30, become size 80 and position 10,
    // and offsetMax is still 50.
    anchoredPosition = anchoredPosition + Vector2(off.x * (1 - pivot.x), off.y * (1 - pivot.y));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 off = v - offsetMax();
    sizeDelta = sizeDelta + off;
    anchoredPosition = anchoredPosition + Vector2(off.x * pivot.x, off.y * pivot.y);
}

void RectTransform::Stretch() {
    anchorMin = Vector2(0, 0);
    anchorMax = Vector2(1, 1);
    anchoredPosition = Vector2(0, 0);
    sizeDelta = Vector2(0, 0);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentRect();
    // Solves the size formula of rect() for sizeDelta; any axis other than 0 means vertical.
    if (axis == 0)
        sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::SyncPlacement() const {
    auto* self = const_cast<RectTransform*>(this);
    auto* p = dynamic_cast<RectTransform*>(parent());
    // Parents first, because a root canvas may resize itself here and ParentRect() below reads the
    // result.
    if (p) p->SyncPlacement();
    Canvas* canvas = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
    if (canvas && canvas->isRootCanvas()) {
        // A screen-overlay root: one canvas unit is scaleFactor pixels, the lower left at the origin.
        float s = std::max(canvas->scaleFactor, 1e-4f);
        self->anchorMin = self->anchorMax = self->pivot = Vector2(0, 0);
        self->anchoredPosition = Vector2(0, 0);
        self->sizeDelta =
            Vector2(static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s);
        if (localScale() != Vector3(s, s, 1) || localPosition() != Vector3(0, 0, 0)) {
            self->SetLocalScale(Vector3(s, s, 1));
            self->SetLocalPosition(Vector3(0, 0, 0));
        }
        return;
    }
    Rect pr = ParentRect();
    // The anchor point in the parent's pivot-relative space: a parent 200 wide with pivot 0.5
    // starts at -100, so anchors 0 to 1 and an own pivot of 0.25 give -50.
    Vector2 ref(pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y));
    Vector3 lp(ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, localPosition().z);
    if (lp != localPosition()) self->SetLocalPosition(lp);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    SyncPlacement();
    Rect r = rect();
    Matrix4x4 m = localToWorldMatrix();
    out[0] = m.MultiplyPoint3x4(Vector3(r.x, r.y, 0));
    out[1] = m.MultiplyPoint3x4(Vector3(r.x, r.yMax(), 0));
    out[2] = m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0));
    out[3] = m.MultiplyPoint3x4(Vector3(r.xMax(), r.y, 0));
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// clang-format off
static ComponentType<RectTransform> kRectTransformType("RectTransform", {
    Field("anchorMin", &RectTransform::anchorMin),
    Field("anchorMax", &RectTransform::anchorMax),
    Field("anchoredPosition", &RectTransform::anchoredPosition),
    Field("sizeDelta", &RectTransform::sizeDelta),
    Field("pivot", &RectTransform::pivot),
});
// clang-format on

}  // namespace engine
