/*
 * Supplies the geometry and quad output that UI graphics build on. World rects, with y up, become
 * GUI pixel rects with y down, and PushQuad appends quads to the caller's list. Turn afterwards
 * marks the quads added from a given index, so it has to follow the pushes it applies to.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Null when the object has a plain transform; the rect methods then return an empty rect.
RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

float Graphic::PixelScale() const {
    Canvas* c = canvas();
    Canvas* root = c ? c->rootCanvas() : nullptr;
    return root ? root->scaleFactor : 1.0f;
}

Rect Graphic::ScreenRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return Rect();
    Rect w = rt->WorldRect();
    return Rect(w.x, static_cast<float>(Screen::height()) - w.yMax(), w.width, w.height);
}

Rect Graphic::ScreenRectTurned(float& angle) const {
    angle = 0;
    RectTransform* rt = rectTransform();
    if (!rt) return Rect();
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corner 0 is the shared origin of both edges. Edges (100, 0) and (0, 50) have a cross product
    // of 5000; mirroring x makes it -5000, which separates a mirror from a real half turn.
    Vector3 right = c[3] - c[0], up = c[1] - c[0];
    float turn = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
    // Unturned, or mirrored (drawn as its box, as before): the plain rectangle.
    if (std::abs(turn) < 0.01f || right.x * up.y - right.y * up.x <= 0) return ScreenRect();
    angle = turn;
    float w = std::sqrt(right.x * right.x + right.y * right.y), h = std::sqrt(up.x * up.x + up.y * up.y);
    Vector3 mid = (c[0] + c[2]) * 0.5f;
    // This is the unturned box about the same centre, to be rotated by angle: 100x50 centred at
    // (200, 300) on a 720 high screen gives (150, 395, 100, 50).
    return Rect(mid.x - w / 2, static_cast<float>(Screen::height()) - mid.y - h / 2, w, h);
}

float Graphic::DrawScale() const {
    RectTransform* rt = rectTransform();
    if (!rt) return PixelScale();
    Vector3 up = rt->TransformVector(Vector3(0, 1, 0));
    // The length of a transformed unit vector does not change with rotation in the plane. A
    // collapsed transform gives 0 and falls back to the canvas scale.
    float s = std::sqrt(up.x * up.x + up.y * up.y);
    return s > 0 ? s : PixelScale();
}

void Graphic::Turn(std::vector<detail::GUIQuad>& out, size_t first, const Rect& r, float angle) {
    if (angle == 0) return;
    for (size_t i = first; i < out.size(); ++i) {
        out[i].angle = angle;
        // All the quads share the centre of the whole rect, so a graphic made of several quads
        // turns as one piece.
        out[i].centre = Vector2(r.x + r.width / 2, r.y + r.height / 2);
    }
}

void Graphic::PushQuad(std::vector<detail::GUIQuad>& out, const Rect& r, const Rect& uv,
                       const std::shared_ptr<Texture>& texture, const Color& c) {
    // Empty or fully transparent quads are dropped here, so a call may add nothing.
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    out.push_back(detail::GUIQuad{r, uv, texture, c, 0, {}});
}

void Graphic::Populate(std::vector<detail::GUIQuad>& out, const Color& tint) {
    PushQuad(out, ScreenRect(), Rect(0, 0, 1, 1), nullptr, detail::Tint(color, tint));
}

}  // namespace engine
