// Terrain data without an engine: mesh data sizes and vertex rules at every LOD, edge
// interpolation, the flat quad, the height-map sampling and rounding, and the layer colours.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Debug.h"
#include "world/HeightMapGenerator.h"
#include "world/MeshGenerator.h"
#include "world/MeshGeneratorBackground.h"
#include "world/MeshSettings.h"
#include "world/VoxelPalette.h"

using namespace TerrainBuildSystem;
using engine::AnimationCurve;

namespace {

// Feeds small made-up grids and one-colour textures to the terrain generators and checks the
// arrays they return. The mesh tests build a ByteGrid, pass it through the Mesh helper with fixed
// settings and look vertices up by position or index. The height-map tests go through shared state
// instead: Pregenerate replaces the height map that GetHeight and the texture sampling functions
// then read, so it has to run first and again whenever another texture is wanted.
ByteGrid Grid(int n, uint8_t (*height)(int, int)) {
    ByteGrid g(n, n);
    for (int x = 0; x < n; ++x)
        for (int z = 0; z < n; ++z) g.Set(x, z, height(x, z));
    return g;
}

uint8_t Bumpy(int x, int z) {
    return static_cast<uint8_t>((x * 7 + z * 13) % 200);
}

// Start heights are fractions of the range given to Init, so with 0 to 100 green begins at 40 and
// blue at 70.
TextureData Layers() {
    TextureData t;
    t.layers = {{Color(1, 0, 0, 1)}, {Color(0, 1, 0, 1)}, {Color(0, 0, 1, 1)}};
    t.layers[1].startHeight = 0.4f;
    t.layers[2].startHeight = 0.7f;
    t.Init(0, 100);
    return t;
}

// The world size is sizeX - 3, so full-detail vertices lie one unit apart: 53 samples leave 51
// vertices inside the border ring and 50 units from first to last. The expected positions rely on
// this scale, and the flat-quad cases on 52.8 as the water level.
std::shared_ptr<MeshDataT> Mesh(const ByteGrid& h, const ByteGrid* colors, int lod, bool flatQuad = false,
                                bool useColorMap = false) {
    return MeshGenerator::GenerateTerrainMesh(h, colors, lod, h.sizeX, false, flatQuad, false, Layers(),
                                              Vector2(3, 4), static_cast<float>(h.sizeX - 3), 52.8f,
                                              useColorMap);
}

// The mesh vertex at grid position (x, y) of a chunk with n vertices per line, found by position.
const Vector3* VertexAtGrid(const MeshDataT& m, int n, int x, int y) {
    // Index 0 is the border ring, so index 1 sits at -size / 2: with n = 53, index 1 is at -25 and
    // index 51 at 25. A null result means that no vertex is kept there.
    float size = static_cast<float>(n - 3);
    float px = -size / 2 + static_cast<float>(x - 1), pz = -size / 2 + static_cast<float>(y - 1);
    for (const auto& v : m.vertices)
        if (std::fabs(v.x - px) < 1e-3f && std::fabs(v.z - pz) < 1e-3f) return &v;
    return nullptr;
}

}  // namespace

TEST(TerrainMesh, SizesMatchWhatEveryLodFills) {
    for (int n : {53, 77, 101})
        for (int lod = 0; lod < MeshSettings::NumSupportedLODs; ++lod) {
            SCOPED_TRACE(testing::Message() << "n=" << n << " lod=" << lod);
            ByteGrid h = Grid(n, Bumpy);
            auto m = Mesh(h, nullptr, lod);
            int s = MeshGenerator::SkipIncrement(lod);
            ASSERT_EQ(static_cast<int>(m->vertices.size()), MeshDataT::VertexCount(n, s));
            EXPECT_EQ(m->colors.size(), m->vertices.size());
            EXPECT_EQ(m->bakedNormals.size(), m->vertices.size());
            // Every vertex slot is written (layer colours are opaque; unwritten ones stay clear).
            for (const auto& c : m->colors) ASSERT_EQ(c.a, 1.0f);
            // Every slot of both index lists is written, and each refers to a real vertex.
            EXPECT_EQ(m->triangleIndex, static_cast<int>(m->triangles.size()));
            EXPECT_EQ(m->outOfMeshTriangleIndex, static_cast<int>(m->outOfMeshTriangles.size()));
            // The border ring of an n by n grid has 4n - 4 samples, 208 for n = 53. Out-of-mesh
            // triangles refer to them by negative indices, which is why the lower bound below is
            // -(4n - 4).
            EXPECT_EQ(static_cast<int>(m->outOfMeshVertices.size()), 4 * n - 4);
            for (int i : m->triangles) ASSERT_TRUE(i >= 0 && i < static_cast<int>(m->vertices.size()));
            for (int i : m->outOfMeshTriangles)
                ASSERT_TRUE(i >= -(4 * n - 4) && i < static_cast<int>(m->vertices.size()));
        }
    auto lod0 = Mesh(Grid(53, Bumpy), nullptr, 0);
    EXPECT_EQ(lod0->vertices.size(), 2601u);
    EXPECT_EQ(lod0->triangles.size() / 3, 5000u);
    EXPECT_EQ(lod0->outOfMeshVertices.size(), 208u);
    EXPECT_EQ(MeshGenerator::SkipIncrement(4), 8);
}

