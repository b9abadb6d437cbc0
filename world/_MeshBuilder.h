// The one accumulator every mesh made at run time from quads goes through: chunks and glass, the
// map scenery, debris, the block cursor and the generated models. Static state, main thread only,
// one mesh at a time: Create, add faces (indices first, then the face's four vertices, normals,
// texture coordinates and colours), then ToMesh. The lists keep their storage between meshes.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/EngineNames.h"
#include "engine/render/Mesh.h"

class _MeshBuilder {
public:
    _MeshBuilder() = delete;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // The mesh being filled; none until the first Create. Public so that a caller whose mesh came
    // out empty can drop it (reset) instead of taking it with ToMesh.
    static std::shared_ptr<engine::Mesh> mesh;
    // The tangent every vertex gets.
    static constexpr engine::Vector4 m_TangentsNewVoxel{0.0f, 0.0f, 1.0f, 1.0f};

    // --- life cycle
    // A new, empty mesh in `mesh`, then Clear. Beginning a mesh while the previous one is still open
    // (neither taken by ToMesh nor dropped) is a programming error: it asserts in debug builds and,
    // in release builds, logs an error and leaves the open mesh and its lists as they are.
    static void Create();
    // Empties the vertex lists and every index list (keeping their storage) and sets one sub-mesh.
    // `mesh` is left alone.
    static void Clear();
    // Positions added since the last Clear.
    static int GetVerticesCount() { return static_cast<int>(vertices.size()); }
    // Copies the lists into `mesh` (positions, colours, normals, texture coordinates, tangents, then
    // `ind` sub-meshes from the index lists) and hands it over. None, with an error line, before the
    // first Create.
    static std::shared_ptr<engine::Mesh> ToMesh();

    // --- indices; c is GetVerticesCount() at the call, so a face's indices come before its vertices
    // The index list of a sub-mesh, made on first use; raises the sub-mesh count to index + 1.
    static std::vector<int>& GetIndices(int index);
    // (c+2, c+1, c), (c+3, c+2, c): the split along corners 0-2.
    static void AddFaceIndices(int materialIndex);
    // (c+3, c+1, c), (c+3, c+2, c+1): the split along corners 1-3, same facing.
    static void AddFaceIndices_flipped(int materialIndex);
    // (c, c+1, c+2), (c, c+2, c+3), or with backface the plain split.
    static void AddFaceIndicesGreedy(int materialIndex, bool backface);
    // Both windings: a double-sided quad of twelve indices.
    static void AddFaceIndicesGreedy(int materialIndex);
    // Each index plus c.
    static void AddIndices(int materialIndex, std::span<const int> indices);
    // The indices as given.
    static void AddIndicesNull(int materialIndex, std::span<const int> indices);

    // --- vertices, normals, texture coordinates; every vertex gets m_TangentsNewVoxel
    static void AddVertices(std::span<const Vector3> vert, const Vector3& offset);
    static void AddVertices_NewVoxel(const Vector3& localPos, float x, float y, float z);
    static void AddNormals(std::span<const Vector3> norm);
    static void AddNormals_NewVoxel(std::span<const Vector3> norm);
    static void AddTexCoords(std::span<const Vector2> _uv);
    static void AddTexCoords_NewVoxel(std::span<const Vector2> _uv);

    // --- colours
    static void AddColor(const Color& color);
    // The colour four times, alpha included.
    static void AddFaceColor(const Color& color);
    static void AddFaceColor_NewVoxel(const Color& color);
    // Four colours with red, green and blue scaled by a, b, c, d in turn; alpha 1.
    static void AddFaceColor(const Color& color, float a, float b, float c, float d);
    // The same with the four factors of ao.
    static void AddFaceColorAO_NewVoxel(const Color& color, const engine::Vector4& ao);
    static void AddColors(const Color& color, int count);
    static const std::vector<Color>& GetColors() { return colors; }

private:
    static constexpr size_t kVertexCapacity = 4096;
    static constexpr size_t kIndexCapacity = 8192;

    static std::vector<Vector3> vertices;
    static std::vector<Vector2> uv;
    static std::vector<Vector3> normals;
    static std::vector<Color> colors;
    static std::vector<engine::Vector4> tangents;
    static std::vector<std::vector<int>> indices;
    // Sub-meshes the finished mesh gets.
    static int ind;
    // Create was called and ToMesh not yet.
    static bool m_Open;
};
