// How GUI controls look: GUIStyle (backgrounds per state, nine-slice border, padding, font, size,
// alignment, wrap, markup, clipping, fixed sizes) and GUISkin (the set of styles the controls use
// when given none). The default skin is made at start-up from small generated textures and may be
// changed in place; it lives as long as the engine.
//
// States: a control that is pressed uses `active`, one under the pointer `hover`, a text field with
// the keyboard focus `focused`, otherwise `normal`; a state without a background stands down for
// `normal` (its text colour included).
#pragma once

#include <memory>
#include <string>

#include "engine/gui/Font.h"
#include "engine/gui/GUIContent.h"
#include "engine/gui/TextLayout.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextClipping { Overflow = 0, Clip = 1 };

struct GUIStyleState {
    std::shared_ptr<Texture> background;
    Color textColor = Color::black();
};

class GUIStyle {
public:
    std::string name;
    GUIStyleState normal, hover, active, focused;
    RectOffset border;           // background pixels kept unstretched at each edge
    RectOffset padding;          // content inset from the control's rectangle
    std::shared_ptr<Font> font;  // none: the skin's font
    int fontSize = 0;            // pixels; 0: the default size
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
    TextClipping clipping = TextClipping::Overflow;
    Vector2 contentOffset;
    float fixedWidth = 0;  // 0: not fixed
    float fixedHeight = 0;

    // A style with nothing: no background, default font, black text.
    static const GUIStyle& none();

    // The size `content` needs: its text with a line per line feed, plus padding; a fixed width or
    // height replaces the measured one.
    Vector2 CalcSize(const GUIContent& content) const;
    // One line of text in this style, in pixels.
    float lineHeight() const;

    // Background and content in `position` (only while painting).
    void Draw(const Rect& position, const GUIContent& content, bool isHover, bool isActive,
              bool hasKeyboardFocus) const;

    // The state a control in that condition is drawn with.
    const GUIStyleState& StateFor(bool isHover, bool isActive, bool hasKeyboardFocus) const;
    // The face the text is set in (the skin's when the style has none); may be none without fonts.
    Font* ResolvedFont() const;
    int ResolvedFontSize() const { return Font::ClampSize(fontSize > 0 ? fontSize : Font::kDefaultSize); }
    TextSettings Settings(const Color& textColor, const Color& tint) const;
};

class GUISkin {
public:
    std::shared_ptr<Font> font;  // for styles that name none
    GUIStyle label;
    GUIStyle button;
    GUIStyle textField;
    GUIStyle horizontalSlider, horizontalSliderThumb;
    GUIStyle verticalSlider, verticalSliderThumb;
    GUIStyle horizontalScrollbar, horizontalScrollbarThumb;
    GUIStyle verticalScrollbar, verticalScrollbarThumb;
    GUIStyle scrollView;

    static std::shared_ptr<GUISkin> CreateDefault();
};

}  // namespace engine
