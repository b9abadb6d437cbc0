#include "engine/gui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/gui/Utf8.h"
#include "engine/io/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Strings.h"
#include "engine/time/Time.h"

#ifndef CLIENT_FONT_DIR
#define CLIENT_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

// Checked before the buffer is allocated, because the whole file is held in memory.
constexpr uintmax_t kMaxFontFileBytes = 64u * 1024 * 1024;
constexpr const char* kDefaultFace = "DejaVuSans.ttf";
// Slant of synthetic italics (x += 0.2126 y), as a 16.16 fixed-point shear.
constexpr FT_Fixed kItalicShear = 0x0366A;

// The faces the game's GUI asks for by name, and the system files that stand in for them.
struct Alias {
    const char* name;  // lower case
    const char* file;
};
constexpr Alias kAliases[] = {
    {"fonts/kelson sans regular ru", "DejaVuSans.ttf"},
    {"fonts/kelson sans bold ru", "DejaVuSans-Bold.ttf"},
    {"fonts/kelson sans light ru", "DejaVuSans-ExtraLight.ttf"},
};

// One FreeType library for every face; it goes when the last face does.
struct Library {
    FT_Library lib = nullptr;
    Library() {
        // A failed start leaves the pointer null, which Open tests before it makes a face.
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~Library() {
        if (lib) FT_Done_FreeType(lib);
    }
};

std::shared_ptr<Library> SharedLibrary() {
    // Only a weak reference is kept here, and each Face holds a strong one. Once the last face is
    // gone, the next call starts FreeType afresh, which also means that a failed start is tried
    // again.
    static std::weak_ptr<Library> weak;
    auto lib = weak.lock();
    if (!lib) {
        lib = std::make_shared<Library>();
        weak = lib;
    }
    return lib;
}

fs::path& FolderOverride() {
    static fs::path folder;
    return folder;
}

std::map<std::string, std::shared_ptr<Font>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    return cache;
}

// Packs the style into bits 0 and 1, the size into bits 2 to 15 and the character above them, so
// the size must stay below 16384 to keep keys distinct. Character 65 at size 16 with style value 0
// gives 65 * 65536 + 16 * 4 = 4259904.
uint64_t GlyphKey(char32_t ch, int size, FontStyle style) {
    return (static_cast<uint64_t>(ch) << 16) | (static_cast<uint64_t>(size) << 2) |
           static_cast<uint64_t>(style);
}

// FreeType measures in 64ths of a pixel. Rounding up turns 64 into 1 and 65 into 2, so a measured
// extent is never cut short.
int Ceil26(FT_Pos v) {
    return static_cast<int>((v + 63) >> 6);
}
// Rounds to the nearest pixel: 95 becomes 1 and 96 becomes 2.
int Round26(FT_Pos v) {
    return static_cast<int>((v + 32) >> 6);
}

}  // namespace

