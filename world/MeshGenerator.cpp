// Chunk mesh data: vertex map, edge interpolation, border ring normals, flat quads.
#include "world/MeshGenerator.h"

#include <climits>

#include "world/VoxelPalette.h"

namespace TerrainBuildSystem {

namespace {
// Marks a grid position without a vertex. It lies far below the border indices, whose lowest is
// -4092 at 1024 per line. Test for it first, since AddVertex and AddTriangle take any negative
// index as border.
constexpr int kSkipped = INT_MIN;
// Keeps n - 3, a divisor below, and n - 5 positive.
constexpr int kMinVertsPerLine = 6;
constexpr int kMaxVertsPerLine = 1024;
}  // namespace

// Adds the m * m coarse vertices, the interpolated ones between them on the four sides, and the
// full-resolution outer ring. The sum is exact when n - 5 is a multiple of s: n = 9, s = 2 gives 9
// + 8 + 24 = 41, the 49 inner positions less 8 skipped.
int MeshDataT::VertexCount(int n, int s) {
    int m = (n - 5) / s + 1;
    return m * m + 4 * (((s - 1) * (n - 5)) / s) + 4 * (n - 2) - 4;
}

// Counts 8 (n - 4) triangles in the full-resolution ring and two per coarse quad; n = 9, s = 2
// gives 3 * (40 + 8) = 144 indices.
int MeshDataT::TriangleIndexCount(int n, int s) {
    int m = (n - 5) / s + 1;
    return 3 * (8 * (n - 4) + 2 * (m - 1) * (m - 1));
}

MeshDataT::MeshDataT(int numVertsPerLine, int skipIncrement, bool useFlatShading, bool usePixelPerfect)
    : m_NumVertsPerLine(numVertsPerLine), m_UseFlatShading(useFlatShading), m_PixelPerfect(usePixelPerfect) {
    int n = numVertsPerLine, s = skipIncrement;
    auto size = [](int v) { return static_cast<size_t>(std::max(v, 0)); };
    vertices.resize(size(VertexCount(n, s)));
    colors.resize(vertices.size());
    uvs.resize(vertices.size());
    triangles.resize(size(TriangleIndexCount(n, s)));
    outOfMeshVertices.resize(size(BorderVertexCount(n)));
    outOfMeshTriangles.resize(size(BorderTriangleIndexCount(n)));
}

void MeshDataT::AddVertex(int idx, const Vector3& position, const Vector2& uv, const Color& colour) {
    if (idx < 0) {
        size_t at = static_cast<size_t>(-(static_cast<int64_t>(idx) + 1));
        if (at < outOfMeshVertices.size()) outOfMeshVertices[at] = position;
        return;
    }
    size_t at = static_cast<size_t>(idx);
    if (at >= vertices.size()) return;
    vertices[at] = position;
    colors[at] = colour;
    uvs[at] = uv;
}

void MeshDataT::AddTriangle(int a, int b, int c) {
    // One border corner is enough to send the triangle to the outside list, which CreateMesh never
    // hands to the mesh; it only feeds the normals.
    bool border = a < 0 || b < 0 || c < 0;
    std::vector<int>& list = border ? outOfMeshTriangles : triangles;
    int& cursor = border ? outOfMeshTriangleIndex : triangleIndex;
    if (cursor < 0 || static_cast<size_t>(cursor) + 3 > list.size()) return;
    list[static_cast<size_t>(cursor)] = a;
    list[static_cast<size_t>(cursor) + 1] = b;
    list[static_cast<size_t>(cursor) + 2] = c;
    cursor += 3;
}

// Resizes for one quad and rewinds both cursors; after a full mesh they stand near the end, and
// AddTriangle would drop the new triangles.
void MeshDataT::PrepareFlatMesh() {
    vertices.assign(4, Vector3());
    colors.assign(4, Color());
    uvs.assign(4, Vector2());
    triangles.assign(6, 0);
    outOfMeshVertices.clear();
    outOfMeshTriangles.clear();
    triangleIndex = 0;
    outOfMeshTriangleIndex = 0;
}

Vector3 MeshDataT::VertexAt(int idx) const {
    if (idx >= 0)
        return static_cast<size_t>(idx) < vertices.size() ? vertices[static_cast<size_t>(idx)] : Vector3();
    size_t at = static_cast<size_t>(-(static_cast<int64_t>(idx) + 1));
    return at < outOfMeshVertices.size() ? outOfMeshVertices[at] : Vector3();
}

// Sums unit face normals per vertex, so a triangle's area has no weight. Border triangles count as
// well, so that vertices on the chunk's rim take in the slope beyond it; without them the shading
// would show a seam between chunks.
std::vector<Vector3> MeshDataT::CalculateNormals() const {
    std::vector<Vector3> normals(vertices.size(), Vector3());
    auto add = [&](int i, const Vector3& n) {
        if (i >= 0 && static_cast<size_t>(i) < normals.size()) normals[static_cast<size_t>(i)] += n;
    };
    auto accumulate = [&](const std::vector<int>& list) {
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            int a = list[t], b = list[t + 1], c = list[t + 2];
            Vector3 A = VertexAt(a), B = VertexAt(b), C = VertexAt(c);
            Vector3 n = Vector3::Cross(B - A, C - A).normalized();
            add(a, n);
            add(b, n);
            add(c, n);
        }
    };
    accumulate(triangles);
    accumulate(outOfMeshTriangles);
    for (auto& n : normals) n = n.normalized();
    return normals;
}

