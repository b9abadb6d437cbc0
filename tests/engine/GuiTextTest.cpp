// Text for the GUI pass without pictures: the markup parser, the font faces and their glyphs in
// the four scripts the game writes, advances and measuring, line breaking and alignment, the caret.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/gui/Font.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/RichText.h"
#include "engine/gui/TextLayout.h"
#include "engine/gui/Utf8.h"
#include "engine/resources/Strings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Starts the engine and takes the default font for each test. A test on this fixture is skipped
// when there is no such font, so the bodies use `font` without a null check.
class GuiTextTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        font = Font::Default();
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // The settings borrow a raw pointer from the fixture's shared `font`, so they must not outlive
    // the test. Fields not set here keep the defaults of TextSettings.
    TextSettings Settings(int size = 16) const {
        TextSettings s;
        s.font = font.get();
        s.fontSize = size;
        return s;
    }
    // The expected width, worked out without TextLayout: the whole-pixel advances of the
    // characters added up, with no kerning. Markup is not parsed, so "<b>" counts as three
    // characters.
    int Advances(std::string_view text, int size, FontStyle style = FontStyle::Normal) {
        int sum = 0;
        // utf8::Next moves `i` past the whole character, which is why the loop has no increment of
        // its own.
        for (size_t i = 0; i < text.size();) sum += font->GetGlyph(utf8::Next(text, i), size, style).advance;
        return sum;
    }
    std::shared_ptr<Font> font;
};

// Spans as "{text|c=RRGGBBAA|b|i|s=N}".
std::string Describe(std::string_view text) {
    std::string out;
    // Spans hold byte offsets into the text as written, tags included, so the shown part is cut
    // from the original string.
    for (const auto& s : RichText::Parse(text)) {
        out += "{" + std::string(text.substr(s.begin, s.end - s.begin));
        if (s.color) {
            // Going through Color32 gives named and hexadecimal colours one form, such as ff0000ff
            // for "red".
            Color32 c(*s.color);
            out += fmt::format("|c={:02x}{:02x}{:02x}{:02x}", c.r, c.g, c.b, c.a);
        }
        // Bold is written before italic whatever the nesting, so "<i><b>x" and "<b><i>x" both read
        // "{x|b|i}".
        if (s.bold) out += "|b";
        if (s.italic) out += "|i";
        // Size 0 stands for a span with no size tag, which is also why "<size=0>" cannot be a
        // valid tag.
        if (s.size) out += fmt::format("|s={}", s.size);
        out += "}";
    }
    return out;
}

