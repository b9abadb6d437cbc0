// The built-in textures and the texture helpers: the registry's table and lookups, the path cache
// with its red stand-in, material re-texturing, the icon measurement, blur and resampling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GUIUtil.h"
#include "core/TEX.h"
#include "core/Tex2DCache.h"
#include "core/TexSet.h"
#include "core/TextureExtensions.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "tests/support/EngineFixture.h"

using engine::Texture2D;
using engine::TextureFormat;

namespace {

class TEXTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The registry is made anew for each test, so entries registered by one test do not shift
        // the counts and indexes in another.
        TEX::Init();
    }

    // Colours kept in 8 bits move in steps of 1/255, about 0.0039, so rounding can be off by up to
    // about 0.002. The tolerance allows for that but not for a whole step.
    static void ExpectColor(const Color& got, const Color& want, float tol = 0.003f) {
        EXPECT_NEAR(got.r, want.r, tol);
        EXPECT_NEAR(got.g, want.g, tol);
        EXPECT_NEAR(got.b, want.b, tol);
        EXPECT_NEAR(got.a, want.a, tol);
    }
};

TEST_F(TEXTest, InitMakesTheTableInOrder) {
    struct Entry {
        const char* name;
        Color c;
        // The static that must point to the very same texture as the list entry, or null where the
        // test checks no such field.
        TEX::TexPtr* field;
    };
    const Entry table[] = {
        {"black", {0, 0, 0, 1}, &TEX::tBlack},
        {"white", {1, 1, 1, 1}, &TEX::tWhite},
        {"gray0", {0.1f, 0.1f, 0.1f, 1}, nullptr},
        {"gray1", {0.25f, 0.25f, 0.25f, 1}, nullptr},
        {"gray2", {0.35f, 0.35f, 0.35f, 1}, nullptr},
        {"red", {1, 0.2f, 0, 1}, &TEX::tRed},
        {"blue", {0, 0.4f, 1, 1}, &TEX::tBlue},
        {"yellow", {1, 0.8f, 0, 1}, nullptr},
        {"gray", {0.3f, 0.3f, 0.3f, 1}, &TEX::tGray},
        {"green", {0.15f, 0.8f, 0.15f, 1}, &TEX::tGreen},
        {"lightblue", {0, 0.5f, 1, 1}, nullptr},
        {"orange", {0.94f, 0.41f, 0, 1}, nullptr},
        {"lightgray", {0.8f, 0.8f, 0.8f, 1}, nullptr},
        {"white15", {1, 1, 1, 0.15f}, nullptr},
        {"black25", {0, 0, 0, 0.25f}, &TEX::tBlack25},
        {"black35", {0, 0, 0, 0.35f}, &TEX::tBlack35},
        {"black50", {0, 0, 0, 0.5f}, &TEX::tBlack50},
        {"empty", {0, 0, 0, 0}, &TEX::tEmpty},
        {"gray24", {0.094f, 0.094f, 0.094f, 1}, &TEX::tGray24},
        {"gray32", {0.125f, 0.125f, 0.125f, 1}, &TEX::tGray32},
        {"gray48", {0.188f, 0.188f, 0.188f, 1}, &TEX::tGray48},
        {"gray64", {0.25f, 0.25f, 0.25f, 1}, &TEX::tGray64},
        {"yellow140", {1, 0.549f, 0.117f, 1}, &TEX::tYellow140},
        {"yellow190", {1, 0.745f, 0, 1}, &TEX::tYellow190},
        {"yellow255", {1, 1, 0, 1}, &TEX::tYellow255},
    };
    // The 25 flat textures of the table plus the ramp. This is an ASSERT because the code below
    // indexes the list up to 25.
    ASSERT_EQ(TEX::texlist.size(), 26u);
    for (size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(table[i].name);
        const auto& t = TEX::texlist[i];
        EXPECT_EQ(t->name, table[i].name);
        EXPECT_EQ(t->width(), 8);
        EXPECT_EQ(t->height(), 8);
        EXPECT_TRUE(t->hasMipChain());
        // Opposite corners are sampled to show that the fill reaches the whole 8 x 8 area.
        ExpectColor(t->GetPixel(0, 0), table[i].c);
        ExpectColor(t->GetPixel(7, 7), table[i].c);
        if (table[i].field) {
            EXPECT_EQ(*table[i].field, t);
        }
    }
    // The last one is the alpha ramp.
    const auto& gr = TEX::texlist[25];
    EXPECT_EQ(gr, TEX::tWhitegr);
    EXPECT_EQ(gr->name, "whitegr");
    EXPECT_EQ(gr->width(), 16);
    EXPECT_EQ(gr->height(), 16);
    EXPECT_FALSE(gr->hasMipChain());
    EXPECT_EQ(gr->wrapMode(), engine::TextureWrapMode::Clamp);
    // Alpha is the row divided by 15, counted from the bottom: row 0 is clear, row 5 is a third
    // and row 15 is solid, with white in all of them.
    ExpectColor(gr->GetPixel(3, 15), {1, 1, 1, 1});
    ExpectColor(gr->GetPixel(3, 0), {1, 1, 1, 0});
    ExpectColor(gr->GetPixel(9, 5), {1, 1, 1, 5.0f / 15.0f});

    // Adding to the old list instead of starting over would give 52 entries.
    TEX::Init();
    EXPECT_EQ(TEX::texlist.size(), 26u) << "a second start makes the registry over";
}