// Gives each triangle corner its own vertex, so that the normals recalculated later are not shared
// between faces. Afterwards the index list simply counts 0, 1, 2 and so on.
void MeshDataT::FlatShading() {
    size_t count = triangles.size();
    std::vector<Vector3> flatVertices(count);
    std::vector<Vector2> flatUvs(count);
    std::vector<Color> flatColors(count);
    int n = m_NumVertsPerLine;
    size_t perRow = static_cast<size_t>(std::max(6 * n - 18, 1));
    for (size_t i = 0; i < count; ++i) {
        size_t v = static_cast<size_t>(std::max(triangles[i], 0));
        if (v >= vertices.size()) v = 0;
        flatVertices[i] = vertices.empty() ? Vector3() : vertices[v];
        flatUvs[i] = uvs.empty() ? Vector2() : uvs[v];
        // Pixel-perfect colouring gives both triangles the colour of the quad's first corner. At
        // step 1 a row has n - 3 quads but n - 2 vertices, so the row number is added: with n = 9,
        // i = 36 gives 6 + 1 = 7, the first vertex of the second row.
        size_t c = m_PixelPerfect ? i / 6 + i / perRow : v;
        flatColors[i] = c < colors.size() ? colors[c] : Color();
        triangles[i] = static_cast<int>(i);
    }
    vertices = std::move(flatVertices);
    uvs = std::move(flatUvs);
    colors = std::move(flatColors);
}

// Has to run after the last AddTriangle and before CreateMesh, which relies on either the split
// vertices or the baked normals.
void MeshDataT::ProcessMesh() {
    if (m_UseFlatShading)
        FlatShading();
    else
        bakedNormals = CalculateNormals();
}

