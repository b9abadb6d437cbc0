#include "core/AM.h"

#include <algorithm>
#include <climits>
#include <vector>

bool AM::isBad = false;
int AM::BadCount = 0;

void AM::ResetStatic() {
    isBad = false;
    BadCount = 0;
}

namespace {

// Stands in for a protected word's letters while the table is applied. It is no code point, so
// nothing the player types can look like it or match across it.
constexpr char32_t kProtected = 0x110000;

struct Unit {
    char32_t cp;
    size_t offset, length;  // the bytes of msg it came from
};

// Code points of UTF-8 text; a byte that starts no valid sequence is one unit of its own (U+FFFD),
// so every byte of the input is kept.
std::vector<Unit> Decode(std::string_view s) {
    std::vector<Unit> units;
    units.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80             ? 1
                     : (b & 0xE0) == 0xC0 ? 2
                     : (b & 0xF0) == 0xE0 ? 3
                     : (b & 0xF8) == 0xF0 ? 4
                                          : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len != 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMinOf[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMinOf[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            cp = 0xFFFD;
            len = 1;
        }
        units.push_back({cp, i, len});
        i += len;
    }
    return units;
}

enum class Step { Protect, Mask };
struct Rule {
    Step step;
    std::u32string_view word;
};

// Applied in this order: each harmless word holding an offensive one is protected before the
// offensive words of its alphabet are masked, and longer words go before the words they contain.
// clang-format off
constexpr Rule kRules[] = {
    {Step::Protect, U"подстрахуй"}, {Step::Protect, U"рубля"},
    {Step::Mask, U"хуй"},   {Step::Mask, U"пизда"}, {Step::Mask, U"сука"},  {Step::Mask, U"пидор"},
    {Step::Mask, U"бля"},   {Step::Mask, U"ебал"},  {Step::Mask, U"ебан"},  {Step::Mask, U"сучки"},
    {Step::Mask, U"шлюх"},
    {Step::Protect, U"podstrahui"}, {Step::Protect, U"rublya"},
    {Step::Mask, U"hui"},   {Step::Mask, U"pizda"}, {Step::Mask, U"suka"},  {Step::Mask, U"pidor"},
    {Step::Mask, U"blya"},  {Step::Mask, U"ebal"},  {Step::Mask, U"eban"},  {Step::Mask, U"suchki"},
    {Step::Mask, U"shluh"},
    {Step::Mask, U"fuck"},  {Step::Mask, U"bitch"}, {Step::Mask, U"shit"},  {Step::Mask, U"cockfoam"},
    {Step::Mask, U"cock"},  {Step::Mask, U"asshole"}, {Step::Mask, U"ass"}, {Step::Mask, U"titties"},
    {Step::Mask, U"boner"}, {Step::Mask, U"muff"},  {Step::Mask, U"pussy"}, {Step::Mask, U"cunt"},
    {Step::Mask, U"nigger"},
};
// clang-format on

// Every occurrence, left to right and not overlapping, overwritten in place by `with`.
void Overwrite(std::u32string& text, std::u32string_view word, char32_t with) {
    for (size_t at = text.find(word); at != std::u32string::npos; at = text.find(word, at + word.size()))
        std::fill_n(text.begin() + static_cast<std::ptrdiff_t>(at), word.size(), with);
}

}  // namespace

char32_t AM::ToLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1 capitals, less "×"
    if (c == 0x130) return U'i';                               // "İ"
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;             // "А".."Я"
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;             // "Ѐ".."Џ", "Ё" among them
    return c;
}

std::string AM::Validate(std::string_view msg) {
    isBad = false;
    const std::vector<Unit> units = Decode(msg);
    std::u32string lower;
    lower.reserve(units.size());
    for (const Unit& u : units) lower.push_back(ToLower(u.cp));

    // The working copy keeps one code point per code point of msg throughout, so positions line up.
    std::u32string work = lower;
    for (const Rule& r : kRules) Overwrite(work, r.word, r.step == Step::Protect ? kProtected : U'*');
    for (size_t p = 0; p < work.size(); ++p)
        if (work[p] == kProtected) work[p] = lower[p];

    std::string result;
    result.reserve(msg.size());
    int masked = 0;
    for (size_t p = 0; p < units.size(); ++p) {
        if (work[p] == U'*') {
            result += '*';
            ++masked;
        } else {
            result.append(msg.substr(units[p].offset, units[p].length));
        }
    }
    if (masked >= 3) {
        isBad = true;
        if (BadCount < INT_MAX) ++BadCount;
    }
    return result;
}
