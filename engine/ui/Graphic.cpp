#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Color Mul(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

void Push(std::vector<detail::GUIQuad>& out, const Rect& r, const Rect& uv,
          const std::shared_ptr<Texture>& tex, const Color& c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    out.push_back(detail::GUIQuad{r, uv, tex, c});
}

}  // namespace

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

void Graphic::Populate(std::vector<detail::GUIQuad>& out, const Color& tint) {
    Push(out, ScreenRect(), Rect(0, 0, 1, 1), nullptr, Mul(color, tint));
}

void Image::Populate(std::vector<detail::GUIQuad>& out, const Color& tint) {
    Rect r = ScreenRect();
    Color c = Mul(color, tint);
    std::shared_ptr<Texture> tex = sprite;
    // UV within the sprite's part of the texture.
    const Rect part = spriteRect;
    auto push = [&](const Rect& q, const Rect& uv) {
        Push(out, q,
             Rect(part.x + uv.x * part.width, part.y + uv.y * part.height, uv.width * part.width,
                  uv.height * part.height),
             tex, c);
    };
    if (type == ImageType::Sliced && sprite) {
        // Border texels are drawn at one canvas unit each, shrunk where the rectangle is too small.
        float s = PixelScale();
        float tw = std::max(static_cast<float>(sprite->width()) * part.width, 1.0f),
              th = std::max(static_cast<float>(sprite->height()) * part.height, 1.0f);
        float l = border.x * s, b = border.y * s, rr = border.z * s, t = border.w * s;
        float fx = l + rr > r.width && l + rr > 0 ? r.width / (l + rr) : 1.0f;
        float fy = b + t > r.height && b + t > 0 ? r.height / (b + t) : 1.0f;
        l *= fx, rr *= fx, b *= fy, t *= fy;
        // Columns and rows in GUI pixels (y down: top row first) and in UV (y up).
        float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
        float ys[4] = {r.y, r.y + t, r.yMax() - b, r.yMax()};
        float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
        float vs[4] = {1, 1 - border.w / th, border.y / th, 0};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1 && !fillCenter) continue;
                Rect q(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
                Rect uv(us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]);
                push(q, uv);
            }
        return;
    }
    if (type == ImageType::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        Rect uv(0, 0, 1, 1);
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * f;
            if (fillOrigin == 1) r.x = r.xMax() - w, uv.x = 1 - f;
            r.width = w;
            uv.width = f;
        } else {
            float h = r.height * f;
            if (fillOrigin == 1)
                uv.y = 1 - f;  // from the top
            else
                r.y = r.yMax() - h;
            r.height = h;
            uv.height = f;
        }
        push(r, uv);
        return;
    }
    push(r, Rect(0, 0, 1, 1));
}

void RawImage::Populate(std::vector<detail::GUIQuad>& out, const Color& tint) {
    Push(out, ScreenRect(), uvRect, texture, Mul(color, tint));
}

std::shared_ptr<Font> Text::UsedFont() const {
    return font ? font : Font::Default();  // the default is cached by the font store
}

TextLayout Text::Layout(int pixelSize, const Rect& screen) const {
    TextSettings s;
    auto f = UsedFont();
    s.font = f.get();
    s.fontSize = Font::ClampSize(pixelSize);
    s.fontStyle = fontStyle;
    s.richText = supportRichText;
    s.wordWrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.alignment = alignment;
    return TextLayout::Build(text, s, screen);
}

int Text::ResolvedFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    Rect screen = ScreenRect();
    float scale = PixelScale();
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    // The largest size whose layout fits the rectangle.
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        TextLayout l = Layout(static_cast<int>(mid * scale), screen);
        bool fits = l.size().y <= screen.height + 0.5f && l.size().x <= screen.width + 0.5f;
        if (fits)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

Vector2 Text::PreferredSize() const {
    TextSettings s;
    auto f = UsedFont();
    s.font = f.get();
    s.fontSize = Font::ClampSize(fontSize);
    s.fontStyle = fontStyle;
    s.richText = supportRichText;
    return TextLayout::Measure(text, s);
}

void Text::Populate(std::vector<detail::GUIQuad>& out, const Color& tint) {
    auto f = UsedFont();
    if (!f || text.empty()) return;
    Rect screen = ScreenRect();
    TextLayout layout = Layout(static_cast<int>(ResolvedFontSize() * PixelScale() + 0.5f), screen);
    Color c = Mul(color, tint);
    const auto& pages = f->pages();
    for (const auto& q : layout.quads()) {
        if (q.page < 0 || static_cast<size_t>(q.page) >= pages.size()) continue;
        if (verticalOverflow == VerticalWrapMode::Truncate &&
            (q.rect.yMax() > screen.yMax() + 1 || q.rect.y < screen.y - q.rect.height))
            continue;
        Push(out, q.rect, q.uv, pages[static_cast<size_t>(q.page)], Mul(q.color, c));
    }
}

}  // namespace engine
