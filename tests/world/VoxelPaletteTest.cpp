// The block palette: sampling the palette picture, index and colour look-ups, nearest colours, the
// colour cube and its ".p3d" file, and the built-in pictures the atlas and palette are made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempDir.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelPalette.h"

namespace fs = std::filesystem;

namespace {

// Drives the static palette through its calls and compares its 102 colours, its cube and its file
// with values worked out by hand. A picture fills the colour array, look-ups turn colours into
// indices and back, and the cube holds one index for each 8-bit red, green and blue. All of this
// lives in statics, so what one step writes is seen by the next, and the order of steps within a
// test matters. The fixture collects log messages and points the data folder at a temporary
// directory, so that refusals can be checked by their text and files by their path.
class VoxelPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback captures this fixture, so the subscription must end in TearDown, before the
        // fixture and its log are destroyed.
        m_token = Debug::Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { m_log.push_back(m); });
        Application::SetPersistentDataPath(m_dir.path());
    }
    void TearDown() override { Debug::Unsubscribe(m_token); }
    bool Logged(const std::string& part) const {
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& m) { return m.find(part) != m.npos; });
    }
    // A cube whose entries are easy to tell apart.
    static std::vector<uint8_t> PatternCube() {
        // Each value stays below 102, so it is a valid palette index and can't be mistaken for the
        // 255 that fills a short file. The i / 65536 term adds red once more: modulo 102 a step in
        // red or in green would otherwise both add 58, and a cube with the two swapped would look
        // the same. With it red adds 59, so (3, 200, 9) holds 8 while (200, 3, 9) holds 1.
        std::vector<uint8_t> cube(VoxelPalette::kPalette3DSize);
        for (size_t i = 0; i < cube.size(); ++i) cube[i] = static_cast<uint8_t>((i * 7 + i / 65536) % 102);
        return cube;
    }

    testsupport::TempDir m_dir;
    std::vector<std::string> m_log;

private:
    int m_token = 0;
};

// A picture whose pixel (x, y) is (x, y, 7, 255 - x).
Rgba8Image Coordinates(int w, int h) {
    Rgba8Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The casts wrap past 255, so x = 256 gives red 0 again. The samples compared in these
            // tests stay at x = 202 or below, where each x has its own red.
            uint8_t* px = img.At(x, y);
            px[0] = static_cast<uint8_t>(x);
            px[1] = static_cast<uint8_t>(y);
            px[2] = 7;
            px[3] = static_cast<uint8_t>(255 - x);
        }
    return img;
}

Color At(int x, int y) {
    return Color(x / 255.0f, y / 255.0f, 7 / 255.0f, (255 - x) / 255.0f);
}

