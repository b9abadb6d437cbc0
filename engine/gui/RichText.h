// Inline markup of drawn text:
//   <color=NAME> or <color=#RGB>, #RGBA, #RRGGBB, #RRGGBBAA ... </color>
//   <b> ... </b>   <i> ... </i>   <size=N> ... </size>   (N: whole pixels, 1 to 9999)
// Tags nest in any order; each closing tag ends the innermost open tag of its own kind. A tag that
// is none of these, a value that does not parse, and a closing tag with nothing of its kind open
// all stay in the text as written; a tag left open runs to the end of the text. Parsing is one
// bounded pass over the bytes and never fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A stretch of visible text (bytes [begin, end) of the source) with the markup in force there.
struct RichSpan {
    size_t begin = 0;
    size_t end = 0;
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    int size = 0;  // 0: the text's own size

    bool operator==(const RichSpan&) const = default;
};

class RichText {
public:
    static constexpr int kMaxTagSize = 9999;

    // The visible stretches in order, each with the markup in force there.
    static std::vector<RichSpan> Parse(std::string_view text);
    // The text without its markup.
    static std::string Strip(std::string_view text);
    // A colour value of the markup: a name (lower case: "red", "orange", ...) or a hex form.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
