// The block atlas: categories by engine mode, tile corners, tops and bottoms, the tiled groups and
// their texture coordinates, the tiled picture made from the atlas pixels, and the textures and
// materials Init loads and makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "core/EngineSettings.h"
#include "engine/resources/Resources.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VoxelWorld.h"
#include "world/MapAutoload.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"

namespace {

// One tile's share of an atlas of 16 x 16 tiles. 0.0625 is exact in a float, so the corners made
// from it carry no rounding error.
constexpr float k16 = 1.0f / 16.0f;

class VoxelAtlasTest : public ::testing::Test {
protected:
    // The tables are static and outlive a test, and Init does nothing while loaded is set or
    // voxelplayer is off. Both flags are therefore forced here, and the mode is applied first
    // because Init builds its tables from it.
    static void InitIn(EngineMode mode) {
        EngineSettings::ApplyEngineMode(mode);
        Controll::voxelplayer = true;
        VoxelAtlas::loaded = false;
        VoxelAtlas::m_BlockSideTiles.clear();
        // The tiled sizes and side tiles go too, so that a test in Classic mode can't see what an
        // earlier tiled Init left behind.
        VoxelAtlas::m_AtlasSizeInTiledGroups = VoxelAtlas::m_MaxAtlasTiledGroups = 0;
        VoxelAtlas::Init();
    }
    // InitIn, skipped while the last one was in the same mode (a tiled Init makes a 2048 x 2048
    // picture, so tables of cases keep their cases of one mode together).
    void InitInOnce(EngineMode mode) {
        if (m_lastMode && *m_lastMode == mode) return;
        InitIn(mode);
        m_lastMode = mode;
    }
    // Empty at the start of each test, since the framework makes a new fixture object for each
    // one. The first InitInOnce of a test therefore does run Init, whatever mode the test before
    // it used.
    std::optional<EngineMode> m_lastMode;
    // The corners of tile t in the atlas, in the order the tables keep them.
    static VoxelAtlas::UV4 Tile(int t) {
        // Tiles are counted from the top row, but v grows upwards, so the row is turned over. Tile
        // 17 is column 1 of row 1: uL = 1/16 and vB = (15 - 1)/16 = 0.875.
        float uL = (t % 16) * k16, vB = (15 - t / 16) * k16;
        // The order is bottom right, top right, top left, bottom left. The tests below rely on
        // corner 3 being the tile's origin.
        return {Vector2(uL + k16, vB), Vector2(uL + k16, vB + k16), Vector2(uL, vB + k16), Vector2(uL, vB)};
    }
};

TEST_F(VoxelAtlasTest, InitWorksOnceAndOnlyInTheVoxelWorld) {
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
    Controll::voxelplayer = false;
    VoxelAtlas::loaded = false;
    // Air is a marker: an Init that ran in this glass mode would make type 34 GlassDynamic, so
    // finding Air afterwards shows that the tables were left alone.
    VoxelAtlas::BlockCategories[34] = BlockCategory::Air;
    VoxelAtlas::Init();
    EXPECT_FALSE(VoxelAtlas::loaded);
    EXPECT_EQ(VoxelAtlas::BlockCategories[34], BlockCategory::Air);

    Controll::voxelplayer = true;
    VoxelAtlas::Init();
    EXPECT_TRUE(VoxelAtlas::loaded);
    // A second Init in another mode changes nothing.
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimization);
    VoxelAtlas::Init();
    // A fresh Init in ClassicWithOptimization would give Standard here, so GlassDynamic can only
    // come from the first Init.
    EXPECT_EQ(VoxelAtlas::BlockCategories[34], BlockCategory::GlassDynamic);
}

