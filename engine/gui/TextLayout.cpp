/*
 * Turns text into positioned characters, lines and glyph rectangles, and maps between caret
 * indices and pixels. Build first has Items decode the text into characters with size, style,
 * colour and advance, then cuts these into line ranges, gives each line its box, aligns the lines
 * and places the glyphs. The laid-out characters stay in the same order and number as the items,
 * and the last step relies on that to index both alike. Measure repeats the line arithmetic
 * without wrapping or glyph placing, so a change to line heights or widths in one must be made in
 * the other. CaretRect and CaretIndexAt work only from the stored lines and characters.
 */
#include "engine/gui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/RichText.h"
#include "engine/gui/Utf8.h"

namespace engine {

namespace {

// `byte` is an offset into the whole source text, not into its span, and `advance` is in pixels.
struct Item {
    char32_t ch;
    size_t byte;
    int size;
    FontStyle style;
    Color color;
    int advance;
};

// Works on the numeric values of FontStyle, with bit 1 for bold and bit 2 for italic. Markup can
// add to the base style but cannot take away from it.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
    int bits = static_cast<int>(base) | (bold ? 1 : 0) | (italic ? 2 : 0);
    return static_cast<FontStyle>(bits);
}

// U+3000 is the full-width space of East Asian text. The no-break space U+00A0 is not listed, so
// no line breaks after it.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// The nearest whole pixel; rectangles far off (or not numbers) stay in a range ints can hold.
int ToPixel(float v) {
    // Only NaN differs from itself; it has to be caught here because clamp would let it through to
    // the cast to int.
    if (!(v == v)) return 0;
    return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f) + 0.5f));
}

Color Multiply(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// The visible characters with the size, style and colour each is drawn in.
std::vector<Item> Items(std::string_view text, const TextSettings& s, int baseSize) {
    std::vector<Item> items;
    items.reserve(text.size());
    auto add = [&](size_t from, size_t to, int size, FontStyle style, const Color& color) {
        for (size_t i = from; i < to;) {
            size_t at = i;
            // Cutting the view at `to` keeps a damaged sequence from reading into the next span or
            // tag, while leaving the offsets those of the full text.
            char32_t ch = utf8::Next(text.substr(0, to), i);
            int advance = 0;
            if (ch == '\t') {
                // A tab is as wide as four spaces wherever it stands; there are no tab stops.
                advance = 4 * s.font->GetGlyph(' ', size, style).advance;
            } else if (ch >= 0x20 && ch != 0x7F) {
                // Line feeds and other control characters keep an advance of 0 but still become
                // items, so indices count them.
                advance = s.font->GetGlyph(ch, size, style).advance;
            }
            items.push_back({ch, at, size, style, color, advance});
        }
    };
    if (!s.richText) {
        add(0, text.size(), baseSize, s.fontStyle, Multiply(s.color, s.tint));
        return items;
    }
    for (const RichSpan& span : RichText::Parse(text)) {
        int size = span.size > 0 ? Font::ClampSize(span.size) : baseSize;
        // A markup colour replaces the text colour, and the tint then applies to either.
        Color c = Multiply(span.color ? *span.color : s.color, s.tint);
        add(span.begin, span.end, size, Combine(s.fontStyle, span.bold, span.italic), c);
    }
    return items;
}

}  // namespace

