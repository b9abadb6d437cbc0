// Mesh data of one background terrain chunk at one level of detail, built on a terrain worker
// from the chunk's height grid (border ring included) and turned into a mesh on the main thread.
// Coarser levels skip inner vertices; the chunk's outer rows keep full resolution so that
// neighbours of any level meet without cracks.
#pragma once
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "world/HeightMapGenerator.h"
#include "world/TextureData.h"

namespace TerrainBuildSystem {

class MeshDataT {
public:
    MeshDataT(int numVertsPerLine, int skipIncrement, bool useFlatShading, bool usePixelPerfect);

    // Array lengths for n vertices per line and LOD step s.
    static int VertexCount(int n, int s);
    static int TriangleIndexCount(int n, int s);
    static int BorderVertexCount(int n) { return 4 * n - 4; }
    static int BorderTriangleIndexCount(int n) { return 24 * (n - 2); }

    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<Vector3> bakedNormals;
    std::vector<Vector3> outOfMeshVertices;
    std::vector<int> outOfMeshTriangles;
    int triangleIndex = 0;
    int outOfMeshTriangleIndex = 0;
    int m_NumVertsPerLine = 0;
    bool m_UseFlatShading = false;
    bool m_PixelPerfect = false;

    // A negative index is a border-ring position (-1 is the first); only its position is kept.
    void AddVertex(int idx, const Vector3& position, const Vector2& uv, const Color& colour);
    void AddTriangle(int a, int b, int c);
    void PrepareFlatMesh();
    void ProcessMesh();
    std::vector<Vector3> CalculateNormals() const;
    void FlatShading();
    // Main thread.
    std::shared_ptr<engine::Mesh> CreateMesh() const;

private:
    Vector3 VertexAt(int idx) const;
};

class MeshGenerator {
public:
    MeshGenerator() = delete;
    // 1 at LOD 0, else 2 x LOD.
    static int SkipIncrement(int levelOfDetail) { return levelOfDetail <= 0 ? 1 : levelOfDetail * 2; }

    // Worker thread. heightMap and colorMap are the grids of one chunk's HeightMap (colorMap may be
    // none); numChunkPos is the chunk coordinate.
    static std::shared_ptr<MeshDataT> GenerateTerrainMesh(const ByteGrid& heightMap, const ByteGrid* colorMap,
                                                          int levelOfDetail, int numVertsPerLine,
                                                          bool useFlatShading, bool useFlatQuadOptimization,
                                                          bool usePixelPerfect,
                                                          const TextureData& textureSettings,
                                                          Vector2 numChunkPos, float meshWorldSizeScaled,
                                                          float waterHeight, bool useColorMapTexture);
};

}  // namespace TerrainBuildSystem