TEST(TerrainMesh, Lod4KeepsTheEdgeRowsAndPutsEdgeConnectionsOnTheCoarseGrid) {
    const int n = 53;
    ByteGrid h = Grid(n, Bumpy);
    auto m = Mesh(h, nullptr, 4);
    // The two rows and columns inside each chunk edge are all there.
    for (int i = 1; i <= n - 2; ++i)
        for (int ring : {1, 2, n - 3, n - 2}) {
            ASSERT_TRUE(VertexAtGrid(*m, n, ring, i)) << ring << "," << i;
            ASSERT_TRUE(VertexAtGrid(*m, n, i, ring)) << i << "," << ring;
        }
    // LOD 4 keeps every eighth inner vertex counted from 2 (2, 10, 18 and on to 50), so 5 falls
    // between two of them.
    EXPECT_FALSE(VertexAtGrid(*m, n, 5, 5)) << "inner vertices off the step-8 grid are skipped";
    EXPECT_TRUE(VertexAtGrid(*m, n, 10, 18)) << "main vertices stay";
    // A vertex between two main ones takes its height from the straight line joining them, not
    // from the grid. For (47, 50) the ends are 144 and 0, so five eighths along gives 144 * 3 / 8
    // = 54, although the grid holds 179 there.
    struct Case {
        int x, y;
        float expected;
    } cases[] = {
        // column 2 between the main vertices (2, 2) and (2, 10), three eighths along
        {2, 5, h.At(2, 2) * (1 - 3.0f / 8) + h.At(2, 10) * (3.0f / 8)},
        // row n-3 between (42, 50) and (50, 50)
        {47, n - 3, h.At(42, n - 3) * (1 - 5.0f / 8) + h.At(50, n - 3) * (5.0f / 8)},
        // the outermost row keeps its own heights
        {5, 1, static_cast<float>(h.At(5, 1))},
        {10, 2, static_cast<float>(h.At(10, 2))},  // a main vertex of the edge-connection row
    };
    for (const auto& c : cases) {
        const Vector3* v = VertexAtGrid(*m, n, c.x, c.y);
        ASSERT_TRUE(v);
        EXPECT_NEAR(v->y, c.expected, 1e-4f) << c.x << "," << c.y;
    }
}

TEST(TerrainMesh, FlatUnderWaterChunkBecomesOneQuad) {
    const int n = 53;
    ByteGrid colors(n, n);
    for (auto& c : colors.data) c = 7;
    ByteGrid mixedCorners = colors;
    mixedCorners.Set(n - 2, n - 2, 8);
    ByteGrid flat10 = Grid(n, [](int, int) -> uint8_t { return 10; });
    ByteGrid bumpOnRing = flat10;
    bumpOnRing.Set(0, 20, 11);  // border ring only
    ByteGrid flat60 = Grid(n, [](int, int) -> uint8_t { return 60; });
    // A single quad needs all of these at once: the option on, equal heights including the border
    // ring, a height below the water, and a colour grid with the same colour at the corners. The
    // first case meets them and each later one breaks one.
    struct Case {
        const char* name;
        const ByteGrid* heights;
        const ByteGrid* colors;
        bool option;
        bool quad;
    } cases[] = {
        {"flat at 10", &flat10, &colors, true, true},
        {"option off", &flat10, &colors, false, false},
        {"border ring differs", &bumpOnRing, &colors, true, false},
        {"above the water", &flat60, &colors, true, false},
        {"corner colours differ", &flat10, &mixedCorners, true, false},
        {"no colour grid", &flat10, nullptr, true, false},
    };
    for (const auto& c : cases) {
        auto m = Mesh(*c.heights, c.colors, 0, c.option, c.colors != nullptr);
        if (!c.quad) {
            EXPECT_EQ(m->vertices.size(), 2601u) << c.name;
            continue;
        }
        ASSERT_EQ(m->vertices.size(), 4u) << c.name;
        EXPECT_EQ(m->triangles, (std::vector<int>{0, 2, 3, 3, 1, 0}));
        EXPECT_TRUE(m->outOfMeshVertices.empty());
        for (const auto& v : m->vertices) EXPECT_EQ(v.y, 10.0f);
        EXPECT_EQ(m->vertices[3], Vector3(25, 10, 25));
        // The far corner's texture coordinate is the chunk coordinate (3, 4) plus 1 on both axes,
        // times 50 units over 32, which gives (6.25, 7.8125).
        EXPECT_EQ(m->uvs[3], Vector2(4, 5) * 50.0f / 32.0f);
        EXPECT_EQ(m->colors[0], VoxelPalette::GetColor(7));
    }
}

