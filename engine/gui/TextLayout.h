// Laying out drawn text: UTF-8 with optional inline markup (RichText.h), in one font at a pixel
// size, broken into lines at line feeds and (with word wrap) at spaces, aligned by one of the nine
// anchors in a rectangle, and placed on whole pixels. The result lists every visible character
// with its pen position, the lines, and the glyph pictures to draw (atlas page, uv, colour).
// Coordinates are GUI pixels: origin at the upper left, y down.
#pragma once

#include <string_view>
#include <vector>

#include "engine/gui/Font.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// Numbered row by row from the upper left.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

struct TextSettings {
    Font* font = nullptr;  // none: nothing is laid out
    int fontSize = 0;      // pixels; 0 means Font::kDefaultSize
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::white();  // of text that has no colour markup
    Color tint = Color::white();   // multiplies every colour, markup included
    bool richText = true;
    bool wordWrap = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

class TextLayout {
public:
    struct Char {
        char32_t ch = 0;
        size_t byte = 0;  // where it starts in the source text
        int x = 0;        // pen position on its line
        int advance = 0;
        int line = 0;
    };
    struct Line {
        int first = 0;  // index into chars()
        int count = 0;
        int x = 0;  // left end after alignment
        int top = 0;
        int height = 0;
        int baseline = 0;
        int width = 0;  // without trailing spaces
    };
    struct Quad {
        Rect rect;
        Rect uv;
        int page = 0;
        Color color;
    };

    // `text` laid out in `rect`. A rect width of 0 or less never wraps.
    static TextLayout Build(std::string_view text, const TextSettings& settings, const Rect& rect);
    // The size `text` needs on one line per line feed (no wrapping).
    static Vector2 Measure(std::string_view text, const TextSettings& settings);

    const std::vector<Char>& chars() const { return m_chars; }
    const std::vector<Line>& lines() const { return m_lines; }
    const std::vector<Quad>& quads() const { return m_quads; }
    // Width of the widest line and height of all lines.
    Vector2 size() const { return m_size; }
    // Upper left corner of the whole block.
    Vector2 origin() const { return m_origin; }

    // The caret before visible character `index` (chars().size(): after the last one), as a
    // rectangle of zero width the height of its line.
    Rect CaretRect(int index) const;
    // The caret position nearest to `point`.
    int CaretIndexAt(Vector2 point) const;

private:
    std::vector<Char> m_chars;
    std::vector<Line> m_lines;
    std::vector<Quad> m_quads;
    Vector2 m_size;
    Vector2 m_origin;
};

}  // namespace engine
