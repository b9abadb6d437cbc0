// The word filter for what players type (chat lines, new names): every offensive word of a fixed
// Russian and English table, found anywhere in the text regardless of case, is replaced by as many
// "*" as it has letters. A text with three or more masked characters is bad; bad texts are counted
// for the whole run. Matching works on code points with a fixed lower-case table, so the machine's
// locale never changes what is found. Static only; main thread only.
#pragma once

#include <string>
#include <string_view>

class AM {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool isBad;    // the last validated text was bad
    static int BadCount;  // bad texts since start; never goes down

    // The text with its offensive words masked; sets isBad and counts a bad text.
    static std::string Validate(std::string_view msg);
    static bool isBadMessage() { return isBad; }
    static int GetBadCount() { return BadCount; }

    // The lower case of one code point: Latin (ASCII and Latin-1, with "İ" as "i") and Cyrillic;
    // every other code point is its own lower case.
    static char32_t ToLower(char32_t c);
};
