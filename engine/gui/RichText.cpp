/*
 * Turns marked-up text into visible byte ranges, each with the colour, size, boldness and slant in
 * force there. Parse walks the text from left to right, hands each candidate between angle
 * brackets to ParseTag, and cuts out only those that are well formed and can apply. Open colours
 * and sizes sit on separate stacks and bold and italic are counts, which is what lets different
 * kinds overlap freely. The ranges are offsets into the source, so they must be used with the same
 * text; Strip does so to join the visible parts.
 */
#include "engine/gui/RichText.h"

#include <cstdint>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// Each value holds red in the top byte, then green, then blue. Names are compared exactly, so a
// new one must be in lower case to match the others.
constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"gray", 0x808080},
    {"green", 0x008000},   {"grey", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

// The longest tag looked at; anything longer is text.
constexpr size_t kMaxTagLength = 32;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// At most four digits are read, so the sum cannot overflow. Signs, spaces and zero are refused;
// "0012" gives 12, while "00012" is too long.
std::optional<int> ParseSize(std::string_view v) {
    if (v.empty() || v.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > RichText::kMaxTagSize) return std::nullopt;
    return n;
}

enum class Tag { None, Bold, BoldEnd, Italic, ItalicEnd, Color, ColorEnd, Size, SizeEnd };

// `color` has meaning only with Tag::Color and `size` only with Tag::Size.
struct Parsed {
    Tag tag = Tag::None;
    Color color;
    int size = 0;
};

// Takes the text between the brackets and matches it exactly, so "B" or "b " is no tag. A bad
// value leaves the tag as None, which keeps the whole tag visible.
Parsed ParseTag(std::string_view t) {
    Parsed p;
    if (t == "b")
        p.tag = Tag::Bold;
    else if (t == "/b")
        p.tag = Tag::BoldEnd;
    else if (t == "i")
        p.tag = Tag::Italic;
    else if (t == "/i")
        p.tag = Tag::ItalicEnd;
    else if (t == "/color")
        p.tag = Tag::ColorEnd;
    else if (t == "/size")
        p.tag = Tag::SizeEnd;
    else if (t.substr(0, 6) == "color=") {
        if (auto c = RichText::ParseColor(t.substr(6))) {
            p.tag = Tag::Color;
            p.color = *c;
        }
    } else if (t.substr(0, 5) == "size=") {
        if (auto n = ParseSize(t.substr(5))) {
            p.tag = Tag::Size;
            p.size = *n;
        }
    }
    return p;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        size_t n = hex.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
        int digits[8] = {};
        for (size_t k = 0; k < n; ++k)
            if ((digits[k] = HexDigit(hex[k])) < 0) return std::nullopt;
        // Channels start at 1, so a form without alpha digits comes out opaque.
        float ch[4] = {1, 1, 1, 1};
        bool shortForm = n <= 4;
        size_t channels = shortForm ? n : n / 2;
        for (size_t k = 0; k < channels; ++k) {
            // A short digit stands for itself doubled: f is 15 * 17 = 255 and 8 is 136, the same
            // as 88. In the long form "80" is 8 * 16 + 0 = 128.
            int value = shortForm ? digits[k] * 17 : digits[2 * k] * 16 + digits[2 * k + 1];
            ch[k] = static_cast<float>(value) / 255.0f;
        }
        return Color(ch[0], ch[1], ch[2], ch[3]);
    }
    for (const auto& named : kNames) {
        if (named.name != v) continue;
        // For orange, 0xffa500 splits into 255, 165 and 0, giving about 1, 0.647 and 0.
        return Color(static_cast<float>((named.rgb >> 16) & 0xff) / 255.0f,
                     static_cast<float>((named.rgb >> 8) & 0xff) / 255.0f,
                     static_cast<float>(named.rgb & 0xff) / 255.0f, 1.0f);
    }
    return std::nullopt;
}