TEST(RichTextTest, ParsesNestedTagsAndLeavesTheRestAsText) {
    struct Case {
        const char* text;
        const char* spans;
    };
    // A closing tag ends the innermost open tag of its own kind: after the inner </color> the text
    // is red again, and </b> ends bold while a later <i> stays open. Tags left open run to the end
    // of the text. When an opening tag is refused, its closing tag stays as text too, so
    // "<u>x</u>" comes out as one span. Empty text gives no spans at all.
    const Case cases[] = {
        {"plain", "{plain}"},
        {"", ""},
        {"<b>bold</b> x", "{bold|b}{ x}"},
        {"<color=red>a<b>b</b></color>c", "{a|c=ff0000ff}{b|c=ff0000ff|b}{c}"},
        {"<color=red>a<color=#00ff00>b</color>c</color>", "{a|c=ff0000ff}{b|c=00ff00ff}{c|c=ff0000ff}"},
        {"<size=30>big<size=8>small</size></size>", "{big|s=30}{small|s=8}"},
        {"<i><b>x</b></i>", "{x|b|i}"},
        {"<b><i>x</b>y</i>", "{x|b|i}{y|i}"},
        {"<b>open to the end", "{open to the end|b}"},
        {"<color=orange>Имя</color>", "{Имя|c=ffa500ff}"},
        {"<color=#F20>x</color>", "{x|c=ff2200ff}"},
        {"<color=#FF000080>x</color>", "{x|c=ff000080}"},
        // Not markup: stays as written.
        {"<u>x</u>", "{<u>x</u>}"},
        {"<B>x</B>", "{<B>x</B>}"},
        {"<color=nope>x</color>", "{<color=nope>x</color>}"},
        {"<color=#12>x", "{<color=#12>x}"},
        {"<color=#GG0000>x", "{<color=#GG0000>x}"},
        {"<color=>x", "{<color=>x}"},
        {"<size=0>x</size>", "{<size=0>x</size>}"},
        {"<size=10000>x", "{<size=10000>x}"},
        {"<size=1a>x", "{<size=1a>x}"},
        {"x</b>y", "{x</b>y}"},
        {"a < b > c", "{a < b > c}"},
        {"<<b>x</b>", "{<}{x|b}"},
        {"<>", "{<>}"},
        {"<b", "{<b}"},
        {"<color=red", "{<color=red}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(c.text), c.spans) << c.text;
    // Strip drops just the tags the parser accepts, including the colour tag that is never closed,
    // and keeps <u> as written.
    EXPECT_EQ(RichText::Strip("<b>a</b><u>b</u><color=red>c"), "a<u>b</u>c");
}

TEST(RichTextTest, ColourValues) {
    struct Case {
        const char* value;
        bool ok;
        Color32 colour;
    };
    // Names must match whole and in lower case. After "#" come 3, 4, 6 or 8 digits, and in the
    // short forms each digit is doubled: "#0F08" has alpha 88 hexadecimal, which is 136. Without
    // alpha digits the colour is opaque. Note that "green" is 128, not the full 255 of "#00ff00".
    const Case cases[] = {
        {"red", true, {255, 0, 0, 255}},
        {"yellow", true, {255, 255, 0, 255}},
        {"orange", true, {255, 165, 0, 255}},
        {"blue", true, {0, 0, 255, 255}},
        {"green", true, {0, 128, 0, 255}},
        {"white", true, {255, 255, 255, 255}},
        {"#fff", true, {255, 255, 255, 255}},
        {"#0F08", true, {0, 255, 0, 136}},
        {"#32CC32FF", true, {50, 204, 50, 255}},
        {"#ffe100", true, {255, 225, 0, 255}},
        {"", false, {}},
        {"#", false, {}},
        {"#12345", false, {}},
        {"#1234567", false, {}},
        {"Red", false, {}},
        {"reddish", false, {}},
        {"#ff00zz", false, {}},
        {"ff0000", false, {}},
    };
    for (const auto& c : cases) {
        auto got = RichText::ParseColor(c.value);
        // The assertion comes before the dereference below, since a refused value gives an empty
        // optional. The colour of a row marked false is not looked at.
        ASSERT_EQ(got.has_value(), c.ok) << c.value;
        if (!c.ok) continue;
        Color32 g(*got);
        EXPECT_TRUE(g.r == c.colour.r && g.g == c.colour.g && g.b == c.colour.b && g.a == c.colour.a)
            << c.value;
    }
}

TEST_F(GuiTextTest, TheKitsFacesResolveToDejaVu) {
    struct Case {
        const char* name;
        const char* file;
        const char* family;
    };
    const Case cases[] = {
        {"fonts/Kelson Sans Regular RU", "DejaVuSans.ttf", "DejaVu Sans"},
        {"fonts/Kelson Sans Bold RU", "DejaVuSans-Bold.ttf", "DejaVu Sans Bold"},
        {"fonts/Kelson Sans Light RU", "DejaVuSans-ExtraLight.ttf", "DejaVu Sans ExtraLight"},
    };
    for (const auto& c : cases) {
        auto f = Font::Load(c.name);
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(f->file().filename(), c.file);
        EXPECT_EQ(f->familyName(), c.family);
        // Comparing the shared pointers shows that the lower-case name gives the very same Font
        // object, not a second one loaded from the same file.
        EXPECT_EQ(Font::Load(ToLowerAscii(c.name)), f) << "cached, found without regard to case";
    }
    // An unknown name gives null and a log line. The fallback to DejaVu Sans in the next test is
    // for a known name whose file is absent.
    EXPECT_FALSE(Font::Load("fonts/No Such Face"));
    EXPECT_TRUE(Logged("font 'fonts/No Such Face' not found"));
}

TEST_F(GuiTextTest, AMissingFaceFallsBackToDejaVuSansWithAnError) {
    testsupport::TempDir folder;
    // The copy is made while SystemFontFolder() still gives the real folder. The temporary folder
    // then holds the regular face and nothing else.
    std::filesystem::copy_file(Font::SystemFontFolder() / "DejaVuSans.ttf", folder.path() / "DejaVuSans.ttf");
    // Without this, a light face cached earlier could be returned and the missing file would go
    // unnoticed.
    Font::ClearCache();
    Font::SetSystemFontFolder(folder.path());
    auto light = Font::Load("fonts/Kelson Sans Light RU");
    // The folder and the cache are static, so both are reset before the first assertion: a failing
    // ASSERT_TRUE returns at once and would leave them to later tests.
    Font::SetSystemFontFolder({});
    Font::ClearCache();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->familyName(), "DejaVu Sans");
    EXPECT_TRUE(Logged("DejaVuSans-ExtraLight.ttf is missing"));
}

TEST_F(GuiTextTest, EveryFaceHasTheGlyphsOfTheFourScripts) {
    const char* texts[] = {
        "The quick brown fox 0123456789",
        "РУССКИЙ Съешь же ещё этих мягких французских булок Ёё",
        "TÜRKÇE ĞğİıŞşÇçÖöÜü",
        "Português ãõáéíóúâêôàç ÃÕÁÉÍÓÚÂÊÔÀÇ",
    };
    for (const char* face :
         {"fonts/Kelson Sans Regular RU", "fonts/Kelson Sans Bold RU", "fonts/Kelson Sans Light RU"}) {
        auto f = Font::Load(face);
        ASSERT_TRUE(f);
        for (const char* text : texts) {
            std::string_view t(text);
            for (size_t i = 0; i < t.size();) {
                char32_t ch = utf8::Next(t, i);
                CharacterInfo info;
                // The result tells whether the face itself has the character. The info is filled
                // in either way, as the private-use case below relies on.
                EXPECT_TRUE(f->GetCharacterInfo(ch, info, 20))
                    << face << " U+" << std::hex << static_cast<int>(ch);
                EXPECT_GT(info.advance, 0);
                // A space moves the pen but has no ink, so the width check would fail on it.
                if (ch == ' ') continue;
                EXPECT_GT(info.maxX - info.minX, 0) << face << " U+" << std::hex << static_cast<int>(ch);
            }
        }
    }
    CharacterInfo info;
    EXPECT_FALSE(font->GetCharacterInfo(0xE000, info, 20)) << "a private-use character is missing";
    EXPECT_GT(info.maxX - info.minX, 0) << "and is drawn as the missing box";
}

TEST_F(GuiTextTest, MeasuringAddsUpTheAdvancesOfEachStyleAndSize) {
    // The expected values come from the same glyph advances the layout uses, so the checks hold
    // for whatever pixel widths the installed font gives.
    TextSettings s = Settings(16);
    EXPECT_FLOAT_EQ(TextLayout::Measure("Привет, Çağ", s).x, Advances("Привет, Çağ", 16));
    EXPECT_FLOAT_EQ(TextLayout::Measure("abc", s).y, font->lineHeight(16));
    EXPECT_FLOAT_EQ(TextLayout::Measure("<b>abc</b>", s).x, Advances("abc", 16, FontStyle::Bold));
    EXPECT_GT(Advances("abc", 16, FontStyle::Bold), Advances("abc", 16));
    // The tag changes the size for "b" alone; "a" keeps the 16 from the settings.
    EXPECT_FLOAT_EQ(TextLayout::Measure("a<size=40>b</size>", s).x, Advances("a", 16) + Advances("b", 40));
    EXPECT_FLOAT_EQ(TextLayout::Measure("a<size=40>b</size>", s).y, font->lineHeight(40))
        << "the tallest size";
    EXPECT_FLOAT_EQ(TextLayout::Measure("ab\nc", s).y, 2.0f * font->lineHeight(16));
    EXPECT_FLOAT_EQ(TextLayout::Measure("ab  ", s).x, Advances("ab", 16)) << "trailing spaces take no width";
    // With markup off the tag is three ordinary characters and takes up their width.
    s.richText = false;
    EXPECT_FLOAT_EQ(TextLayout::Measure("<b>", s).x, Advances("<b>", 16));

    GUIStyle style;
    style.font = font;
    style.fontSize = 16;
    // The expected sizes below add 3 + 5 = 8 to the width and 2 + 4 = 6 to the height.
    style.padding = {3, 5, 2, 4};
    Vector2 size = style.CalcSize(GUIContent("Hi"));
    EXPECT_FLOAT_EQ(size.x, Advances("Hi", 16) + 8);
    EXPECT_FLOAT_EQ(size.y, font->lineHeight(16) + 6);
    // A fixed width replaces the whole result, padding included, rather than adding to it.
    style.fixedWidth = 50;
    EXPECT_FLOAT_EQ(style.CalcSize(GUIContent("Hi")).x, 50);
}

TEST_F(GuiTextTest, NineAnchorsPlaceTheBlockOnWholePixels) {
    // The odd width and height can leave half a pixel when the text is centred, so the rounding
    // gets tested.
    const Rect r(100, 100, 201, 101);
    TextSettings s = Settings(16);
    const float w = static_cast<float>(Advances("Hi", 16)), h = static_cast<float>(font->lineHeight(16));
    // Left, centre and right. The centre is rounded to the nearest whole pixel, halves upwards: a
    // text 16 wide leaves 185, half of that is 92.5, and it starts at 193.
    const float xs[3] = {100, std::floor(100 + (201 - w) / 2 + 0.5f), 301 - w};
    const float ys[3] = {100, std::floor(100 + (101 - h) / 2 + 0.5f), 201 - h};
    for (int a = 0; a < 9; ++a) {
        // The cast relies on the anchors being numbered row by row from the top, left to right: 5
        // is column 5 % 3 = 2, the right, in row 5 / 3 = 1, the middle.
        s.alignment = static_cast<TextAnchor>(a);
        TextLayout l = TextLayout::Build("Hi", s, r);
        ASSERT_EQ(l.lines().size(), 1u);
        EXPECT_FLOAT_EQ(static_cast<float>(l.lines()[0].x), xs[a % 3]) << "anchor " << a;
        EXPECT_FLOAT_EQ(static_cast<float>(l.lines()[0].top), ys[a / 3]) << "anchor " << a;
        for (const auto& q : l.quads()) {
            EXPECT_EQ(q.rect.x, std::floor(q.rect.x));
            EXPECT_EQ(q.rect.y, std::floor(q.rect.y));
        }
    }
}

TEST_F(GuiTextTest, WordWrapBreaksAtSpacesAndInsideLongWords) {
    TextSettings s = Settings(16);
    s.wordWrap = true;
    // Captures `s` by reference, so turning word wrap off further down also changes what this
    // lambda builds.
    auto lineTexts = [&](std::string_view text, float width) {
        TextLayout l = TextLayout::Build(text, s, Rect(0, 0, width, 100));
        std::vector<std::string> out;
        for (const auto& line : l.lines()) {
            std::string t;
            // A line is a range in the layout's list of characters, not in the bytes of the text,
            // so the string is put together again one character at a time.
            for (int k = line.first; k < line.first + line.count; ++k) utf8::Append(t, l.chars()[k].ch);
            out.push_back(t);
        }
        return out;
    };
    float twoWords = static_cast<float>(Advances("aaa bbb", 16)) + 1;
    // The space at the break stays at the end of the first line instead of opening the second.
    EXPECT_EQ(lineTexts("aaa bbb ccc", twoWords), (std::vector<std::string>{"aaa bbb ", "ccc"}));
    // The newline likewise belongs to the line it ends.
    EXPECT_EQ(lineTexts("aaa\nbbb", 1000), (std::vector<std::string>{"aaa\n", "bbb"}));
    // Exactly four characters wide: a line that fills the width to the last pixel still fits, so
    // nine characters split into 4, 4 and 1.
    float fourChars = static_cast<float>(Advances("wwww", 16));
    EXPECT_EQ(lineTexts("wwwwwwwww", fourChars), (std::vector<std::string>{"wwww", "wwww", "w"}));
    EXPECT_EQ(lineTexts("wwwwwwwww", 1), (std::vector<std::string>(9, "w"))) << "at least a character a line";
    s.wordWrap = false;
    EXPECT_EQ(lineTexts("aaa bbb ccc", twoWords), (std::vector<std::string>{"aaa bbb ccc"}));
}

TEST_F(GuiTextTest, CaretPositionsFollowTheAdvances) {
    TextSettings s = Settings(16);
    TextLayout l = TextLayout::Build("aШc", s, Rect(10, 20, 300, 30));
    // Caret indices count characters, not bytes. "Ш" takes two bytes in UTF-8, yet the end of this
    // text is index 3.
    int a = Advances("a", 16), sha = Advances("Ш", 16);
    EXPECT_FLOAT_EQ(l.CaretRect(0).x, 10);
    EXPECT_FLOAT_EQ(l.CaretRect(2).x, 10 + a + sha);
    EXPECT_FLOAT_EQ(l.CaretRect(3).x, 10 + a + sha + Advances("c", 16));
    EXPECT_FLOAT_EQ(l.CaretRect(2).height, font->lineHeight(16));
    // A click picks the nearest gap between characters, so one pixel into the second character
    // still gives the gap before it.
    EXPECT_EQ(l.CaretIndexAt(Vector2(10 + a + 1, 25)), 1) << "just right of the first character";
    EXPECT_EQ(l.CaretIndexAt(Vector2(10 + a + sha - 1, 25)), 2) << "past the middle of the second";
    // Points beyond either end of the line give the last or the first index.
    EXPECT_EQ(l.CaretIndexAt(Vector2(500, 25)), 3);
    EXPECT_EQ(l.CaretIndexAt(Vector2(0, 25)), 0);
}

TEST_F(GuiTextTest, AFullAtlasStartsOverInTheNextFrame) {
    auto f = Font::FromFile(font->file());
    const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Glyphs at the largest sizes until one finds no room.
    int size = Font::kMaxSize + 1;
    while (!Logged("glyph atlas is full") && size > Font::kMaxSize - 40)
        f->RequestCharactersInTexture(text, --size);
    // From here on `size` is the size at which room ran out. Had the loop ended without that, the
    // checks below would mean nothing.
    ASSERT_TRUE(Logged("glyph atlas is full"));
    EXPECT_EQ(f->pages().size(), static_cast<size_t>(Font::kMaxPages));
    char32_t left = 0;
    // The text is plain ASCII, so each byte is one character. A negative page marks a glyph that
    // got no place in the atlas.
    for (const char* c = text; *c && !left; ++c)
        if (f->GetGlyph(static_cast<char32_t>(*c), size, FontStyle::Normal).page < 0)
            left = static_cast<char32_t>(*c);
    ASSERT_NE(left, 0u) << "a glyph without a picture this frame";
    // The atlas starts over at a frame's change, not in the middle of one, so the same request
    // succeeds after a step.
    Step(1);
    const Glyph& g = f->GetGlyph(left, size, FontStyle::Normal);
    EXPECT_EQ(g.page, 0) << "the atlas started over";
    EXPECT_GT(g.width, 0);
}

}  // namespace
