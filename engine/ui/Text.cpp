/*
 * Lays text out for the canvas and emits the layout's quads with their font page and tint.
 * Populate() settles the font size, by search if best fit is on, multiplies it by the draw scale
 * and builds the layout against the screen rectangle. The search uses the same Layout(), so
 * candidates wrap by the same rules as the drawn text.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

std::shared_ptr<Font> Text::UsedFont() const {
    return font ? font : Font::Default();  // the default is cached by the font store
}

TextSettings Text::Settings(Font* f, int pixelSize) const {
    TextSettings s;
    s.font = f;
    s.fontSize = Font::ClampSize(pixelSize);
    s.fontStyle = fontStyle;
    s.richText = supportRichText;
    return s;
}

TextLayout Text::Layout(int pixelSize, const Rect& screen) const {
    auto f = UsedFont();
    TextSettings s = Settings(f.get(), pixelSize);
    s.wordWrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.alignment = alignment;
    return TextLayout::Build(text, s, screen);
}

int Text::ResolvedFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    Rect screen = ScreenRect();
    float scale = DrawScale();
    // Forces 1 <= lo <= hi. If no larger size fits, lo comes back without having been tried
    // itself.
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    // The largest size whose layout fits the rectangle.
    while (lo < hi) {
        // Rounded up so that lo = mid advances: between 10 and 11 it tries 11, where rounding down
        // would retry 10 for ever.
        int mid = (lo + hi + 1) / 2;
        // Tried at the scaled size, since the rectangle it must fit is the one on screen.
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
    // Takes fontSize as it stands, without best fit or draw scale, which keeps the answer in
    // canvas units.
    auto f = UsedFont();
    TextSettings s = Settings(f.get(), fontSize);
    return TextLayout::Measure(text, s);
}

void Text::Populate(std::vector<detail::GUIQuad>& out, const Color& tint) {
    auto f = UsedFont();
    if (!f || text.empty()) return;
    Rect screen = ScreenRect();
    // Glyphs follow the scales of the text's parents as its rectangle does.
    TextLayout layout = Layout(static_cast<int>(ResolvedFontSize() * DrawScale() + 0.5f), screen);
    Color c = detail::Tint(color, tint);
    const auto& pages = f->pages();
    for (const auto& q : layout.quads()) {
        // A quad without a matching page has no texture to draw from.
        if (q.page < 0 || static_cast<size_t>(q.page) >= pages.size()) continue;
        // Truncation drops whole quads: those reaching more than 1 past yMax, or lying entirely
        // before the rectangle's y.
        if (verticalOverflow == VerticalWrapMode::Truncate &&
            (q.rect.yMax() > screen.yMax() + 1 || q.rect.y < screen.y - q.rect.height))
            continue;
        PushQuad(out, q.rect, q.uv, pages[static_cast<size_t>(q.page)], detail::Tint(q.color, c));
    }
}

// clang-format off
static ComponentType<Text> kTextType("Text", detail::GraphicFields<Text>({
    Field("text", &Text::text),
    Field("font", &Text::font),
    Field("fontSize", &Text::fontSize),
    Field("fontStyle", &Text::fontStyle),
    Field("alignment", &Text::alignment),
    Field("supportRichText", &Text::supportRichText),
    Field("horizontalOverflow", &Text::horizontalOverflow),
    Field("verticalOverflow", &Text::verticalOverflow),
    Field("resizeTextForBestFit", &Text::resizeTextForBestFit),
    Field("resizeTextMinSize", &Text::resizeTextMinSize),
    Field("resizeTextMaxSize", &Text::resizeTextMaxSize),
}));
// clang-format on

}  // namespace engine