// Index i comes from column 2 * (i % (w / 2)) and row h - 1 - 2 * (i / (w / 2)), the highest y
// first. At 10 x 6 a row gives 5 samples, so index 5 starts the second sampled row at (0, 3) and
// index 14 is (8, 1). At 250 x 4 there are 250 samples for 102 entries, and sampling stops inside
// the first row.
TEST_F(VoxelPaletteTest, SamplesEverySecondPixelOfEverySecondRowFromTheTop) {
    struct Case {
        int w, h;
        std::vector<std::array<int, 3>> samples;  // palette index, x, y
        int filled;
    } cases[] = {
        {204, 2, {{0, 0, 1}, {1, 2, 1}, {50, 100, 1}, {101, 202, 1}}, 102},
        {10, 6, {{0, 0, 5}, {4, 8, 5}, {5, 0, 3}, {14, 8, 1}}, 15},
        {250, 4, {{101, 202, 3}}, 102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        std::fill(std::begin(VoxelPalette::p), std::end(VoxelPalette::p), Color());
        VoxelPalette::Pars(Coordinates(c.w, c.h));
        for (const auto& s : c.samples) EXPECT_EQ(VoxelPalette::p[s[0]], At(s[1], s[2])) << "index " << s[0];
        // With all 102 entries filled there is no next one, and reading p[102] would run past the
        // array.
        if (c.filled < VoxelPalette::kColorCount) {
            EXPECT_EQ(VoxelPalette::p[c.filled], Color()) << "entries past the samples stay as they were";
        }
    }

    // The picture still claims 204 x 2 but holds too little data for it. It must be refused as a
    // whole, with a message, before a single entry is written.
    Rgba8Image broken = Coordinates(204, 2);
    broken.pixels.resize(100);
    std::fill(std::begin(VoxelPalette::p), std::end(VoxelPalette::p), Color());
    VoxelPalette::Pars(broken);
    EXPECT_EQ(VoxelPalette::p[0], Color());
    EXPECT_TRUE(Logged("palette picture"));
}

// Needs a palette that is not yet loaded and tiled mode off at the start. The first Init must
// leave loaded false, or the second one would be skipped.
TEST_F(VoxelPaletteTest, InitTakesThePictureOnceInTiledModeOnly) {
    Rgba8Image picture = Coordinates(204, 2);
    VoxelPalette::Init(picture, false);
    EXPECT_FALSE(VoxelPalette::loaded);
    EXPECT_EQ(VoxelPalette::p[1], Color()) << "outside tiled mode the palette stays transparent black";

    VoxelAtlas::TiledSideMode = true;
    VoxelPalette::Init(picture, false);
    EXPECT_TRUE(VoxelPalette::loaded);
    EXPECT_EQ(VoxelPalette::p[1], At(2, 1));
    // This picture has four rows, so taking it would put (2, 3) into entry 1 instead of (2, 1),
    // and the green value would give the reload away.
    VoxelPalette::Init(Coordinates(300, 4), false);
    EXPECT_EQ(VoxelPalette::p[1], At(2, 1)) << "a second Init changes nothing";
}

TEST_F(VoxelPaletteTest, InitReadsTheBuiltInPicture) {
    VoxelAtlas::TiledSideMode = true;
    VoxelPalette::Init(false);
    ASSERT_TRUE(VoxelPalette::loaded);
    ASSERT_TRUE(VoxelPalette::palette);
    EXPECT_EQ(VoxelPalette::palette->width(), 204);
    EXPECT_EQ(VoxelPalette::palette->height(), 2);
    EXPECT_FALSE(Logged("palette picture"));

    // The generator's table: 102 distinct opaque colours, twelve greys from white to black first.
    EXPECT_EQ(VoxelPalette::p[0], Color(1, 1, 1, 1));
    EXPECT_EQ(VoxelPalette::p[11], Color(0, 0, 0, 1));
    for (int i = 0; i < VoxelPalette::kColorCount; ++i) {
        EXPECT_EQ(VoxelPalette::p[i].a, 1.0f) << i;
        // The look-up by colour returns the first match, so getting i back shows that no earlier
        // entry has the same red, green and blue.
        EXPECT_EQ(VoxelPalette::GetColor(VoxelPalette::p[i]), i) << "colour " << i << " is not unique";
    }
}

TEST_F(VoxelPaletteTest, MissingPictureIsLoggedAndLeavesThePaletteUnloaded) {
    fs::path root = engine::Resources::Root();
    engine::Resources::SetRoot(m_dir.path());
    // Without this a palette texture loaded by an earlier test could come from the cache, and the
    // empty root would go unnoticed. The checks up to the point where the root is restored are
    // EXPECTs, so a failed one does not leave the test with the root still changed.
    engine::Texture2D::ClearCache();
    VoxelAtlas::TiledSideMode = true;
    VoxelPalette::Init(true);
    EXPECT_TRUE(Logged("no palette picture \"Textures/palette\""));
    EXPECT_FALSE(VoxelPalette::loaded);
    EXPECT_EQ(VoxelPalette::GetColor(5), Color());
    EXPECT_TRUE(VoxelPalette::m_Palette3D.empty()) << "no cube is built from an empty palette";
    EXPECT_FALSE(fs::exists(m_dir.path() / "Palettes"));

    // Once the picture is there, the next Init takes it.
    engine::Resources::SetRoot(root);
    // A failed Init leaves loaded false, which is what lets this one try again.
    VoxelPalette::Init(false);
    EXPECT_TRUE(VoxelPalette::loaded);
    EXPECT_EQ(VoxelPalette::p[0], Color(1, 1, 1, 1));
}

TEST_F(VoxelPaletteTest, IndexAndColourLookups) {
    for (int i = 0; i < VoxelPalette::kColorCount; ++i)
        VoxelPalette::p[i] = Color(i / 255.0f, 0.5f, 0.25f, 1);
    // Makes entry 40 a duplicate, so that the look-up by colour has to choose between 30 and 40.
    VoxelPalette::p[40] = VoxelPalette::p[30];

    // An index outside 0 to 101 gives entry 0. That includes 255, the index a short cube file
    // leaves in its missing part.
    struct IndexCase {
        int index, colourOf;
    } indexCases[] = {{0, 0}, {57, 57}, {101, 101}, {102, 0}, {255, 0}, {-1, 0}};
    for (const auto& c : indexCases)
        EXPECT_EQ(VoxelPalette::GetColor(c.index), VoxelPalette::p[c.colourOf]) << c.index;

    // The match has to be exact: 1e-7 more blue already misses. A miss returns 0, so the result
    // alone does not tell it from a match with entry 0.
    struct ColourCase {
        Color color;
        int index;
    } colourCases[] = {
        {Color(12 / 255.0f, 0.5f, 0.25f, 1), 12},
        {Color(12 / 255.0f, 0.5f, 0.25f, 0), 12},  // alpha takes no part
        {Color(30 / 255.0f, 0.5f, 0.25f, 1), 30},  // the first of two equal entries
        {Color(12 / 255.0f, 0.5f, 0.2500001f, 1), 0},
        {Color(1, 1, 1, 1), 0},
    };
    for (const auto& c : colourCases) EXPECT_EQ(VoxelPalette::GetColor(c.color), c.index);

    VoxelPalette::SetColor(VoxelPalette::p[77]);
    EXPECT_EQ(VoxelPalette::currp, 77);
    EXPECT_EQ(VoxelPalette::GetColor(), VoxelPalette::p[77]);
    // The current index is set directly, past the range, and reading it falls back to entry 0 like
    // the look-up by index.
    VoxelPalette::currp = 200;
    EXPECT_EQ(VoxelPalette::GetColor(), VoxelPalette::p[0]);
}

TEST_F(VoxelPaletteTest, NearestColourPrefersTheLowerOfEquallyNearEntries) {
    // White lies far from the dark test colours, so only entries 3, 7, 9 and 20 compete for them.
    // Red 5 is 5 away from both 3 and 7 and goes to 3, while red 6 is 6 from 3 but 4 from 7 and
    // goes to 7.
    std::fill(std::begin(VoxelPalette::p), std::end(VoxelPalette::p), Color(1, 1, 1, 1));
    VoxelPalette::p[3] = Color(0, 0, 0, 1);
    VoxelPalette::p[7] = Color(10 / 255.0f, 0, 0, 1);
    VoxelPalette::p[9] = Color(0, 0, 0, 1);
    VoxelPalette::p[20] = Color(0, 200 / 255.0f, 0, 1);
    struct Case {
        int r, g, b, index;
    } cases[] = {
        {5, 0, 0, 3},  // exactly between 3 and 7
        {0, 0, 0, 3},  // 3 and 9 are the same colour
        {6, 0, 0, 7},    {20, 0, 0, 7},
        {0, 150, 0, 20}, {255, 255, 255, 0},  // every other entry is white: the first wins
    };
    for (const auto& c : cases)
        EXPECT_EQ(VoxelPalette::GetColorNear(c.r, c.g, c.b), c.index) << c.r << "," << c.g << "," << c.b;
}

TEST_F(VoxelPaletteTest, CubeLookupsTruncateAndStayInRange) {
    // Entry i has red 2 * i, so red 41 lies between entry 20 with 40 and entry 21 with 42. The tie
    // goes to 20, and 20 also wins if rounding makes the component 40.
    for (int i = 0; i < VoxelPalette::kColorCount; ++i) VoxelPalette::p[i] = Color(i * 2 / 255.0f, 0, 0, 1);
    // Without a cube, the nearest index the cube would hold.
    EXPECT_EQ(VoxelPalette::GetColor3D(Color(41 / 255.0f, 0, 0, 1)), 20);
    EXPECT_EQ(VoxelPalette::GetColor3D(Color(-3, 0, 0, 1)), 0);

    VoxelPalette::m_Palette3D = PatternCube();
    auto cube = [](int r, int g, int b) { return VoxelPalette::m_Palette3D[r * 65536 + g * 256 + b]; };
    // Components are clamped to 0 to 1, multiplied by 255 and cut off: 0.5 gives 127.5 and so 127,
    // 0.999 gives 254, 2 gives 255 and -1 gives 0. Alpha plays no part.
    struct Case {
        Color color;
        int r, g, b;
    } cases[] = {
        {Color(0, 0, 0, 1), 0, 0, 0},
        {Color(1, 1, 1, 1), 255, 255, 255},
        {Color(0.5f, 0.25f, 0.999f, 0), 127, 63, 254},
        {Color(2, -1, 0.1f, 1), 255, 0, 25},
    };
    for (const auto& c : cases) EXPECT_EQ(VoxelPalette::GetColor3D(c.color), cube(c.r, c.g, c.b)) << c.r;

    // Unlike the cube look-up, 0.5 becomes 128 here and 0.25 becomes 64. Red is the lowest byte,
    // green the second and blue the third.
    EXPECT_EQ(VoxelPalette::RGBToInt(Color(0.5f, 0.25f, 0, 1)), 128 | (64 << 8));
    EXPECT_EQ(VoxelPalette::RGBToInt(Color(1, 0, 1, 1)), 255 | (255 << 16))
        << "a full component stays in its byte";
}

TEST_F(VoxelPaletteTest, CubeFileRoundTripUnderTheDataFolder) {
    VoxelPalette::m_Debug = true;
    // Must come before the first save, which creates the Palettes folder. Afterwards a missing
    // file gives the other message, checked further down with "other".
    EXPECT_FALSE(VoxelPalette::LoadPalette3D("palette"));
    EXPECT_TRUE(Logged("Can't loading palette3D. Directory no exists: "));

    std::vector<uint8_t> written = PatternCube();
    VoxelPalette::m_Palette3D = written;
    ASSERT_TRUE(VoxelPalette::SavePalette3D("palette"));
    fs::path file = m_dir.path() / "Palettes" / "palette.p3d";
    EXPECT_EQ(VoxelPalette::GetPalettes3DPath("palette"), m_dir.path().string() + "/Palettes/palette.p3d");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), VoxelPalette::kPalette3DSize);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    {
        // Red outermost, blue innermost.
        std::ifstream in(file, std::ios::binary);
        in.seekg(3 * 65536 + 200 * 256 + 9);
        EXPECT_EQ(in.get(), written[3 * 65536 + 200 * 256 + 9]);
    }

    // Emptied so that the comparison below can only succeed with data read back from the file.
    VoxelPalette::m_Palette3D.clear();
    ASSERT_TRUE(VoxelPalette::LoadPalette3D("palette"));
    EXPECT_TRUE(VoxelPalette::m_Palette3D == written);
    EXPECT_TRUE(Logged("Palette3D saved: "));
    EXPECT_TRUE(Logged("Palette3D loaded: "));

    EXPECT_FALSE(VoxelPalette::LoadPalette3D("other"));
    EXPECT_TRUE(Logged("Can't loading palette3D. File no exists: "));

    // A short file loads, its missing part as index 255.
    fs::resize_file(file, 1000);
    ASSERT_TRUE(VoxelPalette::LoadPalette3D("palette"));
    EXPECT_EQ(VoxelPalette::m_Palette3D.size(), VoxelPalette::kPalette3DSize);
    // Entry 999 is the last one the file still holds. The cube was full from the earlier load,
    // where entry 1000 was 64, so 255 also shows that no old data shines through.
    EXPECT_EQ(VoxelPalette::m_Palette3D[999], written[999]);
    EXPECT_EQ(VoxelPalette::m_Palette3D[1000], 255);
}