TEST_F(VoxelAtlasTest, CategoriesByEngineMode) {
    struct Case {
        EngineMode mode;
        int type;
        BlockCategory category;
    } cases[] = {
        {EngineMode::ClassicWithOptimizationAndGlass, 0, BlockCategory::Air},
        {EngineMode::ClassicWithOptimizationAndGlass, 1, BlockCategory::Standard},
        {EngineMode::ClassicWithOptimizationAndGlass, 34, BlockCategory::GlassDynamic},
        {EngineMode::ClassicWithOptimizationAndGlass, 201, BlockCategory::GlassStatic},
        {EngineMode::ClassicWithOptimizationAndGlass, 255, BlockCategory::Standard},
        {EngineMode::ClassicWithOptimization, 34, BlockCategory::Standard},
        {EngineMode::Battleroyale, 201, BlockCategory::Standard},
        {EngineMode::Classic, 0, BlockCategory::Air},
    };
    for (const auto& c : cases) {
        // The cases are sorted by mode, so these eight need four Inits.
        InitInOnce(c.mode);
        EXPECT_EQ(VoxelAtlas::BlockCategories[c.type], c.category)
            << "mode " << static_cast<int>(c.mode) << " type " << c.type;
    }
    // The range reaches far past type 255. The types inside it must still be set, up to 255, and
    // type 249 just below its start must keep its category.
    VoxelAtlas::SetBlocksCategories(BlockCategory::GlassStatic, 250, 400);
    EXPECT_EQ(VoxelAtlas::BlockCategories[255], BlockCategory::GlassStatic);
    EXPECT_EQ(VoxelAtlas::BlockCategories[249], BlockCategory::Standard);
}

TEST_F(VoxelAtlasTest, TileTablesCountRowsFromTheTop) {
    InitIn(EngineMode::Classic);
    // The tiles sit where the row arithmetic turns: both ends of the top row, the start of the
    // second row, and both ends of the bottom row.
    for (int t : {0, 8, 15, 16, 17, 240, 255}) {
        SCOPED_TRACE(t);
        VoxelAtlas::UV4 corners = Tile(t);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(VoxelAtlas::blockuv[t][k], corners[k]) << "corner " << k;
            EXPECT_EQ(VoxelAtlas::blockuvhard[t][k], corners[k]) << "corner " << k;
        }
        // The hard table keeps six corners, one for each vertex of two separate triangles. The
        // last two repeat corners 0 and 2, which gives the triangles 0, 1, 2 and 3, 0, 2.
        EXPECT_EQ(VoxelAtlas::blockuvhard[t][4], corners[0]);
        EXPECT_EQ(VoxelAtlas::blockuvhard[t][5], corners[2]);
        // The rectangle starts at the bottom-left corner, which is corner 3, and is one tile wide
        // and high.
        EXPECT_FLOAT_EQ(VoxelAtlas::blocktx[t].x, corners[3].x);
        EXPECT_FLOAT_EQ(VoxelAtlas::blocktx[t].y, corners[3].y);
        EXPECT_FLOAT_EQ(VoxelAtlas::blocktx[t].width, k16);
        EXPECT_FLOAT_EQ(VoxelAtlas::blocktx[t].height, k16);
    }
    // Tile 0 is the top-left tile, tile 255 the bottom-right one.
    EXPECT_EQ(VoxelAtlas::blockuv[0][2], Vector2(0, 1));
    EXPECT_EQ(VoxelAtlas::blockuv[255][0], Vector2(1, 0));
}

TEST_F(VoxelAtlasTest, FaceTilesOutsideTiledMode) {
    InitIn(EngineMode::Classic);
    // A side face shows tile type - 1, so type 256 ends at tile 255. Faces 4 and 5 are the top and
    // bottom: some types have a top of their own, counted back from the end of the atlas (type 2
    // gives 256 - 2 = 254), and the bottoms of types 1, 2 and 4 show tile 8. Type 60 has no top of
    // its own and shows its side tile 59.
    struct Case {
        int type, face, tile;
    } cases[] = {
        {1, 0, 0},   {1, 4, 255}, {1, 5, 8}, {2, 4, 254}, {2, 5, 8}, {4, 5, 8},   {5, 4, 251},
        {5, 5, 251}, {8, 5, 248}, {8, 2, 7}, {9, 4, 8},   {9, 5, 8}, {60, 4, 59}, {256, 1, 255},
    };
    for (const auto& c : cases) {
        VoxelAtlas::UV4 expected = Tile(c.tile);
        const VoxelAtlas::UV4& uv = VoxelAtlas::GetUV(c.type, c.face);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(uv[k], expected[k]) << "type " << c.type << " face " << c.face << " corner " << k;
    }
    // Types outside 1 to 256 give zero coordinates instead of an index outside the tables.
    for (int type : {0, -3, 257}) {
        EXPECT_EQ(VoxelAtlas::GetUV(type, 4)[0], Vector2(0, 0)) << "type " << type;
        // The type of the second argument picks the overload: an int is a face, a bool asks for
        // the six-corner table. For a type out of range even true gives four corners, so a caller
        // can't count on six.
        EXPECT_EQ(VoxelAtlas::GetUV(type, true).size(), 4u);
    }
    EXPECT_EQ(VoxelAtlas::GetUV(3, true).size(), 6u);
    EXPECT_EQ(VoxelAtlas::GetUV(3, false)[1], Tile(2)[1]);
}

