// What is drawn on a canvas: the base `Graphic` (tint colour, raycast target) and the image (sprite:
// simple, nine-slice sliced or filled), the raw image (texture and UV rect) and the text (font,
// size, style, alignment, wrap, truncation, best fit, rich text) on top of it. Graphics fill a list
// of screen quads from their rect transform each frame; the canvas system draws the lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Font.h"
#include "engine/gui/GUIState.h"
#include "engine/gui/TextLayout.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Multiplies the colour as drawn (a widget's state colour); not saved.
    Color stateTint = Color::white();

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Fills `out` with this graphic's quads in screen GUI pixels (y down), tinted by `tint`.
    virtual void Populate(std::vector<detail::GUIQuad>& out, const Color& tint);
    // The screen rectangle in GUI pixels (origin upper left).
    Rect ScreenRect() const;
    // The canvas's pixels per canvas unit.
    float PixelScale() const;
};

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

// A sprite is a texture here; its nine-slice border is on the image (texels: x left, y bottom,
// z right, w top).
class Image : public Graphic {
public:
    std::shared_ptr<Texture2D> sprite;
    // The part of the texture the sprite shows, normalised with the origin at the lower left; the
    // border and the fill are measured within it.
    Rect spriteRect{0, 0, 1, 1};
    ImageType type = ImageType::Simple;
    Vector4 border{0, 0, 0, 0};
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0: left or bottom; 1: right or top
    float fillAmount = 1.0f;

    void Populate(std::vector<detail::GUIQuad>& out, const Color& tint) override;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    void Populate(std::vector<detail::GUIQuad>& out, const Color& tint) override;
};

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;  // none: the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The size the text is drawn at (best fit applied), in canvas units.
    int ResolvedFontSize() const;
    // The text's size on one line per line feed at its font size, canvas units.
    Vector2 PreferredSize() const;
    void Populate(std::vector<detail::GUIQuad>& out, const Color& tint) override;

private:
    TextLayout Layout(int pixelSize, const Rect& screen) const;
    std::shared_ptr<Font> UsedFont() const;
};

}  // namespace engine