TEST_F(VoxelPaletteTest, CubeFileNamesArePlainFileNames) {
    // With a full cube, a refused save can only be due to the name.
    VoxelPalette::m_Palette3D = PatternCube();
    for (const char* name : {"../palette", "a/b", "..", ".", "x\\y", "/tmp/palette"}) {
        EXPECT_FALSE(VoxelPalette::SavePalette3D(name)) << name;
        EXPECT_FALSE(VoxelPalette::LoadPalette3D(name)) << name;
    }
    EXPECT_FALSE(VoxelPalette::SavePalette3D(""));
    // These are the places "../palette" and "a/b" would have reached if the name were simply
    // joined to the Palettes folder.
    EXPECT_FALSE(fs::exists(m_dir.path() / "palette.p3d"));
    EXPECT_FALSE(fs::exists(m_dir.path() / "Palettes" / "a"));

    VoxelPalette::m_Palette3D.clear();
    EXPECT_FALSE(VoxelPalette::SavePalette3D("palette")) << "nothing to save";
}

// Width and height from a PNG's header.
std::array<uint32_t, 2> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Starts as zeros, so a short or missing file fails the signature check below instead of
    // causing a read past the end.
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    // PNG numbers are big-endian. The 8-byte signature and the length and type of the first chunk
    // come before the width at byte 16 and the height at byte 20.
    auto be = [&](int at) {
        return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
               static_cast<uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    EXPECT_EQ(std::string(head.begin() + 1, head.begin() + 4), "PNG");
    return {be(16), be(20)};
}

TEST(VoxelPictures, BuiltInAtlasAndPaletteHaveTheirLayouts) {
    auto atlas = engine::Resources::Resolve("Textures/atlas", {".png"});
    auto palette = engine::Resources::Resolve("Textures/palette", {".png"});
    // Both results are dereferenced below, so a picture that was not found has to end the test
    // here.
    ASSERT_TRUE(atlas && palette);
    EXPECT_EQ(PngSize(*atlas), (std::array<uint32_t, 2>{256, 256}));
    EXPECT_EQ(PngSize(*palette), (std::array<uint32_t, 2>{204, 2}));
}

}  // namespace