TEST_F(VoxelAtlasTest, TiledGroupsAndTheirCoordinates) {
    struct Case {
        EngineMode mode;  // 8- or 16-block chunks
        int face, type, countX, countY;
        // The group is counted from the top left like a tile, but in rows of 16 with 8-block
        // chunks and of 8 with 16-block chunks. The same face can thus have two numbers: the
        // bottom of type 2 is group 256 - 2 = 254 in the first and 64 - 2 = 62 in the second.
        int group;
        bool inset;
    } cases[] = {
        {EngineMode::ClassicWithOptimization, 5, 2, 1, 1, 254, true},  // the bottom of type 2 shows its top
        {EngineMode::ClassicWithOptimization, 4, 1, 1, 1, 255, true},
        {EngineMode::ClassicWithOptimization, 5, 8, 1, 1, 248, true},
        {EngineMode::ClassicWithOptimization, 0, 2, 1, 1, 1, true},
        {EngineMode::ClassicWithOptimization, 4, 9, 1, 1, 8, true},  // type 9: its own side tile on top
        {EngineMode::ClassicWithOptimization, 2, 52, 1, 1, 51, true},
        {EngineMode::ClassicWithOptimization, 4, 60, 1, 1, 0, true},  // no group of its own
        {EngineMode::ClassicWithOptimization, 0, 3, 4, 4, 2, true},
        {EngineMode::ClassicWithOptimization, 0, 3, 5, 1, 2, false},
        {EngineMode::ClassicWithOptimization, 0, 3, 1, 8, 2, false},
        {EngineMode::ClassicWithOptimization, 0, 0, 1, 1, 0, true},
        {EngineMode::ClassicWithOptimization, 7, 3, 1, 1, 0, true},
        {EngineMode::Battleroyale, 5, 2, 1, 1, 62, true},
        {EngineMode::Battleroyale, 4, 1, 16, 16, 63, false},
        {EngineMode::Battleroyale, 1, 53, 1, 1, 0, true},
        {EngineMode::Battleroyale, 1, 65, 1, 1, 0, true},  // beyond the group table
        {EngineMode::Battleroyale, 1, 255, 1, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "chunk " << (c.mode == EngineMode::Battleroyale ? 16 : 8) << " face " << c.face
                     << " type " << c.type << " " << c.countX << "x" << c.countY);
        // This has to come before the size check, because Init is what sets the number of groups
        // in a row.
        InitInOnce(c.mode);
        // A group is one chunk face of 16-pixel tiles. With 8 blocks it is 128 pixels wide and 16
        // groups fit in 2048; with 16 blocks it is 256 wide and 8 fit.
        int n = c.mode == EngineMode::Battleroyale ? 8 : 16;
        ASSERT_EQ(VoxelAtlas::m_AtlasSizeInTiledGroups, n);
        float unit = 1.0f / static_cast<float>(n);
        // The inset of 1/64 is 32 pixels, or two blocks. A face of up to 4 x 4 blocks starts that
        // far inside its group, so a 4-wide face covers blocks 2 to 6 of 8. A longer one, such as
        // 5 x 1, starts at the group's edge, which lets a full 16 x 16 face fill its group
        // exactly.
        float x = unit * (c.group % n) + (c.inset ? 1.0f / 64 : 0.0f);
        float y = unit * (n - 1 - c.group / n) + (c.inset ? 1.0f / 64 : 0.0f);
        // One block is 16 of 2048 pixels, which is 1/128 of the picture in either mode.
        float w = c.countX / 128.0f, h = c.countY / 128.0f;
        VoxelAtlas::UV4 uv = VoxelAtlas::GetUV_NewVoxel(c.face, c.type, c.countX, c.countY);
        EXPECT_EQ(uv[0], Vector2(x + w, y));
        EXPECT_EQ(uv[1], Vector2(x + w, y + h));
        EXPECT_EQ(uv[2], Vector2(x, y + h));
        EXPECT_EQ(uv[3], Vector2(x, y));
    }
}

