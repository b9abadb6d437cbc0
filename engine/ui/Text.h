// Text on a canvas: font, size, style, alignment, wrap, truncation, best fit and rich text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Font.h"
#include "engine/gui/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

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
    // Font, size, style and markup, as every layout of this text uses them.
    TextSettings Settings(Font* f, int pixelSize) const;
    TextLayout Layout(int pixelSize, const Rect& screen) const;
    std::shared_ptr<Font> UsedFont() const;
};

}  // namespace engine
