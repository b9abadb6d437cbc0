// A mesh built at run time or loaded: vertex streams, any number of sub-meshes of 32-bit triangle
// indices, and bounds. Plain CPU data; the renderer uploads it and colliders read it, both keyed on
// version(), which changes with every edit. The built-in shapes "Cube" (unit cube around the
// origin) and "Quad" (unit square in the x-y plane facing -Z, towards a camera looking down +Z) come
// from Load, so scene files can name them; any other name is a mesh file of the resources (see
// MeshFile.h). A skinned mesh also carries up to four bone weights a vertex and the bind poses.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/resources/Asset.h"

namespace engine {

enum class PrimitiveType { Cube, Quad };

// Up to four bones that move a vertex and their weights (unused slots have weight 0).
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
};

class Mesh : public Asset {
public:
    static std::shared_ptr<Mesh> Create();
    // A new mesh of a built-in shape, with normals, uv and white colours.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // The shared built-in mesh "Cube" or "Quad", or the mesh file of that path (cached); none (with a
    // log line) when there is neither.
    static std::shared_ptr<Mesh> Load(std::string_view name);

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<Vector3>& normals() const { return m_normals; }
    const std::vector<Color>& colors() const { return m_colors; }
    const std::vector<Vector2>& uv() const { return m_uv; }
    const std::vector<Vector2>& uv2() const { return m_uv2; }
    const std::vector<Vector4>& tangents() const { return m_tangents; }
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> v);
    void SetColors(std::vector<Color> v);
    void SetUV(std::vector<Vector2> v);
    void SetUV2(std::vector<Vector2> v);
    void SetTangents(std::vector<Vector4> v);

    // Skinning: one weight set per vertex, and for each bone the matrix from mesh space into the
    // bone's space at bind time.
    const std::vector<BoneWeight>& boneWeights() const { return m_boneWeights; }
    const std::vector<Matrix4x4>& bindposes() const { return m_bindposes; }
    void SetBoneWeights(std::vector<BoneWeight> w);
    void SetBindposes(std::vector<Matrix4x4> m);

    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    // Grows or shrinks the list of sub-meshes (new ones are empty).
    void SetSubMeshCount(int count);
    // Indices must refer to existing vertices; out-of-range ones are dropped with their triangle and
    // a log line. Grows the sub-mesh list when needed.
    void SetTriangles(std::vector<int> triangles, int subMesh = 0);
    const std::vector<int>& GetTriangles(int subMesh) const;
    // All sub-meshes' triangles in order.
    std::vector<int> triangles() const;
    int triangleCount() const;
    // The sub-mesh of a triangle numbered across all sub-meshes in order; -1 when out of range.
    int GetSubMeshForTriangle(int triangleIndex) const;

    const Bounds& bounds() const { return m_bounds; }
    void RecalculateBounds();
    void RecalculateNormals();
    void Clear();

    uint64_t version() const { return m_version; }
    // Grows with every edit of any mesh, so users of many meshes (colliders) know when to look.
    static uint64_t EditCount() { return s_edits; }
    // Readable on the CPU after upload (always true here; kept for callers that ask).
    bool isReadable = true;

private:
    void Touch() {
        ++m_version;
        ++s_edits;
    }

    std::vector<Vector3> m_vertices, m_normals;
    std::vector<Color> m_colors;
    std::vector<Vector2> m_uv, m_uv2;
    std::vector<Vector4> m_tangents;
    std::vector<std::vector<int>> m_subMeshes;
    std::vector<BoneWeight> m_boneWeights;
    std::vector<Matrix4x4> m_bindposes;
    Bounds m_bounds;
    uint64_t m_version = 1;
    inline static uint64_t s_edits = 0;
};

}  // namespace engine