TEST_F(VoxelAtlasTest, TilePixelOrigins) {
    // The origin is the tile's lower-left pixel. Tile 17 in a 256 picture is column 1 of row 1
    // from the top: x = 16 and y = 256 - 2 * 16 = 224. A picture of size 0 has no tiles in a row
    // and must give 0, 0 rather than a division by zero.
    struct Case {
        int tile, size, block, x, y;
    } cases[] = {
        {0, 256, 16, 0, 240},   {15, 256, 16, 240, 240},   {17, 256, 16, 16, 224},
        {255, 256, 16, 240, 0}, {3, 2048, 128, 384, 1920}, {0, 0, 16, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VoxelAtlas::GetTexPos(c.tile, c.size, c.block), engine::Vector2Int(c.x, c.y)) << c.tile;
}

TEST_F(VoxelAtlasTest, TiledPictureRepeatsEachTileOverItsGroup) {
    // Each source pixel says which tile it belongs to and where in the tile it sits.
    Rgba8Image atlas(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* px = atlas.At(x, y);
            // Pixel (20, 250) lies in column 1 of the top row, so its red is (15 - 15) * 16 + 1 =
            // 1, the tile's number.
            px[0] = static_cast<uint8_t>((15 - y / 16) * 16 + x / 16);
            px[1] = static_cast<uint8_t>(x % 16);
            px[2] = static_cast<uint8_t>(y % 16);
            // Full alpha on the source makes alpha 0 in the result a sure sign of a group that
            // nothing was copied into.
            px[3] = 255;
        }
    struct Case {
        EngineMode mode;
        int group, tile;  // tile -1: left empty
    } cases[] = {
        {EngineMode::ClassicWithOptimization, 0, 0},
        {EngineMode::ClassicWithOptimization, 51, 51},
        {EngineMode::ClassicWithOptimization, 255, 255},
        {EngineMode::ClassicWithOptimization, 248, 248},
        {EngineMode::ClassicWithOptimization, 52, -1},
        {EngineMode::ClassicWithOptimization, 247, -1},
        {EngineMode::Battleroyale, 63, 255},
        {EngineMode::Battleroyale, 62, 254},
        {EngineMode::Battleroyale, 17, 17},
        {EngineMode::Battleroyale, 55, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " group " << c.group);
        // Applying the mode is enough without Init: the function gets its source as an argument,
        // and the mode sets the chunk size that decides the layout. The edge below must be worked
        // out after this call for the same reason.
        EngineSettings::ApplyEngineMode(c.mode);
        Rgba8Image tiled = VoxelAtlas::BuildTiledAtlasPixels(atlas);
        ASSERT_EQ(tiled.width, 2048);
        ASSERT_TRUE(tiled.Valid());
        int edge = VoxelMap::CHUNK_SIZE * 16, n = 2048 / edge;
        // Group 51 with 16 in a row is column 3 of row 3, so it starts at x = 384 and y = (15 - 3)
        // * 128 = 1536.
        int gx = (c.group % n) * edge, gy = (n - 1 - c.group / n) * edge;
        // The last pixel of the edge belongs to the last copy of the tile: 127 % 16 = 15. A tile
        // stretched over the group, or copied just once, would fail there.
        for (int py : {0, 5, edge - 1})
            for (int px : {0, 9, edge - 1}) {
                const uint8_t* got = tiled.At(gx + px, gy + py);
                if (c.tile < 0) {
                    EXPECT_EQ(got[3], 0) << px << "," << py;
                    continue;
                }
                // With 64 groups the last ones still show the last atlas tiles, 63 showing 255 and
                // 62 showing 254, while low groups such as 17 keep their own number.
                EXPECT_EQ(got[0], c.tile) << px << "," << py;
                EXPECT_EQ(got[1], px % 16) << px << "," << py;
                EXPECT_EQ(got[2], py % 16) << px << "," << py;
            }
    }
    EXPECT_EQ(VoxelAtlas::BuildTiledAtlasPixels(Rgba8Image()).At(0, 0)[3], 0) << "no source, empty picture";
}

// Init with the engine running, so the map loader's component can take the preview.
class VoxelAtlasPictureTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The root is kept because a test may point it at an empty folder, and the tests after it
        // need the real one.
        m_root = engine::Resources::Root();
        preview = GameObject::Create("MapAutoload")->AddComponent<MapAutoload>();
    }
    void TearDown() override {
        engine::Resources::SetRoot(m_root);
        // The caches are emptied so that pictures and materials loaded or changed here don't reach
        // the next test, and before the base class takes the engine down.
        engine::Texture2D::ClearCache();
        engine::Material::ClearCache();
        EngineFixture::TearDown();
    }
    static void InitIn(EngineMode mode) { testsupport::UseVoxelMode(mode); }
    MapAutoload* preview = nullptr;

