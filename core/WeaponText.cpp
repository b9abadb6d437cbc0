/*
 * Cuts weapon data texts into pieces and converts the pieces to numbers and back. Both split
 * functions share Split and differ only in the cutting character. ParseInt and ParseFloat narrow
 * the result of ParseNumber, while ParseDecimal is a separate, stricter reader. Bad input gives an
 * empty optional.
 */
#include "core/WeaponText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace WeaponText {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::vector<std::string> Split(std::string_view text, bool (*isCut)(char)) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isCut(text[i])) continue;
        out.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    // The last piece is added even when it is empty, so an empty text gives one empty piece.
    out.emplace_back(text.substr(start));
    return out;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
    return Split(text, [](char c) { return c == '\n' || c == '\r'; });
}

std::vector<std::string> SplitTokens(std::string_view line) {
    return Split(line, [](char c) { return c == ' '; });
}

std::optional<double> ParseNumber(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    // The number is rebuilt without commas or a leading plus, neither of which from_chars accepts.
    std::string clean;
    clean.reserve(s.size());
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (negative) clean.push_back('-');
    int digits = 0;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            clean.push_back(s[i]);
            ++digits;
        } else if (s[i] == ',' && digits > 0) {
            continue;  // thousands separator
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        clean.push_back('.');
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            clean.push_back(s[i]);
            ++digits;
        }
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "-" and "." do
    // not.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
        int expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits) clean.push_back(s[i]);
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        if (expDigits == 0) return std::nullopt;
    }
    // Anything left unread refuses the whole text, such as the comma in "1.5,0", since commas are
    // skipped only before the point.
    if (i != s.size()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is no usable number.
        if (std::fabs(v) >= 1.0) return std::nullopt;
        v = 0;
    } else if (ec != std::errc() || end != clean.data() + clean.size()) {
        return std::nullopt;
    }
    return v;
}

std::optional<int> ParseInt(std::string_view s) {
    auto v = ParseNumber(s);
    if (!v || *v != std::trunc(*v)) return std::nullopt;
    // The range is checked before the cast, because converting an out-of-range double to int is
    // undefined.
    if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<float> ParseFloat(std::string_view s) {
    auto v = ParseNumber(s);
    if (!v) return std::nullopt;
    const float f = static_cast<float>(*v);
    // "1e39" is a valid double but becomes infinite as a float, so it is refused here.
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<int> ParseDecimal(std::string_view s) {
    if (s.empty()) return std::nullopt;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // from_chars reads a minus but not a plus, so a leading plus is skipped; a lone "+" then
    // leaves nothing and is refused.
    if (*b == '+') ++b;
    if (b == e || *b == '+') return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(b, e, v);
    // "12a" stops before the end and "3000000000" is out of range, so both give none.
    if (ec != std::errc() || end != e) return std::nullopt;
    return v;
}

std::string FormatFloat(float f) {
    return fmt::format("{}", f);
}

}  // namespace WeaponText
