// Reads the directory of a WAD3 texture archive: the name and size of every texture it holds. Only
// the sizes are kept (for laying out editor-map faces); the pictures themselves are not read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "engine/math/Vector2.h"

class WadImport : public Component {
public:
    static constexpr int MAXTEXTURENAME = 16;
    static constexpr int MIPLEVELS = 4;
    static constexpr float GLOBALSCALE = 1.0f;

    struct WadDirEntry {
        int FilePos = 0;
        int DiskSize = 0;
        int Size = 0;
        int Type = 0;
        int Compression = 0;
        std::string name;
    };
    struct BspMipTex {
        std::string name;
        int Width = 0;
        int Height = 0;
        int nOffsets[MIPLEVELS] = {0, 0, 0, 0};
    };

    static void ResetStatic();
    static void Init(std::string_view path) { (void)path; }
    // Replaces the directory with the one in `raw`; nothing for data shorter than 8 bytes or without
    // the "WAD3" mark. Counts and offsets are held to the data, so any bytes read safely; what lies
    // past the end reads as zeros.
    static void LoadWad(std::span<const uint8_t> raw);
    // Twice the size of the first texture of that name; (128, 128) when none matches.
    static Vector2 GetTexSize(std::string_view name);

    static std::vector<WadDirEntry> dir;
    static std::vector<BspMipTex> tex;
};