// The order of destruction matters: the destructor's body closes the face first, while its bytes
// and library still exist, and the members then go in reverse order, the library last.
struct Font::Face {
    std::shared_ptr<Library> library;
    std::vector<uint8_t> bytes;  // FreeType reads the face from here for as long as it lives
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// Names are matched without regard to ASCII case. Failures are not cached, so each request for a
// font that cannot be found searches and logs again.
std::shared_ptr<Font> Font::Load(std::string_view path) {
    std::string key = ToLowerAscii(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::shared_ptr<Font> font;
    if (Resources::IsSafePath(path))
        if (auto file = Resources::Resolve(path, {".ttf", ".otf"})) font = FromFile(*file);
    if (!font) {
        for (const Alias& a : kAliases) {
            if (key != a.name) continue;
            fs::path file = SystemFontFolder() / a.file;
            std::error_code ec;
            if (fs::is_regular_file(file, ec)) {
                font = FromFile(file);
            } else {
                Debug::LogErrorf(
                    "font '{}': {} is missing (fonts-dejavu-core, fonts-dejavu-extra); "
                    "using DejaVu Sans",
                    path, file.string());
            }
            if (!font) font = Default();
            break;
        }
    }
    if (!font) {
        Debug::LogErrorf("font '{}' not found", path);
        return nullptr;
    }
    font->name = std::string(path);
    if (font->resourcePath().empty()) font->SetResourcePath(std::string(path));
    cache[key] = font;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    auto& cache = Cache();
    // The default font shares the map with the named ones, so ClearCache drops it as well.
    const std::string key = "$default";
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto font = FromFile(SystemFontFolder() / kDefaultFace);
    if (!font) return nullptr;
    cache[key] = font;
    return font;
}

std::shared_ptr<Font> Font::FromFile(const fs::path& file) {
    auto font = std::make_shared<Font>();
    if (!font->Open(file)) return nullptr;
    return font;
}

void Font::ClearCache() {
    // Drops only the cache's own references. A font still held elsewhere lives on, and the next
    // Load of its name opens a separate one.
    Cache().clear();
}

void Font::SetSystemFontFolder(const fs::path& folder) {
    // Fonts already in the cache stay as they are; the new folder counts for files opened from now
    // on.
    FolderOverride() = folder;
}

fs::path Font::SystemFontFolder() {
    return FolderOverride().empty() ? fs::path(CLIENT_FONT_DIR) : FolderOverride();
}

int Font::ClampSize(int size) {
    return std::clamp(size, kMinSize, kMaxSize);
}

Font::~Font() = default;

bool Font::Open(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size == 0 || size > kMaxFontFileBytes) {
        Debug::LogErrorf("font: cannot read {} ({})", file.string(),
                         ec ? ec.message() : fmt::format("{} bytes", size));
        return false;
    }
    // Built in a local and moved into the font only when everything has worked, so each early
    // return releases the partial face and leaves the font without one.
    auto face = std::make_unique<Face>();
    face->bytes.resize(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(face->bytes.data()), static_cast<std::streamsize>(size))) {
        Debug::LogErrorf("font: cannot read {}", file.string());
        return false;
    }
    face->library = SharedLibrary();
    if (!face->library->lib) {
        Debug::LogError("font: FreeType does not start");
        return false;
    }
    if (FT_New_Memory_Face(face->library->lib, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()),
                           0, &face->face) != 0 ||
        !FT_IS_SCALABLE(face->face)) {
        Debug::LogErrorf("font: {} is not a scalable font face", file.string());
        return false;
    }
    m_face = std::move(face);
    m_file = file;
    FT_Face f = m_face->face;
    // A bold face reads as its family followed by "Bold", while the plain styles "Book" and
    // "Regular" add nothing. Load later replaces the name with the requested path, but the family
    // stays for log lines and atlas names.
    m_family = f->family_name ? f->family_name : "?";
    if (f->style_name && std::string_view(f->style_name) != "Book" &&
        std::string_view(f->style_name) != "Regular")
        m_family += std::string(" ") + f->style_name;
    name = m_family;
    return true;
}

