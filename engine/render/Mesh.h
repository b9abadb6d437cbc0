// A mesh built at run time or loaded: vertex streams, any number of sub-meshes of 32-bit triangle
// indices, and bounds. Plain CPU data; the renderer uploads it and colliders read it, both keyed on
// version(), which changes with every edit. The built-in shapes "Cube" (unit cube around the
// origin) and "Quad" (unit square in the x-y plane facing -Z, towards a camera looking down +Z) come
// from Load, so scene files can name them; any other name is a mesh file of the resources (see
// MeshFile.h). A skinned mesh also carries up to four bone weights a vertex and the bind poses.
// Meshes built once and then mostly drawn (map chunks) may be packed: their normals, colours, uv
// and tangents are kept as tables of distinct values where that loses nothing and saves room.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/VertexTable.h"
#include "engine/resources/Asset.h"

namespace engine {

enum class PrimitiveType { Cube, Quad, Sphere };

class MeshRenderer;

// The parts of a mesh that are edited on their own, for users that copy only what changed (the
// renderer's upload of a skinned mesh's positions and normals).
enum class MeshPart { Vertices, Normals, Colors, UV, Triangles, Other, Count };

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

    // A packed stream read here is unpacked for good (see Pack).
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<Vector3>& normals() const { return Unpacked(m_normals, m_packedNormals); }
    const std::vector<Color>& colors() const { return Unpacked(m_colors, m_packedColors); }
    const std::vector<Vector2>& uv() const { return Unpacked(m_uv, m_packedUV); }
    const std::vector<Vector2>& uv2() const { return m_uv2; }
    const std::vector<Vector4>& tangents() const { return Unpacked(m_tangents, m_packedTangents); }
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    // The same streams for a reader that only passes through (the renderer's upload): a packed one
    // is written into `scratch` and stays packed.
    const std::vector<Vector3>& normals(std::vector<Vector3>& scratch) const {
        return Peek(m_normals, m_packedNormals, scratch);
    }
    const std::vector<Color>& colors(std::vector<Color>& scratch) const {
        return Peek(m_colors, m_packedColors, scratch);
    }
    const std::vector<Vector2>& uv(std::vector<Vector2>& scratch) const {
        return Peek(m_uv, m_packedUV, scratch);
    }

    // Keeps the normals, colours, uv and tangents as tables of their distinct values and a byte a
    // vertex where a stream has at most 256 of them and that takes less room. Nothing changes for
    // readers (the values read back bit for bit, the version stays); a stream is unpacked again by
    // its first read through the accessors above or replaced by its setter.
    void Pack();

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
    // The version at the last edit of one part (at most version()).
    uint64_t partVersion(MeshPart part) const { return m_partVersion[static_cast<int>(part)]; }
    // Grows with every edit of any mesh, so users of many meshes (colliders) know when to look.
    static uint64_t EditCount() { return s_edits; }
    // The same for the meshes colliders are built from: the physics marks the meshes it uses, so
    // that edits of the others (line and particle meshes) cost it nothing.
    void AddColliderUse(int delta) { m_colliderUses += delta; }
    static uint64_t ColliderMeshEditCount() { return s_colliderMeshEdits; }
    // Readable on the CPU after upload (always true here; kept for callers that ask).
    bool isReadable = true;

private:
    friend class MeshRenderer;
    void Touch(MeshPart part) {
        ++m_version;
        ++s_edits;
        if (m_colliderUses > 0) ++s_colliderMeshEdits;
        m_partVersion[static_cast<int>(part)] = m_version;
    }
    void TouchAll() {
        Touch(MeshPart::Other);
        for (uint64_t& v : m_partVersion) v = m_version;
    }
    // The renderers that keep a world box of this mesh hear when its bounds change.
    void BoundsChanged();
    // A list that a copy of the mesh does not take over: the copy has no renderers of its own yet.
    struct Watchers {
        std::vector<MeshRenderer*> list;
        Watchers() = default;
        Watchers(const Watchers&) {}
        Watchers& operator=(const Watchers&) { return *this; }
    };

    template <typename T>
    static const std::vector<T>& Unpacked(std::vector<T>& plain, VertexTable<T>& packed) {
        if (!packed.empty()) {
            packed.Unpack(plain);
            packed.Clear();
        }
        return plain;
    }
    template <typename T>
    static const std::vector<T>& Peek(const std::vector<T>& plain, const VertexTable<T>& packed,
                                      std::vector<T>& scratch) {
        if (packed.empty()) return plain;
        packed.Unpack(scratch);
        return scratch;
    }

    std::vector<Vector3> m_vertices;
    std::vector<Vector2> m_uv2;
    // Each of these streams is either plain or packed; reads unpack, hence mutable.
    mutable std::vector<Vector3> m_normals;
    mutable std::vector<Color> m_colors;
    mutable std::vector<Vector2> m_uv;
    mutable std::vector<Vector4> m_tangents;
    mutable VertexTable<Vector3> m_packedNormals;
    mutable VertexTable<Color> m_packedColors;
    mutable VertexTable<Vector2> m_packedUV;
    mutable VertexTable<Vector4> m_packedTangents;
    std::vector<std::vector<int>> m_subMeshes;
    std::vector<BoneWeight> m_boneWeights;
    std::vector<Matrix4x4> m_bindposes;
    Bounds m_bounds;
    uint64_t m_version = 1;
    uint64_t m_partVersion[static_cast<int>(MeshPart::Count)] = {1, 1, 1, 1, 1, 1};
    Watchers m_watchers;
    int m_colliderUses = 0;
    inline static uint64_t s_edits = 0;
    inline static uint64_t s_colliderMeshEdits = 0;
};

}  // namespace engine