TEST(TerrainMesh, LayerColoursByHeight) {
    TextureData t = Layers();
    // A start height belongs to its own layer, so 70 is already blue, and heights outside the
    // range take the first or the last layer.
    struct Case {
        float height;
        Color expected;
    } cases[] = {{0, Color(1, 0, 0, 1)},  {39, Color(1, 0, 0, 1)},  {50, Color(0, 1, 0, 1)},
                 {70, Color(0, 0, 1, 1)}, {500, Color(0, 0, 1, 1)}, {-5, Color(1, 0, 0, 1)}};
    for (const auto& c : cases) EXPECT_EQ(t.GetAverageColor(c.height), c.expected) << c.height;
    t.layers[1].blendStrength = 0.2f;  // 0.4 .. 0.6 blends red into green
    EXPECT_EQ(t.GetAverageColor(50), Color(0.5f, 0.5f, 0, 1));

    // Without a colour grid the chunk takes its vertex colours from the layers.
    ByteGrid h = Grid(53, [](int, int) -> uint8_t { return 75; });
    // Colour-map use is on but no grid is given, so the layers decide: 75 lies above the start at
    // 70, which is blue.
    auto m = Mesh(h, nullptr, 0, false, true);
    EXPECT_EQ(m->colors[100], Color(0, 0, 1, 1));
}

class TerrainHeightMap : public testing::Test {
protected:
    static std::shared_ptr<engine::Texture2D> Solid(int size, uint8_t red) {
        auto tex = engine::Texture2D::Create(size, size);
        std::vector<engine::Color32> px(static_cast<size_t>(size * size), engine::Color32(red, 0, 0, 255));
        tex->SetPixels32(px);
        return tex;
    }
};

TEST_F(TerrainHeightMap, PregenerateEvaluatesTheCurveInHeightUnitsAndRounds) {
    // The height is t times the curve's value at t, where t = red / 255 * (multiplier - 1). Red
    // 128 with multiplier 256 gives t = 128, the curve gives 128 / 255, and 64.25 rounds to 64.
    // Halves go to the even number, and a result of 258 keeps only its low byte, 258 - 256 = 2.
    struct Case {
        uint8_t red;
        float multiplier;
        AnimationCurve curve;
        uint8_t expected;
    } cases[] = {
        {255, 256, AnimationCurve::Constant(0, 1, 1), 255},
        {255, 256, AnimationCurve::Constant(0, 1, 1.01f), 2},   // 257.55 -> 258, low 8 bits
        {255, 256, AnimationCurve::Linear(0, 0, 255, 1), 255},  // evaluated at 255, not at 1
        {128, 256, AnimationCurve::Linear(0, 0, 255, 1), 64},   // 128 * 128/255 = 64.25
        {255, 3.5f, AnimationCurve::Constant(0, 1, 1), 2},      // 2.5 -> 2
        {255, 4.5f, AnimationCurve::Constant(0, 1, 1), 4},      // 3.5 -> 4
        {0, 256, AnimationCurve::Constant(0, 1, 1), 0},
    };
    for (const auto& c : cases) {
        HeightMapSettings s;
        s.heightMultiplier = c.multiplier;
        s.heightCurve = c.curve;
        auto tex = Solid(2, c.red);
        HeightMapGenerator::Pregenerate(2, s, nullptr, tex.get(), nullptr, false);
        EXPECT_EQ(HeightMapGenerator::GetHeight(1, 1), c.expected) << int(c.red) << " x " << c.multiplier;
    }
    EXPECT_EQ(HeightMapGenerator::GetHeight(2, 0), 0) << "outside the map";
    EXPECT_EQ(HeightMapGenerator::GetHeight(-1, 0), 0);
}