std::vector<RichSpan> RichText::Parse(std::string_view text) {
    std::vector<RichSpan> spans;
    // The innermost open value is at the back, so closing a tag brings back the one around it.
    // Bold and italic carry no value, so a count of open tags is enough.
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0, italic = 0;

    auto state = [&] {
        RichSpan s;
        // With no colour open the span's colour stays unset, which lets the caller use its own;
        // size 0 does the same for the size.
        if (!colors.empty()) s.color = colors.back();
        s.bold = bold > 0;
        s.italic = italic > 0;
        s.size = sizes.empty() ? 0 : sizes.back();
        return s;
    };
    auto sameMarkup = [](const RichSpan& a, const RichSpan& b) {
        return a.color == b.color && a.bold == b.bold && a.italic == b.italic && a.size == b.size;
    };
    // Visible bytes [from, to) under the markup in force.
    auto emit = [&](size_t from, size_t to) {
        // Tags that stand side by side, or at either end of the text, leave an empty range, which
        // makes no span.
        if (from >= to) return;
        RichSpan s = state();
        if (!spans.empty() && spans.back().end == from && sameMarkup(spans.back(), s)) {
            spans.back().end = to;
            return;
        }
        s.begin = from;
        s.end = to;
        spans.push_back(s);
    };

    size_t textStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // The tag runs to the next '>', unless another '<' or the length limit comes first.
        size_t close = std::string_view::npos;
        // The bound allows 32 characters between the brackets and keeps the work per '<' constant,
        // so a text full of '<' still parses in linear time. In "a<<b>" the first '<' stops at the
        // second and becomes text, and the second opens the tag.
        for (size_t k = i + 1; k < text.size() && k - i <= kMaxTagLength + 1; ++k) {
            if (text[k] == '<') break;
            if (text[k] == '>') {
                close = k;
                break;
            }
        }
        Parsed p;
        if (close != std::string_view::npos) p = ParseTag(text.substr(i + 1, close - i - 1));
        bool taken = true;
        switch (p.tag) {
            case Tag::None:
                taken = false;
                break;
            case Tag::Bold:
            case Tag::Italic:
            case Tag::Color:
            case Tag::Size:
                break;
            case Tag::BoldEnd:
                // A closing tag counts only when its own kind is open; this test also keeps the
                // counts from going below zero and the stacks from being popped when empty.
                taken = bold > 0;
                break;
            case Tag::ItalicEnd:
                taken = italic > 0;
                break;
            case Tag::ColorEnd:
                taken = !colors.empty();
                break;
            case Tag::SizeEnd:
                taken = !sizes.empty();
                break;
        }
        if (!taken) {
            ++i;  // the '<' is text; what follows is read again
            continue;
        }
        // The text before the tag must be emitted before the state changes, since emit reads the
        // current state. In "a<b>c</b>", bytes [0, 1) go out plain, then bold is raised, and [4,
        // 5) goes out bold.
        emit(textStart, i);
        switch (p.tag) {
            case Tag::Bold:
                ++bold;
                break;
            case Tag::BoldEnd:
                --bold;
                break;
            case Tag::Italic:
                ++italic;
                break;
            case Tag::ItalicEnd:
                --italic;
                break;
            case Tag::Color:
                colors.push_back(p.color);
                break;
            case Tag::ColorEnd:
                colors.pop_back();
                break;
            case Tag::Size:
                sizes.push_back(p.size);
                break;
            case Tag::SizeEnd:
                sizes.pop_back();
                break;
            case Tag::None:
                break;
        }
        i = close + 1;
        textStart = i;
    }
    // The rest of the text goes out under whatever is still open, which is how an unclosed tag
    // reaches the end.
    emit(textStart, text.size());
    return spans;
}

// Spans come in source order without overlap, so appending them is enough: "a<b>c</b>" gives "ac".
std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const auto& s : Parse(text)) out.append(text.substr(s.begin, s.end - s.begin));
    return out;
}

}  // namespace engine
