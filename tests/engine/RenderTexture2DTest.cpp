// Texture pixels on the CPU: set/get round trips, wrap modes at the edges, RGB24 dropping alpha,
// refused sizes and blocks, bilinear sampling, and PNG encode/decode (row 0 at the bottom).
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Compares alpha too, so an opaque and a transparent black differ. The default tolerance is one
// 8-bit step: 0.5 stored as 128 reads back as about 0.502, which an exact comparison would reject.
testing::AssertionResult Same(const Color& a, const Color& b, float tol = 1.0f / 255.0f) {
    if (std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
        std::abs(a.a - b.a) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs ("
                                       << b.r << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

TEST(RenderTexture2DTest, PixelsRoundTripAndEdgesFollowTheWrapMode) {
    auto t = Texture2D::Create(4, 2);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    // The chain halves each side, never below one, down to a single pixel: 4 x 2, 2 x 1, 1 x 1.
    EXPECT_EQ(t->mipmapCount(), 3);
    EXPECT_TRUE(Same(t->GetPixel(0, 0), Color::clear())) << "new pixels are transparent black";
    t->SetPixel(3, 1, Color(1, 0.5f, 0.25f, 0.2f));
    EXPECT_TRUE(Same(t->GetPixel(3, 1), Color(1, 0.5f, 0.25f, 0.2f)));
    // Pixel (3, 1) is entry 1 * 4 + 3 = 7. Channels round to the nearest byte: 0.5 * 255 = 127.5
    // becomes 128 and 0.25 * 255 = 63.75 becomes 64.
    EXPECT_EQ(t->GetPixels32()[7], Color32(255, 128, 64, 51)) << "row-major from the bottom row";

    struct Case {
        TextureWrapMode mode;
        int x, y;    // outside the texture
        int ix, iy;  // the pixel it reads
    };
    // Repeat needs a remainder that is never negative: x = -1 on width 4 must read column 3, while
    // C++'s % would leave -1. Clamp stops at the nearest edge, so x = 9 reads column 3.
    const Case cases[] = {
        {TextureWrapMode::Repeat, 7, 3, 3, 1},  {TextureWrapMode::Repeat, -1, -1, 3, 1},
        {TextureWrapMode::Repeat, 4, 2, 0, 0},  {TextureWrapMode::Clamp, 9, 5, 3, 1},
        {TextureWrapMode::Clamp, -5, -5, 0, 0}, {TextureWrapMode::Clamp, 9, -1, 3, 0},
    };
    for (const auto& c : cases) {
        t->SetWrapMode(c.mode);
        EXPECT_TRUE(Same(t->GetPixel(c.x, c.y), t->GetPixel(c.ix, c.iy))) << c.x << "," << c.y;
    }
    // Writes outside wrap the same way.
    t->SetWrapMode(TextureWrapMode::Repeat);
    // Both coordinates wrap to 0: -4 is one whole width to the left, 2 one whole height up.
    t->SetPixel(-4, 2, Color::green());
    EXPECT_TRUE(Same(t->GetPixel(0, 0), Color::green()));
}

TEST(RenderTexture2DTest, BlocksFormatsAndRefusedInput) {
    auto t = Texture2D::Create(3, 3, TextureFormat::RGB24, false);
    EXPECT_EQ(t->mipmapCount(), 1);
    EXPECT_TRUE(Same(t->GetPixel(1, 1), Color::black())) << "RGB24 starts opaque";
    t->SetPixel(1, 1, Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_FLOAT_EQ(t->GetPixel(1, 1).a, 1.0f) << "RGB24 keeps no alpha";

    // The block covers columns 1 to 2 and rows 1 to 2, so the third colour starts its second row
    // at (1, 2) and white lands on (2, 2), where the refusals below look for it.
    t->SetPixels(1, 1, 2, 2, {Color::red(), Color::green(), Color::blue(), Color::white()});
    auto block = t->GetPixels(1, 1, 2, 2);
    ASSERT_EQ(block.size(), 4u);
    EXPECT_TRUE(Same(block[1], Color::green()));
    EXPECT_TRUE(Same(t->GetPixel(1, 2), Color::blue())) << "blocks run row by row from the bottom";

    // Wrong sizes change nothing and read nothing.
    t->SetPixels({Color::red()});
    EXPECT_TRUE(Same(t->GetPixel(2, 2), Color::white()));
    // The count fits, but a 2 x 2 block from (2, 2) reaches column and row 3 of a 3 x 3 texture.
    // It is refused whole; clipping it would turn (2, 2) red.
    t->SetPixels(2, 2, 2, 2, {Color::red(), Color::red(), Color::red(), Color::red()});
    EXPECT_TRUE(Same(t->GetPixel(2, 2), Color::white()));
    EXPECT_TRUE(t->GetPixels(2, 2, 2, 2).empty());

    struct Size {
        int w, h;
    };
    for (Size s : {Size{0, 4}, Size{-3, 2}, Size{Texture::kMaxSize + 1, 1}, Size{16384, 16384}}) {
        auto bad = Texture2D::Create(s.w, s.h);
        // A refused size still gives a usable 1 x 1 texture, not null.
        EXPECT_EQ(bad->width() * bad->height(), 1) << s.w << " x " << s.h;
    }
}

TEST(RenderTexture2DTest, BilinearSamplingAndPngRoundTrip) {
    auto t = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
    t->SetWrapMode(TextureWrapMode::Clamp);
    t->SetPixels({Color::black(), Color::white(), Color::red(), Color(0, 0, 1, 0)});
    EXPECT_TRUE(Same(t->GetPixelBilinear(0.25f, 0.25f), Color::black())) << "a pixel centre";
    EXPECT_TRUE(Same(t->GetPixelBilinear(0.5f, 0.25f), Color(0.5f, 0.5f, 0.5f, 1)));
    // The point where all four pixels meet weighs each by a quarter: red (0 + 1 + 1 + 0) / 4,
    // green 1 / 4, blue 2 / 4, alpha 3 / 4.
    EXPECT_TRUE(Same(t->GetPixelBilinear(0.5f, 0.5f), Color(0.5f, 0.25f, 0.5f, 0.75f)));

    auto png = t->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto back = Texture2D::Create(1, 1);
    ASSERT_TRUE(back->LoadImage(png));
    EXPECT_EQ(back->width(), 2);
    EXPECT_EQ(back->format(), TextureFormat::RGBA32);
    // Compared byte for byte, as PNG is lossless. The blue pixel with zero alpha must keep its
    // colour too.
    EXPECT_EQ(back->GetPixels32(), t->GetPixels32());

    // Not an image: false, and the texture is left as it was.
    std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(back->LoadImage(junk));
    EXPECT_FALSE(back->LoadImage({}));
    // An image data chunk claiming 2 GB in a file of a few bytes is refused, not decoded.
    auto claim = png;
    const size_t idat = 33;  // signature (8) and the header chunk (25)
    // A chunk is a 4-byte length, then its type. This stops the test if another chunk comes before
    // the image data, as the next write would then hit the wrong field.
    ASSERT_EQ(std::string(claim.begin() + idat + 4, claim.begin() + idat + 8), "IDAT");
    // The length is big-endian, so this changes its top byte.
    claim[idat] = 0x7f;
    EXPECT_FALSE(back->LoadImage(claim));
    EXPECT_EQ(back->GetPixels32(), t->GetPixels32());

    // An RGB24 texture encodes without alpha and loads back as RGB24.
    auto rgb = Texture2D::Create(1, 1, TextureFormat::RGB24, false);
    rgb->SetPixel(0, 0, Color(0.2f, 0.4f, 0.6f, 1));
    ASSERT_TRUE(back->LoadImage(rgb->EncodeToPNG()));
    EXPECT_EQ(back->format(), TextureFormat::RGB24);
    EXPECT_TRUE(Same(back->GetPixel(0, 0), Color(0.2f, 0.4f, 0.6f, 1)));
}

TEST(RenderTexture2DTest, LoadFromResources) {
    // Unlike Create with a refused size, a failed Load gives null, so callers have to check.
    EXPECT_EQ(Texture2D::Load("textures/no_such_texture"), nullptr);
    EXPECT_EQ(Texture2D::Load("../outside"), nullptr);
}

}  // namespace
