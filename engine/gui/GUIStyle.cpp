/*
 * Turns a style into text measurements and quads, and builds the default skin. Draw picks a face
 * with StateFor, records its background through AddSliced, then lays out the text inside the
 * padding and passes it to AddText. CalcSize and Draw both go through Settings, and lineHeight
 * resolves the font the same way, so measured and drawn text agree on font and size. The tints
 * come from the colours in GUI, and the fallback font from the skin in the shared state.
 */
#include "engine/gui/GUIStyle.h"

#include "engine/gui/GUI.h"
#include "engine/gui/GUIState.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// A small square: `fill` inside an `edge` frame one pixel wide.
std::shared_ptr<Texture> Swatch(const char* name, Color fill, Color edge) {
    constexpr int kSize = 8;
    auto t = Texture2D::Create(kSize, kSize, TextureFormat::RGBA32, false);
    t->name = name;
    // Point filtering keeps the one pixel frame sharp when the square is stretched.
    t->SetFilterMode(FilterMode::Point);
    t->SetWrapMode(TextureWrapMode::Clamp);
    std::vector<Color> px(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            px[static_cast<size_t>(y * kSize + x)] =
                (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1) ? edge : fill;
    t->SetPixels(px);
    t->Apply(false);
    return t;
}

Color Grey(float v, float a = 1.0f) {
    return Color(v, v, v, a);
}

}  // namespace

const GUIStyle& GUIStyle::none() {
    // One shared instance that lives until the program ends, so callers may keep the reference.
    static const GUIStyle empty;
    return empty;
}

// A pressed face wins over a focused one, and that over hover. A face counts only if it has a
// background, so setting just its text colour has no effect. The default text field sets no active
// face, so pressing it while focused shows the focused one.
const GUIStyleState& GUIStyle::StateFor(bool isHover, bool isActive, bool hasKeyboardFocus) const {
    if (isActive && active.background) return active;
    if (hasKeyboardFocus && focused.background) return focused;
    if (isHover && hover.background) return hover;
    return normal;
}

// Tries the style's own font, then the current skin's, then the default. The pointer does not own
// the font and may be null, which lineHeight and Draw check for.
Font* GUIStyle::ResolvedFont() const {
    if (font) return font.get();
    const auto& skin = detail::State().skin;
    if (skin && skin->font) return skin->font.get();
    auto fallback = Font::Default();  // cached, so it outlives this call
    return fallback.get();
}

TextSettings GUIStyle::Settings(const Color& textColor, const Color& tint) const {
    TextSettings s;
    s.font = ResolvedFont();
    s.fontSize = ResolvedFontSize();
    s.fontStyle = fontStyle;
    s.color = textColor;
    s.tint = tint;
    s.richText = richText;
    s.wordWrap = wordWrap;
    s.alignment = alignment;
    return s;
}

// Measures with the normal face, so the size does not change with hover or press. A text of 40 by
// 14 with padding totals of 8 and 6 gives 48 by 20. A fixed size replaces the result, even when
// the text needs more.
Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    Vector2 size = TextLayout::Measure(content.text, Settings(normal.textColor, Color::white()));
    size.x += static_cast<float>(padding.horizontal());
    size.y += static_cast<float>(padding.vertical());
    if (fixedWidth > 0) size.x = fixedWidth;
    if (fixedHeight > 0) size.y = fixedHeight;
    return size;
}

float GUIStyle::lineHeight() const {
    Font* f = ResolvedFont();
    return f ? static_cast<float>(f->lineHeight(ResolvedFontSize())) : 0.0f;
}

void GUIStyle::Draw(const Rect& position, const GUIContent& content, bool isHover, bool isActive,
                    bool hasKeyboardFocus) const {
    // Lets controls call Draw on any event without testing for painting themselves.
    if (!detail::Painting()) return;
    const GUIStyleState& state = StateFor(isHover, isActive, hasKeyboardFocus);
    // GUI::color tints both parts, backgroundColor only this one and contentColor only the text.
    if (state.background)
        detail::AddSliced(position, state.background, border, detail::Tint(GUI::backgroundColor, GUI::color));
    if (content.text.empty()) return;
    Font* f = ResolvedFont();
    if (!f) return;
    // Padding and contentOffset move the text alone; the background above fills the whole
    // position.
    Rect inner = padding.Remove(position);
    inner.x += contentOffset.x;
    inner.y += contentOffset.y;
    TextLayout layout = TextLayout::Build(
        content.text, Settings(state.textColor, detail::Tint(GUI::contentColor, GUI::color)), inner);
    // Clips to the full position, not the inner rectangle, so long text may run over the padding
    // before it is cut.
    detail::AddText(layout, *f, clipping == TextClipping::Clip ? &position : nullptr);
}