private:
    std::filesystem::path m_root;
};

TEST_F(VoxelAtlasPictureTest, ClassicModeShowsTheAtlasThroughACopyOfItsMaterial) {
    ASSERT_EQ(MapAutoload::m_Instance, preview);
    // The pointer is static and may still hold the material of an earlier glass mode, which would
    // spoil the check for no glass below.
    VoxelAtlas::glass.reset();
    InitIn(EngineMode::Classic);
    auto atlas = engine::Texture2D::Load("Textures/atlas");
    ASSERT_TRUE(atlas);
    // Load hands out the cached picture, so comparing pointers shows that Init took this very
    // texture and made no copy.
    EXPECT_EQ(VoxelAtlas::tex, atlas);
    EXPECT_EQ(atlas->width(), 256);
    EXPECT_EQ(atlas->height(), 256);
    EXPECT_EQ(preview->m_AtlasTexture, atlas);

    ASSERT_TRUE(VoxelAtlas::mat);
    EXPECT_NE(VoxelAtlas::mat, engine::Material::Load("Materials/atlas")) << "a copy, not the shared one";
    EXPECT_EQ(VoxelAtlas::mat->shader(), engine::Shader::Find("VertexColor/Lit"));
    EXPECT_EQ(VoxelAtlas::mat->mainTexture(), atlas);
    EXPECT_FALSE(VoxelAtlas::glass) << "no glass support";

    // Resampled copies come and go with the filter; there is no metallic-gloss picture to copy.
    VoxelAtlas::SetFilter(true);
    // Turning the filter on makes an enlarged copy of the 256 atlas, 8 times as wide, and puts it
    // on the material. Turning it off drops the copy and puts the source back.
    ASSERT_TRUE(VoxelAtlas::newtex);
    EXPECT_EQ(VoxelAtlas::newtex->width(), 2048);
    EXPECT_EQ(VoxelAtlas::newtex->filterMode(), engine::FilterMode::Point);
    EXPECT_EQ(VoxelAtlas::mat->mainTexture(), VoxelAtlas::newtex);
    EXPECT_FALSE(VoxelAtlas::newtexs);
    EXPECT_EQ(atlas->filterMode(), engine::FilterMode::Bilinear) << "the source keeps its own filter";
    VoxelAtlas::SetFilter(false);
    EXPECT_FALSE(VoxelAtlas::newtex);
    EXPECT_EQ(VoxelAtlas::mat->mainTexture(), atlas);

    // Without the loader's component the preview goes nowhere.
    Object::DestroyImmediate(preview->gameObject());
    EXPECT_FALSE(MapAutoload::m_Instance);
    // There is nothing to check after this call; it must simply return with no component to take
    // the picture. preview points to a destroyed object from here on.
    MapAutoload::SetAtlasPreview(atlas);
}

