/*
 * Builds small textures in memory and registers them in one list. Init fills that list through
 * GenerateTexture and GenerateGradient and also stores some of the results in static fields. The
 * lookups by name and by index read the same list, so they depend on Init having run.
 */
#include "core/TEX.h"

#include <string>

std::vector<TEX::TexPtr> TEX::texlist;
TEX::TexPtr TEX::curTex;
TEX::TexPtr TEX::tBlack, TEX::tWhite, TEX::tGreen, TEX::tGray, TEX::tGray24, TEX::tGray32, TEX::tGray48,
    TEX::tGray64, TEX::tYellow140, TEX::tYellow190, TEX::tYellow255, TEX::tRed, TEX::tBlue, TEX::tBlack25,
    TEX::tBlack35, TEX::tBlack50, TEX::tEmpty, TEX::tWhitegr;

void TEX::ResetStatic() {
    texlist.clear();
    curTex.reset();
    for (TexPtr* t :
         {&tBlack, &tWhite, &tGreen, &tGray, &tGray24, &tGray32, &tGray48, &tGray64, &tYellow140, &tYellow190,
          &tYellow255, &tRed, &tBlue, &tBlack25, &tBlack35, &tBlack50, &tEmpty, &tWhitegr})
        t->reset();
}

using engine::Color;

void TEX::Init() {
    // Without this, a second run would append a second set and lookups by name would still return
    // the first run's textures.
    texlist.clear();
    tBlack = GenerateTexture(Color(0, 0, 0, 1), "black");
    tWhite = GenerateTexture(Color(1, 1, 1, 1), "white");
    // A texture not stored in a field is reached through the list only. Its index is its place in
    // this sequence (black 0, white 1, gray0 2, red 5), so a call inserted in the middle shifts
    // all later indices.
    GenerateTexture(Color(0.1f, 0.1f, 0.1f, 1), "gray0");
    GenerateTexture(Color(0.25f, 0.25f, 0.25f, 1), "gray1");
    GenerateTexture(Color(0.35f, 0.35f, 0.35f, 1), "gray2");
    tRed = GenerateTexture(Color(1, 0.2f, 0, 1), "red");
    tBlue = GenerateTexture(Color(0, 0.4f, 1, 1), "blue");
    GenerateTexture(Color(1, 0.8f, 0, 1), "yellow");
    tGray = GenerateTexture(Color(0.3f, 0.3f, 0.3f, 1), "gray");
    tGreen = GenerateTexture(Color(0.15f, 0.8f, 0.15f, 1), "green");
    GenerateTexture(Color(0, 0.5f, 1, 1), "lightblue");
    GenerateTexture(Color(0.94f, 0.41f, 0, 1), "orange");
    GenerateTexture(Color(0.8f, 0.8f, 0.8f, 1), "lightgray");
    GenerateTexture(Color(1, 1, 1, 0.15f), "white15");
    tBlack25 = GenerateTexture(Color(0, 0, 0, 0.25f), "black25");
    tBlack35 = GenerateTexture(Color(0, 0, 0, 0.35f), "black35");
    tBlack50 = GenerateTexture(Color(0, 0, 0, 0.5f), "black50");
    tEmpty = GenerateTexture(Color(0, 0, 0, 0), "empty");
    // The number in these gray names is the level out of 255: 0.094 * 255 is about 24. In the
    // numbered yellows below it is the green channel: 0.549 * 255 is about 140.
    tGray24 = GenerateTexture(Color(0.094f, 0.094f, 0.094f, 1), "gray24");
    tGray32 = GenerateTexture(Color(0.125f, 0.125f, 0.125f, 1), "gray32");
    tGray48 = GenerateTexture(Color(0.188f, 0.188f, 0.188f, 1), "gray48");
    tGray64 = GenerateTexture(Color(0.25f, 0.25f, 0.25f, 1), "gray64");
    tYellow140 = GenerateTexture(Color(1, 0.549f, 0.117f, 1), "yellow140");
    tYellow190 = GenerateTexture(Color(1, 0.745f, 0, 1), "yellow190");
    tYellow255 = GenerateTexture(Color(1, 1, 0, 1), "yellow255");
    tWhitegr = GenerateGradient(Color(1, 1, 1, 1), "whitegr");
}

TEX::TexPtr TEX::GenerateTexture(const Color& c, std::string_view name, bool skip) {
    auto t = engine::Texture2D::Create(8, 8);
    t->name = std::string(name);
    // 64 is 8 * 8, one colour per pixel, and must follow the size given to Create.
    t->SetPixels(std::vector<Color>(64, c));
    t->Apply(true);
    if (!skip) texlist.push_back(t);
    return t;
}

TEX::TexPtr TEX::GenerateGradient(const Color& c, std::string_view name) {
    constexpr int kSize = 16;
    auto t = engine::Texture2D::Create(kSize, kSize, engine::TextureFormat::RGBA32, false);
    t->name = std::string(name);
    t->SetWrapMode(engine::TextureWrapMode::Clamp);
    // The divisor 15 is kSize - 1, so alpha runs from 0 in row 0 to exactly 1 in row 15; change
    // the two together.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            t->SetPixel(x, y, Color(c.r, c.g, c.b, static_cast<float>(y) / 15.0f));
    t->Apply(false);
    texlist.push_back(t);
    return t;
}

TEX::TexPtr TEX::GetTextureByName(std::string_view name) {
    for (const auto& t : texlist)
        if (t && t->name == name) return t;
    return curTex;
}

TEX::TexPtr TEX::GetTextureByIndex(int index) {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= static_cast<int>(texlist.size())) return nullptr;
    return texlist[static_cast<size_t>(index)];
}