TEST_F(TEXTest, LookupsAreExactAndBounded) {
    EXPECT_EQ(TEX::GetTextureByName("white"), TEX::tWhite);
    EXPECT_EQ(TEX::GetTextureByName("gray"), TEX::tGray);
    for (const char* missing : {"White", "WHITE", "white ", "", "button_start", "button_body", "button_end"})
        EXPECT_FALSE(TEX::GetTextureByName(missing)) << missing;
    EXPECT_EQ(TEX::GetTextureByIndex(0), TEX::tBlack);
    EXPECT_EQ(TEX::GetTextureByIndex(25), TEX::tWhitegr);
    // One past the end and one before the start both give null, so a caller must check the result
    // before using it.
    EXPECT_FALSE(TEX::GetTextureByIndex(26));
    EXPECT_FALSE(TEX::GetTextureByIndex(-1));

    // Unregistered textures are made but not found; registered ones are found after the table's
    // (the first of a name wins).
    auto world = TEX::GenerateTexture(Color(0.5f, 0, 0, 1), "world", true);
    EXPECT_EQ(world->name, "world");
    EXPECT_FALSE(TEX::GetTextureByName("world"));
    auto again = TEX::GenerateTexture(Color(0, 0, 0, 1), "white");
    EXPECT_EQ(TEX::texlist.size(), 27u);
    EXPECT_EQ(TEX::GetTextureByName("white"), TEX::tWhite);
    EXPECT_EQ(TEX::GetTextureByIndex(26), again);
}

TEST_F(TEXTest, CacheKeepsOneRedEntryForAMissingPath) {
    // The failure itself is cached: the path gets an entry holding the red texture, and the second
    // call finds that entry instead of adding another.
    auto first = Tex2DCache::Load("gui/gm/gamemode_missing");
    auto second = Tex2DCache::Load("gui/gm/gamemode_missing");
    EXPECT_EQ(first, TEX::tRed);
    EXPECT_EQ(second, TEX::tRed);
    ASSERT_EQ(Tex2DCache::iconcache.size(), 1u);
    EXPECT_EQ(Tex2DCache::iconcache[0].path, "gui/gm/gamemode_missing");

    auto atlas = Tex2DCache::Load("textures/atlas");
    ASSERT_TRUE(atlas);
    EXPECT_NE(atlas, TEX::tRed);
    EXPECT_EQ(Tex2DCache::Load("textures/atlas"), atlas);
    EXPECT_EQ(Tex2DCache::iconcache.size(), 2u);
    // The path is used as the key exactly as given, so another spelling finds the same texture but
    // takes an entry of its own.
    EXPECT_EQ(Tex2DCache::Load("Textures/atlas"), atlas) << "the engine's paths ignore case";
    EXPECT_EQ(Tex2DCache::iconcache.size(), 3u) << "but the cache's do not";

    Tex2DCache::Clear();
    EXPECT_TRUE(Tex2DCache::iconcache.empty());
}