TEST_F(VoxelAtlasPictureTest, TiledModeShowsTheTiledAtlasMadeFromTheAtlasTiles) {
    auto atlas = engine::Texture2D::Load("Textures/atlas");
    ASSERT_TRUE(atlas);
    struct Case {
        EngineMode mode;
        int group, tile;
    } cases[] = {
        {EngineMode::ClassicWithOptimizationAndGlass, 0, 0},
        {EngineMode::ClassicWithOptimizationAndGlass, 37, 37},
        {EngineMode::ClassicWithOptimizationAndGlass, 254, 254},
        {EngineMode::Battleroyale, 51, 51},
        {EngineMode::Battleroyale, 56, 248},
    };
    std::optional<EngineMode> mode;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " group " << c.group);
        if (mode != c.mode) {
            InitIn(c.mode);
            mode = c.mode;
        }
        // Taken after InitIn, since Init puts a new texture here when the mode changes.
        const auto& tiled = VoxelAtlas::tex;
        ASSERT_TRUE(tiled);
        EXPECT_EQ(tiled->width(), 2048);
        EXPECT_EQ(tiled->height(), 2048);
        EXPECT_EQ(tiled->filterMode(), engine::FilterMode::Point);
        EXPECT_TRUE(tiled->hasMipChain());
        EXPECT_EQ(VoxelAtlas::mat->mainTexture(), tiled);
        EXPECT_EQ(preview->m_AtlasTexture, tiled);

        int edge = VoxelMap::CHUNK_SIZE * 16, n = 2048 / edge;
        int gx = (c.group % n) * edge, gy = (n - 1 - c.group / n) * edge;
        // The same tile in the source atlas: tile 254 is column 14 of the bottom row, so tx = 224
        // and ty = 0.
        int tx = (c.tile % 16) * 16, ty = (15 - c.tile / 16) * 16;
        // Every copy of the tile in the group, at a few pixels including the white mark in the
        // tile's upper-left corner, which shows the copies are not upside down.
        EXPECT_EQ(tiled->GetPixel(gx + 1, gy + 14), Color::white());
        // The same mark in the last copy, which starts at edge - 16: 1 and 14 pixels further on
        // are edge - 15 and edge - 2.
        EXPECT_EQ(tiled->GetPixel(gx + edge - 15, gy + edge - 2), Color::white());
        for (int copy : {0, VoxelMap::CHUNK_SIZE - 1})
            for (auto [px, py] : {std::pair{0, 0}, std::pair{8, 6}, std::pair{15, 15}, std::pair{2, 13}})
                EXPECT_EQ(tiled->GetPixel(gx + copy * 16 + px, gy + copy * 16 + py),
                          atlas->GetPixel(tx + px, ty + py))
                    << "copy " << copy << " pixel " << px << "," << py;
    }
    // With glass support the glass material is a transparent copy; a group no tile fills is empty.
    InitIn(EngineMode::ClassicWithOptimizationAndGlass);
    ASSERT_TRUE(VoxelAtlas::glass);
    EXPECT_TRUE(VoxelAtlas::glass->shader()->isTransparent());
    // Column 12 and row 12 from the bottom, which is row 3 from the top: 3 * 16 + 12 = 60.
    EXPECT_EQ(VoxelAtlas::tex->GetPixel(12 * 128 + 5, 12 * 128 + 5).a, 0.0f) << "group 60";
}

TEST_F(VoxelAtlasPictureTest, MissingPicturesAndMaterialsAreLoggedAndLeaveTheTablesUsable) {
    testsupport::TempDir empty;
    engine::Resources::SetRoot(empty.path());
    // Without emptying the caches, Load would hand back what earlier tests had read, and the empty
    // folder would go unnoticed.
    engine::Texture2D::ClearCache();
    engine::Material::ClearCache();
    // A picture is put in first, so that finding null later shows Init cleared the preview and did
    // not just leave it unset.
    preview->m_AtlasTexture = engine::Texture2D::Create(1, 1);

    InitIn(EngineMode::ClassicWithOptimizationAndGlass);
    EXPECT_TRUE(Logged("Textures/atlas"));
    EXPECT_TRUE(VoxelAtlas::loaded);
    EXPECT_FALSE(VoxelAtlas::tex);
    EXPECT_FALSE(VoxelAtlas::mat);
    EXPECT_FALSE(VoxelAtlas::glass);
    EXPECT_FALSE(preview->m_AtlasTexture);
    // The coordinates don't depend on the pictures. The bottom of type 2 is group 254, column 14
    // of the bottom row, and corner 3 is its origin plus the inset of 1/64.
    EXPECT_EQ(VoxelAtlas::GetUV_NewVoxel(5, 2, 1, 1)[3], Vector2(14.0f / 16 + 1.0f / 64, 1.0f / 64));
    // With no source picture there is nothing to resample, and switching the filter on and off
    // must cope with the null texture and material.
    VoxelAtlas::SetFilter(true);
    EXPECT_FALSE(VoxelAtlas::newtex);
    VoxelAtlas::SetFilter(false);
}

}  // namespace