TextLayout TextLayout::Build(std::string_view text, const TextSettings& s, const Rect& rect) {
    TextLayout out;
    out.m_origin = rect.position();
    // Without a font the result has no lines at all, which the caret methods check for.
    if (!s.font) return out;
    Font& font = *s.font;
    const int baseSize = Font::ClampSize(s.fontSize > 0 ? s.fontSize : Font::kDefaultSize);
    std::vector<Item> items = Items(text, s, baseSize);

    // Lines: [first, end) ranges of items.
    struct Range {
        size_t first, end;
    };
    std::vector<Range> ranges;
    const bool wrap = s.wordWrap && rect.width > 0;
    const float maxWidth = rect.width;
    size_t lineStart = 0;
    int width = 0;
    size_t lastSpace = SIZE_MAX;  // a break may follow this item
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.ch == '\n') {
            // The line feed belongs to the line it ends, so the ranges cover every item exactly
            // once.
            ranges.push_back({lineStart, i + 1});
            lineStart = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Spaces never start a new line; they run on past the edge. Requiring i > lineStart gives
        // each wrapped line at least one character, however narrow the rectangle. With a width of
        // 50 and 10 per character, "abc defg" reaches 50 after "abc d"; the e would make 60, so
        // the line breaks after the space.
        if (wrap && !IsSpace(it.ch) && i > lineStart && static_cast<float>(width + it.advance) > maxWidth) {
            // Break after the last space of the line, or inside a word too long for one.
            size_t breakAt = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            ranges.push_back({lineStart, breakAt});
            lineStart = breakAt;
            width = 0;
            // The part of the word already passed moves to the new line and its width must be
            // counted again: in that example the d gives 10, and the e then makes 20.
            for (size_t k = lineStart; k < i; ++k) width += items[k].advance;
            lastSpace = SIZE_MAX;
        }
        if (IsSpace(it.ch)) lastSpace = i;
        width += it.advance;
    }
    // Added even when empty, so empty text has one line and text ending in a line feed has a blank
    // last one.
    ranges.push_back({lineStart, items.size()});

    // Line boxes: as tall as the tallest size on the line.
    int top = 0, widest = 0;
    out.m_chars.reserve(items.size());
    for (const Range& r : ranges) {
        Line line;
        line.first = static_cast<int>(r.first);
        line.count = static_cast<int>(r.end - r.first);
        int asc = 0, desc = 0, height = 0;
        bool any = false;
        for (size_t k = r.first; k < r.end; ++k) {
            if (items[k].ch == '\n') continue;
            asc = std::max(asc, font.ascent(items[k].size));
            desc = std::max(desc, font.descent(items[k].size));
            height = std::max(height, font.lineHeight(items[k].size));
            any = true;
        }
        // A blank line has no sizes of its own and takes its height from the base size.
        if (!any) {
            asc = font.ascent(baseSize);
            desc = font.descent(baseSize);
            height = font.lineHeight(baseSize);
        }
        // The maxima may come from different sizes, so the sum of ascent and descent can exceed
        // the largest line height. With ascent 12, descent 4 and height 20, the spare 4 is halved
        // and the baseline lies 14 below the top.
        height = std::max(height, asc + desc);
        line.top = top;
        line.height = height;
        // Extra leading goes half above, half below.
        line.baseline = top + asc + (height - asc - desc) / 2;
        int pen = 0, visible = 0;
        for (size_t k = r.first; k < r.end; ++k) {
            // The line is pushed only after its characters, so the current size of m_lines is its
            // index.
            out.m_chars.push_back(
                {items[k].ch, items[k].byte, pen, items[k].advance, static_cast<int>(out.m_lines.size())});
            pen += items[k].advance;
            // The width stops at the last character that is not a space, so trailing spaces do not
            // shift centred or right-aligned lines.
            if (!IsSpace(items[k].ch) && items[k].ch != '\n') visible = pen;
        }
        line.width = visible;
        widest = std::max(widest, visible);
        top += height;
        out.m_lines.push_back(line);
    }
    out.m_size = Vector2(static_cast<float>(widest), static_cast<float>(top));

    // Alignment inside the rectangle, on whole pixels.
    int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // Text taller than the rectangle is not held inside it: centring 30 pixels in 20 starts 5
    // above the top, and lower alignment starts 10 above.
    float y0 = rect.y;
    if (row == 1) y0 = rect.y + (rect.height - static_cast<float>(top)) * 0.5f;
    if (row == 2) y0 = rect.yMax() - static_cast<float>(top);
    // One rounded offset serves all lines, so the spacing between them stays as computed; x is
    // rounded for each line, since widths differ.
    int oy = ToPixel(y0);
    float blockX = rect.x;
    for (Line& line : out.m_lines) {
        float x0 = rect.x;
        if (column == 1) x0 = rect.x + (rect.width - static_cast<float>(line.width)) * 0.5f;
        if (column == 2) x0 = rect.xMax() - static_cast<float>(line.width);
        line.x = ToPixel(x0);
        line.top += oy;
        line.baseline += oy;
        blockX = std::min(blockX, static_cast<float>(line.x));
    }
    out.m_origin = Vector2(column == 0 ? rect.x : blockX, static_cast<float>(oy));

    // Pictures.
    out.m_quads.reserve(items.size());
    for (size_t k = 0; k < out.m_chars.size(); ++k) {
        const Item& it = items[k];
        // These have no picture, but their entries in m_chars remain for the caret.
        if (it.ch < 0x20 || it.ch == 0x7F || IsSpace(it.ch)) continue;
        const Glyph& g = font.GetGlyph(it.ch, it.size, it.style);
        if (g.page < 0 || g.width == 0) continue;
        const Line& line = out.m_lines[static_cast<size_t>(out.m_chars[k].line)];
        float x = static_cast<float>(line.x + out.m_chars[k].x + g.left);
        // The glyph's top is measured upwards from the baseline while y grows downwards, hence the
        // subtraction.
        float y = static_cast<float>(line.baseline - g.top);
        out.m_quads.push_back(
            {Rect(x, y, static_cast<float>(g.width), static_cast<float>(g.height)), g.uv, g.page, it.color});
    }
    return out;
}