TEST_F(TEXTest, TexSetRetexturesByTheSecondPieceAndSkipsNamesWithoutOne) {
    auto* go = GameObject::Create("wall");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    auto make = [](const char* name) {
        auto m = engine::Material::Create("Unlit/Color");
        m->name = name;
        return m;
    };
    auto atlas = make("map_atlas_01");
    auto missing = make("map_nosuchtexture");
    auto plain = make("Glass");
    // The renderer shares these materials with the test, so the changes TexSet makes can be read
    // through atlas, missing and plain. They are in place before TexSet is added and the frame
    // runs.
    renderer->sharedMaterials = {atlas, missing, plain};
    go->AddComponent<TexSet>();
    Step(1);

    EXPECT_EQ(atlas->shader(), engine::Shader::Find("Mobile/Diffuse"));
    EXPECT_EQ(atlas->GetTexture("_MainTex"), Texture2D::Load("textures/atlas"));
    EXPECT_EQ(atlas->GetTextureScale("_MainTex"), Vector2(2, 2));
    EXPECT_EQ(missing->shader(), engine::Shader::Find("Mobile/Diffuse"));
    EXPECT_FALSE(missing->GetTexture("_MainTex"));
    EXPECT_EQ(missing->GetTextureScale("_MainTex"), Vector2(2, 2));

    EXPECT_EQ(plain->shader(), engine::Shader::Find("Unlit/Color")) << "left as it was";
    EXPECT_TRUE(Logged("\"Glass\""));

    struct Case {
        const char* name;
        const char* piece;
    };
    // The piece is the text between the first underscore and the next one or the end. "a_b_c"
    // gives "b", "a__c" gives nothing between the two, and a name without an underscore gives an
    // empty piece, as "Glass" does above.
    for (const auto& c : {Case{"a_b", "b"}, Case{"a_b_c", "b"}, Case{"a__c", ""}, Case{"_b", "b"},
                          Case{"a_", ""}, Case{"none", ""}})
        EXPECT_EQ(TexSet::TexturePiece(c.name), c.piece) << c.name;
}

// An icon: columns 0..drawW-1 of the top drawH rows opaque.
std::shared_ptr<Texture2D> Icon(int w, int h, int drawW, int drawH) {
    auto t = Texture2D::Create(w, h, TextureFormat::RGBA32, false);
    // Rows count from the bottom, so the top drawH rows begin at h - drawH. For a height of 64 and
    // 40 drawn rows that is 24 to 63.
    for (int y = h - drawH; y < h; ++y)
        for (int x = 0; x < drawW; ++x) t->SetPixel(x, y, Color(1, 1, 1, 1));
    return t;
}