TEST_F(TerrainHeightMap, ChunkAndBackgroundSampling) {
    std::vector<std::string> errors;
    // The listener writes to a local vector, so it is unsubscribed before the test ends. One error
    // after two calls shows that a texture of the map's own size logs nothing.
    int token = engine::Debug::Subscribe([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Error) errors.push_back(m);
    });
    HeightMapSettings s;
    s.heightMultiplier = 101;  // red 1 -> t = 100, held curve value 1 -> height 100
    auto tex = Solid(412, 255);
    // 412 = 4 x 103: the background step is 4, as 4096 / 103 is for the full map.
    HeightMapGenerator::Pregenerate(412, s, nullptr, tex.get(), nullptr, false);
    auto small = Solid(8, 255);
    HeightMapGenerator::Pregenerate(412, s, nullptr, small.get(), nullptr, false);
    engine::Debug::Unsubscribe(token);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Error HeightMap size 8,8 | MapSize 412.");
    EXPECT_EQ(HeightMapGenerator::GetHeight(7, 7), 100);
    EXPECT_EQ(HeightMapGenerator::GetHeight(8, 7), 0) << "texels outside a small texture read black";

    HeightMapGenerator::Pregenerate(412, s, nullptr, tex.get(), nullptr, false);
    HeightMap bg = HeightMapGenerator::GenerateBackgroundHeightMapFromTexture(105, 105, false);
    EXPECT_FALSE(bg.Colors);
    // Index 102 reads texel 408; index 103 would be texel 412, past the edge, so the last two rows
    // and columns hold 0.
    for (int i = 0; i < 105; ++i) {
        EXPECT_EQ(bg.Heights->At(102, i), i < 103 ? 100 : 0) << i;
        EXPECT_EQ(bg.Heights->At(103, i), 0);
        EXPECT_EQ(bg.Heights->At(i, 104), 0);
    }

    // A chunk's grid starts one texel before its sample centre; without a colour map, no colours.
    HeightMap chunk = HeightMapGenerator::GenerateHeightMapFromTexture(53, 53, Vector2(400, 0.9f), false);
    EXPECT_FALSE(chunk.Colors);
    EXPECT_EQ(chunk.Heights->At(0, 0), 0) << "z = -1 is outside";
    EXPECT_EQ(chunk.Heights->At(0, 1), 100) << "x = 399, z = 0";
    EXPECT_EQ(chunk.Heights->At(12, 1), 100) << "x = 411";
    EXPECT_EQ(chunk.Heights->At(13, 1), 0) << "x = 412";
    EXPECT_EQ(chunk.MaxValue, 100.0f);

    NoiseSettings noisy;
    noisy.seed = 99;
    noisy.octaves = 3;
    s.noiseSettings = noisy;
    // Even with a seed and octaves set, the result is level: zero heights, zero colour entries and
    // a range of 0 to 0.
    HeightMap flat = HeightMapGenerator::GenerateHeightMap(53, 53, s, Vector2(1000, 1000));
    for (int i = 0; i < 53 * 53; ++i) {
        ASSERT_EQ(flat.Heights->data[static_cast<size_t>(i)], 0);
        ASSERT_EQ(flat.Colors->data[static_cast<size_t>(i)], 0);
    }
    EXPECT_EQ(flat.MinValue, 0.0f);
    EXPECT_EQ(flat.MaxValue, 0.0f);
}

TEST(TerrainMesh, BackgroundFillsItsGridAndLeavesTheRestAtTheOrigin) {
    ByteGrid h = Grid(105, Bumpy);
    TextureData t = Layers();
    // The vertex array has 106 x 106 entries, but only 104 x 104 are filled. The last filled one,
    // index 10815, is the far corner at half of 4096 from the centre, and the check after it finds
    // the next entry still at the origin.
    auto m = MeshGeneratorBackground::GenerateTerrainBackground(h, nullptr, 105, 4096, false, t, false);
    EXPECT_EQ(m->vertices.size(), 106u * 106u);
    EXPECT_EQ(m->triangleIndex, 6 * 103 * 103);
    EXPECT_EQ(m->vertices[104 * 104 - 1], Vector3(2048, h.At(103, 103), 2048));
    EXPECT_EQ(m->vertices[104 * 104], Vector3(0, 0, 0));
    auto flat = MeshGeneratorBackground::GenerateTerrainBackground(h, nullptr, 105, 4096, true, t, false);
    // Flat shading shares no vertices, so the size is 104 x 104 x 6 = 64896, still below the 65536
    // that a 16-bit index can address.
    EXPECT_EQ(flat->vertices.size(), 64896u);
    EXPECT_LE(flat->CreateMesh()->vertexCount(), 65534);
}