Vector2 TextLayout::Measure(std::string_view text, const TextSettings& settings) {
    TextSettings s = settings;
    s.wordWrap = false;
    s.alignment = TextAnchor::UpperLeft;
    if (!s.font) return {};
    const int baseSize = Font::ClampSize(s.fontSize > 0 ? s.fontSize : Font::kDefaultSize);
    // Only advances and line boxes are needed; the pictures are not looked at.
    std::vector<Item> items = Items(text, s, baseSize);
    int widest = 0, total = 0, pen = 0, visible = 0;
    int asc = 0, desc = 0, height = 0;
    bool any = false;
    // Closes the current line with the same height rule as Build and clears the running values for
    // the next. It also runs once after the loop, so "a" followed by a line feed measures two
    // lines.
    auto endLine = [&] {
        if (!any) {
            asc = s.font->ascent(baseSize);
            desc = s.font->descent(baseSize);
            height = s.font->lineHeight(baseSize);
        }
        total += std::max(height, asc + desc);
        widest = std::max(widest, visible);
        pen = visible = asc = desc = height = 0;
        any = false;
    };
    for (const Item& it : items) {
        if (it.ch == '\n') {
            endLine();
            continue;
        }
        asc = std::max(asc, s.font->ascent(it.size));
        desc = std::max(desc, s.font->descent(it.size));
        height = std::max(height, s.font->lineHeight(it.size));
        any = true;
        pen += it.advance;
        if (!IsSpace(it.ch)) visible = pen;
    }
    endLine();
    return Vector2(static_cast<float>(widest), static_cast<float>(total));
}

Rect TextLayout::CaretRect(int index) const {
    if (m_lines.empty()) return Rect(m_origin.x, m_origin.y, 0, 0);
    // Any int is accepted; INT_MAX lands after the last character.
    index = std::clamp(index, 0, static_cast<int>(m_chars.size()));
    if (index < static_cast<int>(m_chars.size())) {
        // A character that starts a wrapped line puts the caret at the start of that line, not at
        // the end of the one before.
        const Char& c = m_chars[static_cast<size_t>(index)];
        const Line& line = m_lines[static_cast<size_t>(c.line)];
        return Rect(static_cast<float>(line.x + c.x), static_cast<float>(line.top), 0,
                    static_cast<float>(line.height));
    }
    const Line& line = m_lines.back();
    int x = line.x;
    if (line.count > 0) {
        const Char& last = m_chars[static_cast<size_t>(line.first + line.count - 1)];
        // After a line feed the caret starts the (empty) next line; there is none, so stay put.
        x = line.x + last.x + (last.ch == '\n' ? 0 : last.advance);
    }
    return Rect(static_cast<float>(x), static_cast<float>(line.top), 0, static_cast<float>(line.height));
}

int TextLayout::CaretIndexAt(Vector2 p) const {
    if (m_lines.empty()) return 0;
    // Points above the block fall to the first line and points below it to the last.
    size_t li = 0;
    while (li + 1 < m_lines.size() && p.y >= static_cast<float>(m_lines[li].top + m_lines[li].height)) ++li;
    const Line& line = m_lines[li];
    int end = line.first + line.count;
    for (int k = line.first; k < end; ++k) {
        const Char& c = m_chars[static_cast<size_t>(k)];
        // Stopping at the line feed keeps a click to the right of a line on that line; the index
        // after it would belong to the next.
        if (c.ch == '\n') return k;
        // The middle of a character decides the side: one at x 10 with an advance of 8 gives the
        // caret before it at 13 and after it from 14 on.
        float mid = static_cast<float>(line.x + c.x) + static_cast<float>(c.advance) * 0.5f;
        if (p.x < mid) return k;
    }
    return end;
}

}  // namespace engine
