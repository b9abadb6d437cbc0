// The background mesh: one low-resolution grid over the whole map.
#include "world/MeshGeneratorBackground.h"

#include "world/VoxelPalette.h"

namespace TerrainBuildSystem {

namespace {
// Keeps the divisor n - 2 at 1 or more; 3 yields a single quad.
constexpr int kMinVertsPerLine = 3;
constexpr int kMaxVertsPerLine = 1024;
}  // namespace

MeshDataN::MeshDataN(int numVertsPerLine, bool flatShading) : useFlatShading(flatShading) {
    int n = numVertsPerLine;
    vertices.resize(static_cast<size_t>(std::max(VertexCount(n), 0)));
    colors.resize(vertices.size());
    uvs.resize(vertices.size());
    triangles.resize(static_cast<size_t>(std::max(TriangleIndexCount(n), 0)));
}

void MeshDataN::AddVertex(int idx, const Vector3& position, const Vector2& uv, const Color& colour) {
    if (idx < 0 || static_cast<size_t>(idx) >= vertices.size()) return;
    vertices[static_cast<size_t>(idx)] = position;
    uvs[static_cast<size_t>(idx)] = uv;
    colors[static_cast<size_t>(idx)] = colour;
}

// Appends at the cursor and drops the triangle when fewer than three slots are left.
void MeshDataN::AddTriangle(int a, int b, int c) {
    if (triangleIndex < 0 || static_cast<size_t>(triangleIndex) + 3 > triangles.size()) return;
    triangles[static_cast<size_t>(triangleIndex)] = a;
    triangles[static_cast<size_t>(triangleIndex) + 1] = b;
    triangles[static_cast<size_t>(triangleIndex) + 2] = c;
    triangleIndex += 3;
}

// Averages unit face normals as MeshDataT does, but without a border ring: vertices on the rim of
// the map are shaded from the triangles inside it alone.
std::vector<Vector3> MeshDataN::CalculateNormals() const {
    std::vector<Vector3> normals(vertices.size(), Vector3());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        size_t a = static_cast<size_t>(triangles[t]), b = static_cast<size_t>(triangles[t + 1]),
               c = static_cast<size_t>(triangles[t + 2]);
        // A negative index turns into a huge size_t, so the same test catches it.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).normalized();
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.normalized();
    return normals;
}

// Copies a vertex for each index so that faces share none. The unfilled tail of the index array is
// expanded too: n = 5 gives 96 vertices, of which 54 belong to the 9 quads.
void MeshDataN::FlatShading() {
    size_t count = triangles.size();
    std::vector<Vector3> flatVertices(count);
    std::vector<Vector2> flatUvs(count);
    std::vector<Color> flatColors(count);
    for (size_t i = 0; i < count; ++i) {
        size_t v = static_cast<size_t>(std::max(triangles[i], 0));
        if (v >= vertices.size()) continue;
        flatVertices[i] = vertices[v];
        flatUvs[i] = uvs[v];
        flatColors[i] = colors[v];
        triangles[i] = static_cast<int>(i);
    }
    vertices = std::move(flatVertices);
    uvs = std::move(flatUvs);
    colors = std::move(flatColors);
}

// Run it once the grid is filled and before CreateMesh, which reads bakedNormals when flat shading
// is off.
void MeshDataN::ProcessMesh() {
    if (useFlatShading)
        FlatShading();
    else
        bakedNormals = CalculateNormals();
}

std::shared_ptr<engine::Mesh> MeshDataN::CreateMesh() const {
    auto mesh = engine::Mesh::Create();
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetUV(uvs);
    mesh->SetTriangles(triangles);
    // Flat shading bakes no normals, so the engine derives them here; with unshared vertices each
    // face keeps its own.
    if (useFlatShading)
        mesh->RecalculateNormals();
    else
        mesh->SetNormals(bakedNormals);
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<MeshDataN> MeshGeneratorBackground::GenerateTerrainBackground(
    const ByteGrid& heightMap, const ByteGrid* colorMap, int numVertsPerLine, float mapWorldSize,
    bool useFlatShading, const TextureData& textureSettings, bool useColorMapTexture) {
    const int n = Mathf::Clamp(numVertsPerLine, kMinVertsPerLine, kMaxVertsPerLine);
    const float W = mapWorldSize;
    auto meshData = std::make_shared<MeshDataN>(n, useFlatShading);
    const bool paletteColours = useColorMapTexture && colorMap;
    // Vertices per row, one less than n; it is the stride of the vertex index.
    const int line = n - 1;
    for (int y = 0; y <= n - 2; ++y)
        for (int x = 0; x <= n - 2; ++x) {
            // Runs from 0 to 1 across the grid. With n = 5 and W = 300 the columns lie at -150,
            // -50, 50 and 150.
            Vector2 percent(static_cast<float>(x) / static_cast<float>(n - 2),
                            static_cast<float>(y) / static_cast<float>(n - 2));
            Vector2 pos = Vector2(-W / 2.0f, -W / 2.0f) + percent * W;
            // Heights are read by vertex index, one cell per vertex, so the grid has to come at
            // the mesh's own resolution.
            float h = heightMap.At(x, y);
            Color colour = paletteColours ? VoxelPalette::GetColor(colorMap->At(x, y))
                                          : textureSettings.GetAverageColor(h);
            meshData->AddVertex(y * line + x, Vector3(pos.x, h, pos.y), percent * W / 32.0f, colour);
            // The last row and column start no quad. With n = 5, line is 4 and position (1, 2)
            // gives a = 9, b = 10, c = 13, d = 14.
            if (x < n - 2 && y < n - 2) {
                int a = y * line + x, b = a + 1, c = a + line, d = c + 1;
                meshData->AddTriangle(a, c, d);
                meshData->AddTriangle(d, b, a);
            }
        }
    meshData->ProcessMesh();
    return meshData;
}

}  // namespace TerrainBuildSystem
