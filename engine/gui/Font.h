// A font face for drawn text: FreeType outlines rasterised on demand, per pixel size and style, into
// a glyph atlas (pages of RGBA textures: white, with the coverage in alpha). Bold and italic are
// made from the face's outlines (thicker strokes, slanted), so any face has all four styles.
//
// Fonts are found by resource name ("fonts/Kelson Sans Regular RU"): a .ttf or .otf file under the
// resources when there is one; the three faces the game's GUI names otherwise come from the system's
// DejaVu fonts (Regular -> DejaVu Sans, Bold -> DejaVu Sans Bold, Light -> DejaVu Sans ExtraLight),
// and a face that is missing there is replaced by DejaVu Sans with an error line.
//
// Pixel sizes are clamped into kMinSize..kMaxSize. When the atlas fills up, glyphs that do not fit
// get no picture for the rest of the frame, and the next frame starts the atlas over. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/resources/Asset.h"

namespace engine {

class Texture2D;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One character at one size and style, in whole pixels: the pen advance and the box of its picture
// relative to the pen on the baseline (x right, y up).
struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// A rasterised glyph. `left` and `top` place the picture from the pen: its left column and its top
// row above the baseline.
struct Glyph {
    int advance = 0;
    int left = 0, top = 0;
    int width = 0, height = 0;  // 0 x 0 for blanks
    int page = -1;              // atlas page holding the picture; -1 for none
    Rect uv;                    // in that page, normalised; (x, y) is the lower left corner
    bool missing = false;       // the face has no such character (the picture is its "missing" box)
};

class Font : public Asset {
public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 256;
    static constexpr int kDefaultSize = 14;
    static constexpr int kPageSize = 512;
    static constexpr int kMaxPages = 8;

    // By resource name (see above), cached; none (with an error line) when nothing serves.
    static std::shared_ptr<Font> Load(std::string_view path);
    // DejaVu Sans: the face of styles that name none.
    static std::shared_ptr<Font> Default();
    // A face from a font file (not cached); none (with an error line) when it cannot be read.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file);
    static void ClearCache();
    static int ClampSize(int size);
    // Where the system faces are looked for (tests point it elsewhere); empty: the build's folder.
    static void SetSystemFontFolder(const std::filesystem::path& folder);
    static std::filesystem::path SystemFontFolder();

    ~Font() override;

    const std::filesystem::path& file() const { return m_file; }
    // "DejaVu Sans Bold".
    const std::string& familyName() const { return m_family; }
    bool HasCharacter(char32_t ch) const;

    // Metrics of `ch`; false when the face has no such character (the info then describes the
    // missing-character box that is drawn instead).
    bool GetCharacterInfo(char32_t ch, CharacterInfo& info, int size, FontStyle style = FontStyle::Normal);
    // Rasterises the characters of a UTF-8 text ahead of drawing it.
    void RequestCharactersInTexture(std::string_view utf8, int size, FontStyle style = FontStyle::Normal);

    // Line metrics at a pixel size: ascent above the baseline and descent below it (both positive),
    // and the distance between baselines.
    int ascent(int size);
    int descent(int size);
    int lineHeight(int size);

    // The glyph, rasterised into the atlas on first use.
    const Glyph& GetGlyph(char32_t ch, int size, FontStyle style);
    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return m_pages; }

    Font() = default;

private:
    struct Face;
    struct Metrics {
        int ascent = 0, descent = 0, lineHeight = 0;
    };
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };

    bool Open(const std::filesystem::path& file);
    bool SetSize(int size);
    Glyph Rasterise(char32_t ch, int size, FontStyle style);
    bool Place(int width, int height, int& page, int& x, int& y);
    void StartOver();

    std::unique_ptr<Face> m_face;
    std::filesystem::path m_file;
    std::string m_family;
    int m_currentSize = 0;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::unordered_map<int, Metrics> m_metrics;
    std::vector<std::shared_ptr<Texture2D>> m_pages;
    std::vector<std::vector<Shelf>> m_shelves;  // per page
    bool m_full = false;
    int m_fullFrame = -1;
    bool m_warnedFull = false;
};

}  // namespace engine
