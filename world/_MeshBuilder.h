// The one accumulator every mesh made at run time from quads goes through: chunks and glass, the
// map scenery, debris, the block cursor and the generated models. Static state, main thread only,
// one mesh at a time: Create, add faces (indices first, then the face's four vertices, normals,
// texture coordinates and colours), then ToMesh. The lists keep their storage between meshes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "core/EngineNames.h"
#include "engine/render/Mesh.h"

// One of the builder's lists: plain storage that keeps its capacity, appended to without
// value-initialising what the caller is about to write. Holds trivially copyable values only.
template <typename T>
class BuilderList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    BuilderList() = default;
    explicit BuilderList(size_t capacity) { Reserve(capacity); }
    BuilderList(BuilderList&& o) noexcept : m_data(o.m_data), m_size(o.m_size), m_capacity(o.m_capacity) {
        o.m_data = nullptr;
        o.m_size = o.m_capacity = 0;
    }
    BuilderList& operator=(BuilderList&& o) noexcept {
        std::swap(m_data, o.m_data);
        std::swap(m_size, o.m_size);
        std::swap(m_capacity, o.m_capacity);
        return *this;
    }
    BuilderList(const BuilderList&) = delete;
    BuilderList& operator=(const BuilderList&) = delete;
    ~BuilderList() { std::free(m_data); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    // A copy for a mesh.
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    void clear() { m_size = 0; }
    // n more elements, left for the caller to write; where they start.
    T* Append(size_t n) {
        if (m_capacity - m_size < n) [[unlikely]]
            Reserve(std::max(m_size + n, 2 * m_capacity));
        T* p = m_data + m_size;
        m_size += n;
        return p;
    }
    void push_back(const T& v) { *Append(1) = v; }

    friend bool operator==(const BuilderList& a, const std::vector<T>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    void Reserve(size_t capacity) {
        if (capacity <= m_capacity) return;
        void* p = std::realloc(m_data, capacity * sizeof(T));
        if (!p) throw std::bad_alloc();
        m_data = static_cast<T*>(p);
        m_capacity = capacity;
    }
    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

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
    static BuilderList<int>& GetIndices(int index);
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
    // A face's four corners at localPos + corners[k], each with its tangent.
    static void AddFaceVertices_NewVoxel(const Vector3& localPos, const std::array<Vector3, 4>& corners);
    // The same corners scaled by size first: localPos + Vector3::Scale(corners[k], size).
    static void AddFaceVertices_NewVoxel(const Vector3& localPos, const std::array<Vector3, 4>& corners,
                                         const Vector3& size);
    static void AddNormals(std::span<const Vector3> norm);
    static void AddNormals_NewVoxel(std::span<const Vector3> norm);
    static void AddTexCoords(std::span<const Vector2> _uv);
    static void AddTexCoords_NewVoxel(std::span<const Vector2> _uv);
    // One face's four, as the calls above (chosen for arrays of four, which most callers hold).
    static void AddNormals(const std::array<Vector3, 4>& norm) { Put4(normals, norm); }
    static void AddNormals_NewVoxel(const std::array<Vector3, 4>& norm) { Put4(normals, norm); }
    static void AddTexCoords(const std::array<Vector2, 4>& _uv) { Put4(uv, _uv); }
    static void AddTexCoords_NewVoxel(const std::array<Vector2, 4>& _uv) { Put4(uv, _uv); }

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
    static const BuilderList<Color>& GetColors() { return colors; }

private:
    // GetIndices for a list not made yet or a bad index.
    static BuilderList<int>& GetIndicesSlow(int index);
    // Lengthens a list by n elements and gives where they start, for the caller to fill.
    template <typename T>
    static T* Grow(BuilderList<T>& list, size_t n) {
        return list.Append(n);
    }
    template <typename T>
    static void Put4(BuilderList<T>& list, const std::array<T, 4>& four) {
        T* p = list.Append(4);
        p[0] = four[0];
        p[1] = four[1];
        p[2] = four[2];
        p[3] = four[3];
    }

    static constexpr size_t kVertexCapacity = 4096;
    static constexpr size_t kIndexCapacity = 8192;

    static BuilderList<Vector3> vertices;
    static BuilderList<Vector2> uv;
    static BuilderList<Vector3> normals;
    static BuilderList<Color> colors;
    static BuilderList<engine::Vector4> tangents;
    static std::vector<BuilderList<int>> indices;
    // Sub-meshes the finished mesh gets.
    static int ind;
    // Create was called and ToMesh not yet.
    static bool m_Open;
};

// --- the per-face calls, inline: every quad of every mesh goes through them

inline BuilderList<int>& _MeshBuilder::GetIndices(int index) {
    if (index >= 0 && static_cast<size_t>(index) < indices.size()) {
        if (ind < index + 1) ind = index + 1;
        return indices[static_cast<size_t>(index)];
    }
    return GetIndicesSlow(index);
}

inline void _MeshBuilder::AddFaceIndices(int materialIndex) {
    const int c = GetVerticesCount();
    int* p = Grow(GetIndices(materialIndex), 6);
    p[0] = c + 2;
    p[1] = c + 1;
    p[2] = c;
    p[3] = c + 3;
    p[4] = c + 2;
    p[5] = c;
}

inline void _MeshBuilder::AddFaceIndices_flipped(int materialIndex) {
    const int c = GetVerticesCount();
    int* p = Grow(GetIndices(materialIndex), 6);
    p[0] = c + 3;
    p[1] = c + 1;
    p[2] = c;
    p[3] = c + 3;
    p[4] = c + 2;
    p[5] = c + 1;
}

inline void _MeshBuilder::AddVertices_NewVoxel(const Vector3& localPos, float x, float y, float z) {
    vertices.push_back(localPos + Vector3(x, y, z));
    tangents.push_back(m_TangentsNewVoxel);
}

inline void _MeshBuilder::AddFaceVertices_NewVoxel(const Vector3& localPos,
                                                   const std::array<Vector3, 4>& corners) {
    Vector3* v = Grow(vertices, 4);
    engine::Vector4* t = Grow(tangents, 4);
    for (size_t k = 0; k < 4; ++k) {
        v[k] = localPos + corners[k];
        t[k] = m_TangentsNewVoxel;
    }
}

[[gnu::always_inline]] inline void _MeshBuilder::AddFaceVertices_NewVoxel(
    const Vector3& localPos, const std::array<Vector3, 4>& corners, const Vector3& size) {
    Vector3* v = Grow(vertices, 4);
    engine::Vector4* t = Grow(tangents, 4);
    for (size_t k = 0; k < 4; ++k) {
        v[k] = localPos + Vector3::Scale(corners[k], size);
        t[k] = m_TangentsNewVoxel;
    }
}

inline void _MeshBuilder::AddNormals(std::span<const Vector3> norm) {
    Vector3* p = Grow(normals, norm.size());
    for (size_t k = 0; k < norm.size(); ++k) p[k] = norm[k];
}

inline void _MeshBuilder::AddNormals_NewVoxel(std::span<const Vector3> norm) {
    AddNormals(norm);
}

inline void _MeshBuilder::AddTexCoords(std::span<const Vector2> _uv) {
    Vector2* p = Grow(uv, _uv.size());
    for (size_t k = 0; k < _uv.size(); ++k) p[k] = _uv[k];
}

inline void _MeshBuilder::AddTexCoords_NewVoxel(std::span<const Vector2> _uv) {
    AddTexCoords(_uv);
}

inline void _MeshBuilder::AddColor(const Color& color) {
    colors.push_back(color);
}

inline void _MeshBuilder::AddFaceColor(const Color& color) {
    Color* p = Grow(colors, 4);
    for (size_t k = 0; k < 4; ++k) p[k] = color;
}

inline void _MeshBuilder::AddFaceColor_NewVoxel(const Color& color) {
    AddFaceColor(color);
}

inline void _MeshBuilder::AddFaceColor(const Color& color, float a, float b, float c, float d) {
    Color* p = Grow(colors, 4);
    const float f[4] = {a, b, c, d};
    for (size_t k = 0; k < 4; ++k) p[k] = Color(color.r * f[k], color.g * f[k], color.b * f[k], 1.0f);
}

inline void _MeshBuilder::AddFaceColorAO_NewVoxel(const Color& color, const engine::Vector4& ao) {
    AddFaceColor(color, ao.x, ao.y, ao.z, ao.w);
}
