// Mesh data of the coarse background mesh under the whole terrain map, built on a terrain worker
// from the background height grid and turned into a mesh on the main thread.
#pragma once
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "world/HeightMapGenerator.h"
#include "world/TextureData.h"

namespace TerrainBuildSystem {

class MeshDataN {
public:
    MeshDataN(int numVertsPerLine, bool useFlatShading);

    // The arrays are sized for (n + 1)^2 vertices and 6 (n - 1)^2 indices; the grid fills only
    // (n - 1)^2 vertices, the rest stay zero (degenerate triangles on vertex 0).
    static int VertexCount(int n) { return (n + 1) * (n + 1); }
    static int TriangleIndexCount(int n) { return 6 * (n - 1) * (n - 1); }

    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<Vector3> bakedNormals;
    int triangleIndex = 0;
    bool useFlatShading = false;

    void AddVertex(int idx, const Vector3& position, const Vector2& uv, const Color& colour);
    void AddTriangle(int a, int b, int c);
    void ProcessMesh();
    std::vector<Vector3> CalculateNormals() const;
    void FlatShading();
    // Main thread.
    std::shared_ptr<engine::Mesh> CreateMesh() const;
};

class MeshGeneratorBackground {
public:
    MeshGeneratorBackground() = delete;
    // Worker thread.
    static std::shared_ptr<MeshDataN> GenerateTerrainBackground(const ByteGrid& heightMap,
                                                                const ByteGrid* colorMap, int numVertsPerLine,
                                                                float mapWorldSize, bool useFlatShading,
                                                                const TextureData& textureSettings,
                                                                bool useColorMapTexture);
};

}  // namespace TerrainBuildSystem