// Callers check that there is a face first. On failure the remembered size is left alone, so the
// same request is tried again rather than taken as done.
bool Font::SetSize(int size) {
    if (size == m_currentSize) return true;
    if (FT_Set_Pixel_Sizes(m_face->face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    m_currentSize = size;
    return true;
}

bool Font::HasCharacter(char32_t ch) const {
    // Index 0 is the face's missing-glyph picture, so it means that the character is not covered.
    return m_face && FT_Get_Char_Index(m_face->face, static_cast<FT_ULong>(ch)) != 0;
}

// Measures all the metrics of a size on first use and caches them together; descent and lineHeight
// rely on this.
int Font::ascent(int size) {
    size = ClampSize(size);
    auto it = m_metrics.find(size);
    if (it == m_metrics.end()) {
        Metrics m;
        if (m_face && SetSize(size)) {
            const FT_Size_Metrics& sm = m_face->face->size->metrics;
            m.ascent = Ceil26(sm.ascender);
            // FreeType gives the descender as a negative number below the baseline; it is negated
            // to make the descent a positive distance.
            m.descent = Ceil26(-sm.descender);
            // Rounding each part up can exceed the rounded height: 14.2 above and 3.3 below become
            // 15 and 4, so a height of 17.5 is raised from 18 to 19 to keep lines from
            // overlapping.
            m.lineHeight = std::max(Ceil26(sm.height), m.ascent + m.descent);
        } else {
            m.ascent = size;
            m.lineHeight = size;
        }
        it = m_metrics.emplace(size, m).first;
    }
    return it->second.ascent;
}

int Font::descent(int size) {
    // Called for its side effect of filling the entry. Without it, the lookup below would insert
    // an unmeasured one, which ascent would then take as measured.
    ascent(size);
    return m_metrics[ClampSize(size)].descent;
}

int Font::lineHeight(int size) {
    ascent(size);
    return m_metrics[ClampSize(size)].lineHeight;
}

// Empties the atlas but keeps its page textures for reuse. The shelf lists are emptied one by one,
// not removed, because they are matched to the pages by index.
void Font::StartOver() {
    m_glyphs.clear();
    for (auto& page : m_pages) {
        page->SetPixels32(
            std::vector<Color32>(static_cast<size_t>(kPageSize) * kPageSize, Color32(255, 255, 255, 0)));
        page->Apply(false);
    }
    for (auto& shelves : m_shelves) shelves.clear();
    m_full = false;
}

const Glyph& Font::GetGlyph(char32_t ch, int size, FontStyle style) {
    // A full atlas is started over in the first frame after it filled, before any of that frame's
    // text refers to it.
    if (m_full && Time::frameCount() != m_fullFrame) StartOver();
    // Clamped before the key is made, so sizes outside the range share the entry of the nearest
    // limit.
    size = ClampSize(size);
    uint64_t key = GlyphKey(ch, size, style);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) return it->second;
    // Blank and missing glyphs are stored as well, so they are not rendered again on each request.
    return m_glyphs.emplace(key, Rasterise(ch, size, style)).first->second;
}

// Finds room for a glyph and writes page, x and y only when it returns true. It tries the pages in
// order and adds one when none has space, up to the page limit.
bool Font::Place(int width, int height, int& page, int& x, int& y) {
    // Shelves: rows as tall as their tallest glyph; a glyph goes on the first row it fits.
    constexpr int kGap = 1;
    // The spare pixel to the right and above keeps neighbouring glyphs from bleeding into each
    // other when the texture is filtered.
    int w = width + kGap, h = height + kGap;
    // Anything that passes this test fits on an empty page, so the loop below ends at the latest
    // on a newly made one.
    if (w > kPageSize || h > kPageSize) return false;
    for (size_t p = 0;; ++p) {
        if (p == m_pages.size()) {
            if (m_pages.size() >= static_cast<size_t>(kMaxPages)) return false;
            auto tex = Texture2D::Create(kPageSize, kPageSize, TextureFormat::RGBA32, false);
            tex->name = fmt::format("{} atlas {}", m_family, p);
            tex->SetWrapMode(TextureWrapMode::Clamp);
            tex->SetPixels32(
                std::vector<Color32>(static_cast<size_t>(kPageSize) * kPageSize, Color32(255, 255, 255, 0)));
            tex->Apply(false);
            m_pages.push_back(std::move(tex));
            m_shelves.emplace_back();
        }
        auto& shelves = m_shelves[p];
        for (auto& s : shelves) {
            // A glyph must fill more than half of the row's height, to limit wasted space: a row
            // 10 high takes heights 6 to 10, while 5 has to go elsewhere.
            if (h <= s.height && s.x + w <= kPageSize && h * 2 > s.height) {
                page = static_cast<int>(p);
                x = s.x;
                y = s.y;
                s.x += w;
                return true;
            }
        }
        // Rows are stacked without gaps, so the end of the last one is where free space begins.
        int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (top + h <= kPageSize) {
            shelves.push_back({top, h, w});
            page = static_cast<int>(p);
            x = 0;
            y = top;
            return true;
        }
    }
}

// Each early return gives back what is known so far. Once the glyph has loaded that includes the
// advance, so text keeps its spacing even where nothing is drawn.
Glyph Font::Rasterise(char32_t ch, int size, FontStyle style) {
    Glyph g;
    if (!m_face || !SetSize(size)) return g;
    FT_Face f = m_face->face;
    FT_UInt index = FT_Get_Char_Index(f, static_cast<FT_ULong>(ch));
    g.missing = index == 0;
    // Bitmaps embedded in the font are refused, because the bold and italic steps below work on
    // outlines.
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = f->glyph;
    g.advance = Round26(slot->advance.x);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
        bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
        if (bold) {
            // Strokes about a 24th of the em thicker, in whole pixels so advances stay whole.
            FT_Pos strength = std::max<FT_Pos>(64, ((f->size->metrics.y_ppem * 64) / 24 + 32) & ~63);
            // In 64ths of a pixel, 24 pixels per em gives a strength of 64, or one pixel, and 48
            // gives 128, or two. Small sizes that would round to zero are held at one pixel.
            FT_Outline_EmboldenXY(&slot->outline, strength, strength);
            g.advance += static_cast<int>(strength >> 6);
        }
        if (italic) {
            // Points move right in proportion to their height: 10 pixels above the baseline shifts
            // by about 2.1, and points below it move left. The advance is unchanged.
            FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    // A glyph with no ink, such as a space, takes no atlas room and keeps only its advance.
    if (g.width == 0 || g.height == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
        g.width = g.height = 0;
        return g;
    }
    int page = 0, x = 0, y = 0;
    if (!Place(g.width, g.height, page, x, y)) {
        // No room: drawn as a blank this frame, and the atlas starts over in the next one.
        if (!m_warnedFull) {
            Debug::LogWarningf("font '{}': the glyph atlas is full; it starts over next frame", m_family);
            m_warnedFull = true;
        }
        m_full = true;
        // The frame is noted so that the wipe waits for a different one; text already laid out in
        // this frame still points at valid pixels.
        m_fullFrame = Time::frameCount();
        return g;  // kept without a picture until the atlas starts over
    }
    // Atlas rows run bottom up; the bitmap's top row goes to the highest one.
    std::vector<Color> block(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    // In a glyph 3 rows high, bitmap row 0 lands in block row 2. Source rows are stepped by the
    // pitch, which can differ from the width because of padding.
    for (int r = 0; r < g.height; ++r) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        Color* dst = block.data() + static_cast<size_t>(g.height - 1 - r) * static_cast<size_t>(g.width);
        // Coverage goes into alpha over plain white, so the text colour can be applied as a tint
        // when drawing.
        for (int c = 0; c < g.width; ++c) dst[c] = Color(1, 1, 1, static_cast<float>(src[c]) / 255.0f);
    }
    auto& tex = m_pages[static_cast<size_t>(page)];
    tex->SetPixels(x, y, g.width, g.height, block);
    tex->Apply(false);
    g.page = page;
    const float inv = 1.0f / static_cast<float>(kPageSize);
    // Covers the glyph's own pixels only, without the spare gap that Place reserved.
    g.uv = Rect(static_cast<float>(x) * inv, static_cast<float>(y) * inv, static_cast<float>(g.width) * inv,
                static_cast<float>(g.height) * inv);
    return g;
}

// Fills the info even when it returns false; the numbers then describe the face's missing-glyph
// picture.
bool Font::GetCharacterInfo(char32_t ch, CharacterInfo& info, int size, FontStyle style) {
    const Glyph& g = GetGlyph(ch, size, style);
    info.index = ch;
    info.size = ClampSize(size);
    info.style = style;
    info.advance = g.advance;
    info.minX = g.left;
    info.maxX = g.left + g.width;
    info.maxY = g.top;
    // Heights are measured upwards from the baseline: a top of 10 and a height of 12 give a
    // minimum of -2, two pixels below it.
    info.minY = g.top - g.height;
    return !g.missing;
}

void Font::RequestCharactersInTexture(std::string_view utf8, int size, FontStyle style) {
    // The results are dropped, as the call is made to get the glyphs into the atlas. The loop has
    // no increment of its own because Next moves the index past each character.
    for (size_t i = 0; i < utf8.size();) GetGlyph(utf8::Next(utf8, i), size, style);
}

}  // namespace engine