TEST_F(TEXTest, IconSizeMeasuresTheOpaqueUpperLeft) {
    struct Case {
        int w, h, drawW, drawH;
        Vector2 size;
    };
    // The size never falls below 1 x 1, even for an empty icon, so callers do not get a zero width
    // or height.
    const Case cases[] = {
        {128, 64, 100, 40, {100, 40}}, {128, 64, 128, 64, {128, 64}},
        {128, 64, 0, 0, {1, 1}},   // fully transparent
        {16, 16, 1, 16, {1, 16}},  // only column 0: never tested, so width 1
        {16, 16, 16, 1, {16, 1}},  // only the top row: never tested, so height 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawW << "x" << c.drawH);
        EXPECT_EQ(GUIUtil::CalcSize(Icon(c.w, c.h, c.drawW, c.drawH)), c.size);
    }
    // A null texture measures the same as a fully transparent one.
    EXPECT_EQ(GUIUtil::CalcSize(nullptr), Vector2(1, 1));
    // A stray pixel low in a column after the first still lowers the edge.
    auto stray = Icon(32, 32, 10, 8);
    // The pixel at column 20 widens the icon to 20 + 1 = 21. Row 3 from the bottom is 29 rows deep
    // from the top, 32 - 3. Half alpha is enough to count.
    stray->SetPixel(20, 3, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(GUIUtil::CalcSize(stray), Vector2(21, 29));
}

TEST_F(TEXTest, BlurAveragesABoxCutAtTheEdges) {
    // 3 x 2, bottom row first: values by column so the averages are easy to read.
    auto src = Texture2D::Create(3, 2, TextureFormat::RGBA32, false);
    src->SetPixels({Color(0.0f, 0, 0, 1), Color(0.3f, 0, 0, 1), Color(0.6f, 0, 0, 1),  //
                    Color(0.9f, 0, 0, 1), Color(0.6f, 0, 0, 1), Color(0.3f, 0, 0, 0)});
    // With a size of 1 each pixel is averaged with itself, so the colours stay. The source pixel
    // at (2, 1) has alpha 0, but the result's format holds no alpha and reads back as 1.
    auto copy = TextureExtensions::Blur(*src, 1);
    EXPECT_EQ(copy->format(), TextureFormat::RGB24);
    EXPECT_FALSE(copy->hasMipChain());
    EXPECT_EQ(copy->wrapMode(), engine::TextureWrapMode::Clamp);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_NEAR(copy->GetPixel(x, y).r, src->GetPixel(x, y).r, 0.003f);
    EXPECT_FLOAT_EQ(copy->GetPixel(2, 1).a, 1) << "no alpha kept";

    // The box starts at the pixel and reaches right and up. The sum is divided by the number of
    // pixels inside the texture, not by the full box: at (2, 0) that is 0.9 / 2 = 0.45, where
    // dividing by 4 would darken the edge to 0.225.
    auto b2 = TextureExtensions::Blur(*src, 2);
    struct Case {
        int x, y;
        float r;
    };
    const Case cases[] = {
        {0, 0, (0.0f + 0.3f + 0.9f + 0.6f) / 4},  // a full 2 x 2 block
        {1, 0, (0.3f + 0.6f + 0.6f + 0.3f) / 4},
        {2, 0, (0.6f + 0.3f) / 2},  // last column: only what lies inside
        {0, 1, (0.9f + 0.6f) / 2},  // top row
        {2, 1, 0.3f},               // the corner: itself alone
    };
    for (const auto& c : cases) EXPECT_NEAR(b2->GetPixel(c.x, c.y).r, c.r, 0.003f) << c.x << "," << c.y;

    // A size of 0 is accepted and gives a black texture of the source's size.
    auto none = TextureExtensions::Blur(*src, 0);
    EXPECT_EQ(none->width(), 3);
    EXPECT_EQ(none->GetPixel(1, 1), Color(0, 0, 0, 1)) << "no pixel written";
    // The box takes in all six pixels, whose reds add up to 2.7, so the average is 0.45. The size
    // is large enough that adding a few of them together would overflow an int.
    auto huge = TextureExtensions::Blur(*src, 1 << 30);
    EXPECT_NEAR(huge->GetPixel(0, 0).r, 2.7f / 6, 0.003f) << "a box larger than the texture is all of it";
}

TEST_F(TEXTest, ScaleAndAverageOfAFlatTexture) {
    auto flat = TEX::GenerateTexture(Color(0.2f, 0.4f, 0.6f, 1), "flat", true);
    // In a single-colour source any resampling must give that same colour, so the check does not
    // depend on the filter. The far corner (4, 2) shows that the whole target is written.
    auto scaled = TextureExtensions::ScaleToResolution(*flat, 5, 3, TextureFormat::RGB24);
    EXPECT_EQ(scaled->width(), 5);
    EXPECT_EQ(scaled->height(), 3);
    EXPECT_EQ(scaled->format(), TextureFormat::RGB24);
    EXPECT_FALSE(scaled->hasMipChain());
    ExpectColor(scaled->GetPixel(4, 2), Color(0.2f, 0.4f, 0.6f, 1));
    // The source has alpha 0.5, yet the average comes back opaque.
    ExpectColor(TextureExtensions::GetAverageColor(*TEX::tBlack50), Color(0, 0, 0, 1));
    auto halves = Texture2D::Create(2, 1, TextureFormat::RGBA32, false);
    // Both pixels are fully transparent and still count in full: red is (1 + 0) / 2 = 0.5. The
    // average is not weighted by alpha.
    halves->SetPixels({Color(1, 0, 0, 0), Color(0, 0, 1, 0)});
    ExpectColor(TextureExtensions::GetAverageColor(*halves), Color(0.5f, 0, 0.5f, 1));
}

}  // namespace
