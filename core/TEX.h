// The registry of built-in solid-colour textures, made in memory at start-up (no file behind them):
// flat fills, tints, fallbacks and placeholders, read through the static fields or looked up by
// name. Every one is 8 x 8 pixels of one colour, except the 16 x 16 white alpha ramp "whitegr".
// Start-up calls Init before the GUI kit and before "LoadEnd". Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Texture2D.h"

class TEX {
public:
    using TexPtr = std::shared_ptr<engine::Texture2D>;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static std::vector<TexPtr> texlist;  // in creation order
    static TexPtr curTex;                // what a failed lookup leaves: always none
    static TexPtr tBlack, tWhite, tGreen, tGray, tGray24, tGray32, tGray48, tGray64, tYellow140, tYellow190,
        tYellow255, tRed, tBlue, tBlack25, tBlack35, tBlack50, tEmpty, tWhitegr;

    // Makes the built-in textures in their fixed order. Running it again (a restarted engine) starts
    // the registry over.
    static void Init();
    // 8 x 8 of colour c, named `name`, uploaded with mipmaps; registered unless `skip`.
    static TexPtr GenerateTexture(const engine::Color& c, std::string_view name, bool skip = false);
    // 16 x 16, no mipmaps, clamped: the colour of c with alpha y / 15 in row y (row 0 at the bottom).
    static TexPtr GenerateGradient(const engine::Color& c, std::string_view name);
    // The first registered texture of exactly that name (case matters); none when there is none.
    static TexPtr GetTextureByName(std::string_view name);
    static TexPtr GetTextureByIndex(int index);
};
