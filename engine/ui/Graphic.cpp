#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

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

namespace {

// Below this a widget counts as not turned (and keeps its exact, unrounded rectangle).
constexpr float kTurnEpsilon = 1e-3f;

float TurnOf(const Vector3 c[4]) {
    return std::atan2(c[3].y - c[0].y, c[3].x - c[0].x) * Mathf::Rad2Deg;
}

}  // namespace

Rect Graphic::ScreenRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return Rect();
    Vector3 c[4];
    rt->GetWorldCorners(c);
    if (std::abs(TurnOf(c)) > kTurnEpsilon) {
        float w = (c[3] - c[0]).magnitude(), h = (c[1] - c[0]).magnitude();
        Vector3 mid = (c[0] + c[2]) * 0.5f;
        float cy = static_cast<float>(Screen::height()) - mid.y;
        return Rect(mid.x - w * 0.5f, cy - h * 0.5f, w, h);
    }
    Rect w = rt->WorldRect();
    return Rect(w.x, static_cast<float>(Screen::height()) - w.yMax(), w.width, w.height);
}

float Graphic::ScreenAngle() const {
    RectTransform* rt = rectTransform();
    if (!rt) return 0;
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float a = TurnOf(c);
    return std::abs(a) > kTurnEpsilon ? a : 0.0f;
}

void Graphic::PushQuad(std::vector<detail::GUIQuad>& out, const Rect& r, const Rect& uv,
                       const std::shared_ptr<Texture>& texture, const Color& c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    out.push_back(detail::GUIQuad{r, uv, texture, c});
}

void Graphic::Populate(std::vector<detail::GUIQuad>& out, const Color& tint) {
    PushQuad(out, ScreenRect(), Rect(0, 0, 1, 1), nullptr, detail::Tint(color, tint));
}

}  // namespace engine
