// Pre-generation and sampling of the terrain's height and colour grids.
#include "world/HeightMapGenerator.h"

#include <array>
#include <cmath>

#include "world/VoxelPalette.h"

namespace TerrainBuildSystem {

int HeightMapGenerator::m_MapSize = 0;
int HeightMapGenerator::m_SizeX = 0;
int HeightMapGenerator::m_SizeZ = 0;
ByteGrid HeightMapGenerator::m_HeightMap;
ByteGrid HeightMapGenerator::m_ColorMap;
// The settings' multiplier less one; the texture samplers also hand it out as MaxValue.
float HeightMapGenerator::m_HeightMultiplier = 0.0f;

namespace {

// Bounds the memory of a grid: 16384 by 16384 cells are 268,435,456 bytes.
constexpr int kMaxMapSize = 16384;

engine::Color32 Texel(const engine::Texture2D* tex, int x, int y) {
    if (!tex || x < 0 || y < 0 || x >= tex->width() || y >= tex->height())
        return engine::Color32(0, 0, 0, 255);
    return tex
        ->GetPixels32()[static_cast<size_t>(y) * static_cast<size_t>(tex->width()) + static_cast<size_t>(x)];
}

// The low 8 bits of a value rounded to the nearest whole number, halves to even.
uint8_t LowByte(float v) {
    // fmod of an infinity or NaN gives NaN, which has no defined conversion to a byte.
    if (!std::isfinite(v)) return 0;
    double r = Mathf::Round(v);
    // Wraps instead of saturating: 300 becomes 44, and -3 leaves a remainder of -3, which the next
    // step turns into 253.
    double wrapped = std::fmod(r, 256.0);
    if (wrapped < 0) wrapped += 256.0;
    return static_cast<uint8_t>(wrapped);
}

}  // namespace

void HeightMapGenerator::Pregenerate(int mapSize, const HeightMapSettings& heightMapSettings,
                                     const TextureData* textureSettings,
                                     const engine::Texture2D* heightMapTexture,
                                     const engine::Texture2D* colorMapTexture, bool useColorMapTexture) {
    (void)textureSettings;
    mapSize = Mathf::Clamp(mapSize, 0, kMaxMapSize);
    // The map is square, so one clamped size serves both axes.
    m_MapSize = m_SizeX = m_SizeZ = mapSize;
    int hw = heightMapTexture ? heightMapTexture->width() : 0;
    int hh = heightMapTexture ? heightMapTexture->height() : 0;
    if (hw != mapSize || hh != mapSize)
        Debug::LogErrorf("Error HeightMap size {0},{1} | MapSize {2}.", hw, hh, mapSize);
    // Dropped even when no colour map is wanted, so that GetColorIndex gives 0 and not colours of
    // an earlier run.
    m_ColorMap = ByteGrid();
    if (useColorMapTexture) {
        int cw = colorMapTexture ? colorMapTexture->width() : 0;
        int ch = colorMapTexture ? colorMapTexture->height() : 0;
        if (cw != mapSize || ch != mapSize)
            Debug::LogErrorf("Error ColorMap size {0},{1} | MapSize {2}.", cw, ch, mapSize);
        m_ColorMap = ByteGrid(m_SizeX, m_SizeZ);
    }
    // Must be set before the table below, which scales by it.
    m_HeightMultiplier = heightMapSettings.heightMultiplier - 1.0f;
    m_HeightMap = ByteGrid(m_SizeX, m_SizeZ);

    // The red channel has 256 values, so the curve is evaluated once per value.
    std::array<uint8_t, 256> byRed{};
    for (int r = 0; r < 256; ++r) {
        // t is both the curve's input and the factor on its result. A heightMultiplier of 1 makes
        // t 0 for each red value, so the ground is flat at 0.
        float t = m_HeightMultiplier * (static_cast<float>(r) / 255.0f);
        byRed[static_cast<size_t>(r)] = LowByte(t * heightMapSettings.heightCurve.Evaluate(t));
    }
    for (int i = 0; i < m_SizeX; ++i)
        for (int j = 0; j < m_SizeZ; ++j) m_HeightMap.Set(i, j, byRed[Texel(heightMapTexture, i, j).r]);

    if (useColorMapTexture) {
        // Neighbouring texels mostly share a colour; the last lookup is reused.
        engine::Color32 last(0, 0, 0, 0);
        uint8_t lastIndex = 0;
        bool haveLast = false;
        for (int i = 0; i < m_SizeX; ++i)
            for (int j = 0; j < m_SizeZ; ++j) {
                engine::Color32 c = Texel(colorMapTexture, i, j);
                // Alpha is compared too, because it is part of the colour looked up. haveLast
                // keeps a first texel of (0, 0, 0, 0) from matching the initial value and taking
                // index 0 without a lookup.
                if (!haveLast || c.r != last.r || c.g != last.g || c.b != last.b || c.a != last.a) {
                    lastIndex = VoxelPalette::GetColor3D(
                        Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
                    last = c;
                    haveLast = true;
                }
                m_ColorMap.Set(i, j, lastIndex);
            }
    }
}

// Positions outside the map give height 0, unlike GetColorIndex, which repeats the edge colour
// there.
uint8_t HeightMapGenerator::GetHeight(int x, int z) {
    return m_HeightMap.At(x, z);
}

uint8_t HeightMapGenerator::GetColorIndex(int x, int z) {
    // An empty grid has no edge cell to clamp to; the upper bound would be -1.
    if (m_ColorMap.sizeX <= 0 || m_ColorMap.sizeZ <= 0) return 0;
    return m_ColorMap.At(Mathf::Clamp(x, 0, m_ColorMap.sizeX - 1), Mathf::Clamp(z, 0, m_ColorMap.sizeZ - 1));
}

HeightMap HeightMapGenerator::GenerateHeightMapFromTexture(int vertCountX, int vertCountZ,
                                                           Vector2 sampleCentre, bool useColorMapTexture) {
    auto heights = std::make_shared<ByteGrid>(vertCountX, vertCountZ);
    std::shared_ptr<ByteGrid> colors;
    if (useColorMapTexture) colors = std::make_shared<ByteGrid>(vertCountX, vertCountZ);
    // The centre's y is the map's z. The casts cut toward zero, so 16.7 becomes 16 and -16.7
    // becomes -16.
    int cx = static_cast<int>(sampleCentre.x);
    int cz = static_cast<int>(sampleCentre.y);
    for (int i = 0; i < vertCountX; ++i)
        for (int j = 0; j < vertCountZ; ++j) {
            // Sampling starts one cell before the centre: with 18 vertices and a centre of 0 the
            // cells are -1 to 16. Cell -1 lies outside the map, so its height is 0 and its colour
            // that of cell 0.
            heights->Set(i, j, GetHeight(cx - 1 + i, cz - 1 + j));
            if (colors) colors->Set(i, j, GetColorIndex(cx - 1 + i, cz - 1 + j));
        }
    // The range is not measured from the samples: MinValue is 0 and MaxValue the multiplier.
    return HeightMap{heights, 0.0f, m_HeightMultiplier, colors};
}

HeightMap HeightMapGenerator::GenerateBackgroundHeightMapFromTexture(int vertCountX, int vertCountZ,
                                                                     bool useColorMapTexture) {
    auto heights = std::make_shared<ByteGrid>(vertCountX, vertCountZ);
    std::shared_ptr<ByteGrid> colors;
    if (useColorMapTexture) colors = std::make_shared<ByteGrid>(vertCountX, vertCountZ);
    float step = 0.0f;
    // Guards both divisions; when it fails, step stays 0 and each vertex reads cell (0, 0). For a
    // map of 512 and 66 vertices, step is 1 * 512 / 64 = 8. Vertices 64 and 65 then fall on 512
    // and 520, past the map, with height 0 and the edge colour. The step comes from vertCountX and
    // is used along z as well.
    if (m_SizeX > 0 && vertCountX > 2)
        step = (static_cast<float>(m_MapSize) / static_cast<float>(m_SizeX)) *
               (static_cast<float>(m_SizeX) / static_cast<float>(vertCountX - 2));
    for (int i = 0; i < vertCountX; ++i)
        for (int j = 0; j < vertCountZ; ++j) {
            int sx = static_cast<int>(step * static_cast<float>(i));
            int sz = static_cast<int>(step * static_cast<float>(j));
            heights->Set(i, j, GetHeight(sx, sz));
            if (colors) colors->Set(i, j, GetColorIndex(sx, sz));
        }
    return HeightMap{heights, 0.0f, m_HeightMultiplier, colors};
}

HeightMap HeightMapGenerator::GenerateHeightMap(int vertCountX, int vertCountZ,
                                                const HeightMapSettings& heightMapSettings,
                                                Vector2 sampleCentre) {
    (void)heightMapSettings;
    (void)sampleCentre;
    // A new ByteGrid is zero-filled, which makes the flat ground and its palette index 0.
    auto heights = std::make_shared<ByteGrid>(vertCountX, vertCountZ);
    auto colors = std::make_shared<ByteGrid>(vertCountX, vertCountZ);
    float minValue = 0.0f, maxValue = 0.0f;
    if (!heights->data.empty()) {
        // Starts at the opposite ends of the byte range so that the first height replaces both; an
        // empty grid skips this and keeps 0 and 0.
        minValue = 255.0f;
        maxValue = 0.0f;
        for (uint8_t h : heights->data) {
            minValue = Mathf::Min(minValue, static_cast<float>(h));
            maxValue = Mathf::Max(maxValue, static_cast<float>(h));
        }
    }
    return HeightMap{heights, minValue, maxValue, colors};
}

// HeightMap records already handed out own their grids and stay valid; only later sampling sees
// the empty ones.
void HeightMapGenerator::Reset() {
    m_MapSize = m_SizeX = m_SizeZ = 0;
    m_HeightMap = ByteGrid();
    m_ColorMap = ByteGrid();
    m_HeightMultiplier = 0.0f;
}

}  // namespace TerrainBuildSystem
