#include "engine/ui/Graphic.h"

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

Rect Graphic::ScreenRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return Rect();
    Rect w = rt->WorldRect();
    return Rect(w.x, static_cast<float>(Screen::height()) - w.yMax(), w.width, w.height);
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
