// The block palette: the 102 colours that map files and game messages refer to by index, the
// conversions between indices and colours, and the nearest-colour cube over all 256^3 colours
// (16 MiB) that the terrain colour maps use, cached as a ".p3d" file under the data folder.
// Static state, filled once by Init in tiled side mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"
#include "world/Rgba8Image.h"

class VoxelPalette : public Component {
public:
    VoxelPalette();

    static constexpr int kColorCount = 102;
    static constexpr size_t kPalette3DSize = 256u * 256u * 256u;
    static constexpr const char* m_Palette3DFileExtention = ".p3d";

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static Color p[kColorCount];
    // The built-in palette picture the colours were taken from; none before Init or when missing.
    static std::shared_ptr<engine::Texture2D> palette;
    // Nearest palette index at r * 65536 + g * 256 + b; empty until made or loaded.
    static std::vector<uint8_t> m_Palette3D;
    // The current building colour.
    static int currp;
    static float selectint;
    static bool loaded;
    // Turns on the log lines of the cube files.
    static bool m_Debug;

    // Once, in tiled side mode only: the palette from the built-in picture "Textures/palette" and,
    // with useColorMap, the cube. A missing picture is logged and leaves the palette as it was, not
    // loaded.
    static void Init(bool useColorMap);
    // The same from the palette picture's pixels.
    static void Init(const Rgba8Image& palettePicture, bool useColorMap);
    // Takes the colours from the picture: rows from the top, every second row, and every second
    // column of a row, until the palette is full.
    static void Pars(const Rgba8Image& picture);

    // The colour of an index. An index outside the palette (a byte can say up to 255) gives the
    // colour of index 0, the index that unknown colours encode to.
    static Color GetColor(int c);
    // The current building colour.
    static Color GetColor();
    // The first index whose red, green and blue equal the colour's exactly; 0 when none does.
    static int GetColor(const Color& color);
    static void SetColor(const Color& color);
    // The index nearest in squared RGB distance (components 0..255); the first of equally near
    // entries wins.
    static uint8_t GetColorNear(int r, int g, int b);
    // The cube entry of a colour (components scaled by 255, truncated and kept in 0..255); without a
    // cube, the nearest index it would hold.
    static uint8_t GetColor3D(const Color& color);
    // Red in the low byte, green next, blue above; each component scaled by 256 and kept to 255.
    static int RGBToInt(const Color& color);

    static void GeneratePalette3D();
    // Cube files live in the data folder's "Palettes" folder; names are plain file names (no
    // folders), anything else is refused.
    static std::string Palettes3DDirectory();
    static std::string GetPalettes3DPath(std::string_view name);
    static bool LoadPalette3D(std::string_view fileName);
    static bool SavePalette3D(std::string_view fileName);
};