std::shared_ptr<engine::Mesh> MeshDataT::CreateMesh() const {
    auto mesh = engine::Mesh::Create();
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetUV(uvs);
    mesh->SetTriangles(triangles);
    if (m_UseFlatShading)
        mesh->RecalculateNormals();
    else
        mesh->SetNormals(bakedNormals);
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<MeshDataT> MeshGenerator::GenerateTerrainMesh(
    const ByteGrid& heightMap, const ByteGrid* colorMap, int levelOfDetail, int numVertsPerLine,
    bool useFlatShading, bool useFlatQuadOptimization, bool usePixelPerfect,
    const TextureData& textureSettings, Vector2 numChunkPos, float meshWorldSizeScaled, float waterHeight,
    bool useColorMapTexture) {
    const int n = Mathf::Clamp(numVertsPerLine, kMinVertsPerLine, kMaxVertsPerLine);
    const int s = SkipIncrement(Mathf::Clamp(levelOfDetail, 0, 4));
    const float size = meshWorldSizeScaled;
    const Vector2 topLeft(-size / 2.0f, -size / 2.0f);
    auto meshData = std::make_shared<MeshDataT>(n, s, useFlatShading, usePixelPerfect);
    if (colorMap && (colorMap->sizeX < n || colorMap->sizeZ < n)) colorMap = nullptr;
    // Without a colour grid the vertex colours come from the layers.
    const bool paletteColours = useColorMapTexture && colorMap;

    // The first and last three rows and columns are never skipped; between them only every s-th
    // position, counted from 2, is kept.
    auto skipped = [&](int x, int y) {
        return x >= 3 && x < n - 3 && y >= 3 && y < n - 3 && ((x - 2) % s != 0 || (y - 2) % s != 0);
    };
    std::vector<int> map(static_cast<size_t>(n) * static_cast<size_t>(n), kSkipped);
    auto at = [&](int x, int y) -> int& {
        return map[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)];
    };
    // Numbers all positions first, because a quad refers to vertices to the right and below that
    // are not added yet. With n = 9, row 0 takes -1 to -9 and row 1 reads -10, 0 to 6, -11.
    int meshIndex = 0, borderIndex = -1;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool border = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            if (border)
                at(x, y) = borderIndex--;
            else if (!skipped(x, y))
                at(x, y) = meshIndex++;
        }

    float flat = -1.0f;
    if (useFlatQuadOptimization && heightMap.At(1, 1) <= waterHeight) flat = heightMap.At(1, 1);

    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (skipped(x, y)) continue;
            int idx = at(x, y);
            bool border = idx < 0;
            bool meshEdge = (y == 1 || x == n - 2 || y == n - 2 || x == 1) && !border;
            bool main = (x - 2) % s == 0 && (y - 2) % s == 0 && !border && !meshEdge;
            bool edgeConnection =
                (y == 2 || y == n - 3 || x == 2 || x == n - 3) && !border && !main && !meshEdge;
            // Position 1 maps to 0 and n - 2 to 1, so the border ring lies one step outside the
            // chunk.
            Vector2 percent(static_cast<float>(x - 1) / static_cast<float>(n - 3),
                            static_cast<float>(y - 1) / static_cast<float>(n - 3));
            Vector2 pos = topLeft + percent * size;
            float h = heightMap.At(x, y);
            // Tests the raw height, border ring included, before the edge interpolation; one
            // differing value rules out the single quad for good.
            if (h != flat) flat = -1.0f;
            // Puts the vertex on the straight line between its two coarse neighbours, so that the
            // coarse quad inside and the fine ring outside meet without a gap. With s = 8 and x =
            // 5 on a horizontal side, dA = 3 and h = 0.625 hA + 0.375 hB.
            if (edgeConnection) {
                bool vertical = x == 2 || x == n - 3;
                int dA = ((vertical ? y : x) - 2) % s;
                int dB = s - dA;
                float p = static_cast<float>(dA) / static_cast<float>(s);
                float hA = vertical ? heightMap.At(x, y - dA) : heightMap.At(x - dA, y);
                float hB = vertical ? heightMap.At(x, y + dB) : heightMap.At(x + dB, y);
                h = hA * (1.0f - p) + hB * p;
            }
            Vector2 uv = (numChunkPos + percent) * size / 32.0f;
            Color colour = paletteColours ? VoxelPalette::GetColor(colorMap->At(x, y))
                                          : textureSettings.GetAverageColor(h);
            meshData->AddVertex(idx, Vector3(pos.x, h, pos.y), uv, colour);

            // Edge vertices at x = 2 or y = 2 start no quad, as a main vertex's coarse quad
            // already covers that area; those on the far sides start fine quads of the outer ring.
            if (x < n - 1 && y < n - 1 && !(edgeConnection && (x == 2 || y == 2))) {
                int inc = main && x != n - 3 && y != n - 3 ? s : 1;
                if (x + inc >= n || y + inc >= n) continue;
                int a = at(x, y), b = at(x + inc, y), c = at(x, y + inc), d = at(x + inc, y + inc);
                if (b == kSkipped || c == kSkipped || d == kSkipped) continue;
                meshData->AddTriangle(a, c, d);
                meshData->AddTriangle(d, b, a);
            }
        }

    // An under-water chunk of one height and one corner colour becomes a single quad. Without a
    // colour grid there are no corner colours to compare, so the full mesh stays.
    if (flat != -1.0f && colorMap) {
        uint8_t c0 = colorMap->At(1, 1);
        if (colorMap->At(n - 2, 1) == c0 && colorMap->At(1, n - 2) == c0 &&
            colorMap->At(n - 2, n - 2) == c0) {
            meshData->PrepareFlatMesh();
            Color colour = VoxelPalette::GetColor(c0);
            const Vector2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (int i = 0; i < 4; ++i) {
                Vector2 p = topLeft + corners[i] * size;
                meshData->AddVertex(i, Vector3(p.x, flat, p.y), (numChunkPos + corners[i]) * size / 32.0f,
                                    colour);
            }
            meshData->AddTriangle(0, 2, 3);
            meshData->AddTriangle(3, 1, 0);
        }
    }
    meshData->ProcessMesh();
    return meshData;
}

}  // namespace TerrainBuildSystem