// Builds a new skin with new textures on each call and does not install it; the caller decides
// where it goes.
std::shared_ptr<GUISkin> GUISkin::CreateDefault() {
    auto skin = std::make_shared<GUISkin>();
    skin->font = Font::Default();
    const Color text = Grey(0.9f);

    GUIStyle& label = skin->label;
    label.name = "label";
    label.normal.textColor = text;
    label.padding = {2, 2, 1, 2};
    // The label gets no background here, so it draws text alone, wrapped to its width.
    label.wordWrap = true;

    GUIStyle& button = skin->button;
    button.name = "button";
    // Each face pairs a background with a text colour. The border of 2 set below covers the one
    // pixel frame of the swatch, so only plain fill is stretched.
    button.normal = {Swatch("button", Grey(0.25f), Grey(0.5f)), text};
    button.hover = {Swatch("button hover", Grey(0.33f), Grey(0.65f)), Color::white()};
    button.active = {Swatch("button active", Grey(0.15f), Grey(0.45f)), Grey(0.8f)};
    button.border = {2, 2, 2, 2};
    button.padding = {4, 4, 3, 3};
    button.alignment = TextAnchor::MiddleCenter;
    button.clipping = TextClipping::Clip;

    GUIStyle& field = skin->textField;
    field.name = "textfield";
    field.normal = {Swatch("textfield", Grey(0.08f), Grey(0.35f)), text};
    field.hover = {Swatch("textfield hover", Grey(0.1f), Grey(0.5f)), Color::white()};
    field.focused = {Swatch("textfield focused", Grey(0.1f), Grey(0.8f)), Color::white()};
    field.border = {2, 2, 2, 2};
    field.padding = {3, 3, 2, 2};
    field.alignment = TextAnchor::MiddleLeft;
    field.clipping = TextClipping::Clip;
    // Typed text is laid out as it stands, without reading tags in it as formatting.
    field.richText = false;

    // For slider thumbs, which have a face of their own for hover and for press; ThumbEvents
    // passes both flags when it draws them.
    auto thumb = [](GUIStyle& s, const char* name) {
        s.name = name;
        s.normal = {Swatch(name, Grey(0.55f), Grey(0.8f)), Color::black()};
        s.hover = {Swatch(name, Grey(0.7f), Grey(0.9f)), Color::black()};
        s.active = {Swatch(name, Grey(0.85f), Grey(1.0f)), Color::black()};
        s.border = {2, 2, 2, 2};
    };
    // Only the normal face is set, which is enough because ThumbEvents draws a track with no
    // flags.
    auto track = [](GUIStyle& s, const char* name) {
        s.name = name;
        s.normal = {Swatch(name, Grey(0.12f), Grey(0.3f)), Color::black()};
        s.border = {2, 2, 2, 2};
    };
    track(skin->horizontalSlider, "horizontalslider");
    skin->horizontalSlider.fixedHeight = 12;
    thumb(skin->horizontalSliderThumb, "horizontalsliderthumb");
    skin->horizontalSliderThumb.fixedWidth = 10;
    skin->horizontalSliderThumb.fixedHeight = 12;
    track(skin->verticalSlider, "verticalslider");
    skin->verticalSlider.fixedWidth = 12;
    thumb(skin->verticalSliderThumb, "verticalsliderthumb");
    skin->verticalSliderThumb.fixedWidth = 12;
    skin->verticalSliderThumb.fixedHeight = 10;
    track(skin->horizontalScrollbar, "horizontalscrollbar");
    // BeginScrollView reads this height, and the vertical bar's fixedWidth, to decide how much
    // room the bars take from the content.
    skin->horizontalScrollbar.fixedHeight = 15;
    // Scrollbar thumbs look the same under the pointer, so a thumb given a new face keeps it.
    auto barThumb = [](GUIStyle& s, const char* name) {
        s.name = name;
        s.normal = {Swatch(name, Grey(0.55f), Grey(0.8f)), Color::black()};
        s.border = {2, 2, 2, 2};
    };
    barThumb(skin->horizontalScrollbarThumb, "horizontalscrollbarthumb");
    // Sets only the size across the bar; Scrollbar works out the length from the content. Slider
    // thumbs above have both sizes fixed.
    skin->horizontalScrollbarThumb.fixedHeight = 15;
    track(skin->verticalScrollbar, "verticalscrollbar");
    skin->verticalScrollbar.fixedWidth = 15;
    barThumb(skin->verticalScrollbarThumb, "verticalscrollbarthumb");
    skin->verticalScrollbarThumb.fixedWidth = 15;
    // No background is set, so BeginScrollView's draw of this style adds nothing until a skin
    // gives it one.
    skin->scrollView.name = "scrollview";
    return skin;
}

}  // namespace engine
