/*
 * Gathers vertex attributes and triangle indices, one index list per sub-mesh, in shared static
 * lists and copies them into a single mesh at the end. Index calls take the current vertex count
 * as their base, so adding a face's vertices first would shift its indices past its own corners.
 * Positions bring their tangents along; normals, texture coordinates and colours come from
 * separate calls, and the caller keeps their counts matched.
 */
#include "world/_MeshBuilder.h"

#include <cassert>

std::shared_ptr<engine::Mesh> _MeshBuilder::mesh;
BuilderList<Vector3> _MeshBuilder::vertices(kVertexCapacity);
BuilderList<Vector2> _MeshBuilder::uv(kVertexCapacity);
BuilderList<Vector3> _MeshBuilder::normals(kVertexCapacity);
BuilderList<Color> _MeshBuilder::colors(kVertexCapacity);
BuilderList<engine::Vector4> _MeshBuilder::tangents(kVertexCapacity);
std::vector<BuilderList<int>> _MeshBuilder::indices;
int _MeshBuilder::ind = 1;
bool _MeshBuilder::m_Open = false;

void _MeshBuilder::ResetStatic() {
    mesh.reset();
    Clear();
    // Drops the index lists themselves, which Clear only empties; the vertex lists keep their
    // storage.
    indices.clear();
    m_Open = false;
}

// --- life cycle

void _MeshBuilder::Create() {
    // Both are tested because a caller may drop `mesh` by resetting it, which leaves m_Open true;
    // Create must still work then.
    if (m_Open && mesh) {
        Debug::LogError("_MeshBuilder.Create: a mesh is already being built; the new one is refused");
        assert(!"_MeshBuilder.Create while a mesh is open");
        return;
    }
    mesh = engine::Mesh::Create();
    m_Open = true;
    Clear();
}

void _MeshBuilder::Clear() {
    vertices.clear();
    uv.clear();
    normals.clear();
    colors.clear();
    tangents.clear();
    // The emptied lists stay in the vector, so its size can exceed the sub-meshes in use; `ind`
    // holds the real count.
    for (auto& list : indices) list.clear();
    ind = 1;
}

std::shared_ptr<engine::Mesh> _MeshBuilder::ToMesh() {
    if (!mesh) {
        Debug::LogError("_MeshBuilder.ToMesh: no mesh was begun");
        return nullptr;
    }
    mesh->SetVertices(vertices.ToVector());
    mesh->SetColors(colors.ToVector());
    mesh->SetNormals(normals.ToVector());
    mesh->SetUV(uv.ToVector());
    mesh->SetTangents(tangents.ToVector());
    mesh->SetSubMeshCount(ind);
    for (int i = 0; i < ind; ++i) {
        // A sub-mesh whose list was never made is empty.
        if (static_cast<size_t>(i) < indices.size())
            mesh->SetTriangles(indices[static_cast<size_t>(i)].ToVector(), i);
        else
            mesh->SetTriangles({}, i);
    }
    // `mesh` and the lists keep their contents until the next Create or Clear.
    m_Open = false;
    return mesh;
}

// --- indices

BuilderList<int>& _MeshBuilder::GetIndicesSlow(int index) {
    if (index < 0) {
        // Never part of the mesh: what is added here is thrown away at the next bad call.
        static BuilderList<int> discard;
        Debug::LogErrorf("_MeshBuilder.GetIndices: sub-mesh {} does not exist", index);
        discard.clear();
        return discard;
    }
    // Index 2 with no lists yet makes lists 0, 1 and 2 and sets `ind` to 3. Growing the vector may
    // move the lists, so references from earlier GetIndices calls must not be kept.
    size_t i = static_cast<size_t>(index);
    while (indices.size() <= i) indices.emplace_back(kIndexCapacity);
    if (ind < index + 1) ind = index + 1;
    return indices[i];
}

void _MeshBuilder::AddFaceIndicesGreedy(int materialIndex, bool backface) {
    // With four vertices present, the front winding is 4, 5, 6, 4, 6, 7.
    int c = GetVerticesCount();
    auto& list = GetIndices(materialIndex);
    const int back[6] = {c + 2, c + 1, c, c + 3, c + 2, c};
    const int front[6] = {c, c + 1, c + 2, c, c + 2, c + 3};
    std::copy_n(backface ? back : front, 6, list.Append(6));
}

void _MeshBuilder::AddFaceIndicesGreedy(int materialIndex) {
    int c = GetVerticesCount();
    auto& list = GetIndices(materialIndex);
    const int both[12] = {c + 2, c + 1, c, c + 3, c + 2, c, c, c + 1, c + 2, c, c + 2, c + 3};
    std::copy_n(both, 12, list.Append(12));
}

void _MeshBuilder::AddIndices(int materialIndex, std::span<const int> idx) {
    int c = GetVerticesCount();
    auto& list = GetIndices(materialIndex);
    for (int i : idx) list.push_back(i + c);
}

void _MeshBuilder::AddIndicesNull(int materialIndex, std::span<const int> idx) {
    auto& list = GetIndices(materialIndex);
    std::copy(idx.begin(), idx.end(), list.Append(idx.size()));
}

// --- vertices, normals, texture coordinates

void _MeshBuilder::AddVertices(std::span<const Vector3> vert, const Vector3& offset) {
    for (const Vector3& v : vert) {
        vertices.push_back(v + offset);
        tangents.push_back(m_TangentsNewVoxel);
    }
}

// --- colours

void _MeshBuilder::AddColors(const Color& color, int count) {
    // A negative count cast to size_t would become huge, hence the test.
    if (count > 0) std::fill_n(colors.Append(static_cast<size_t>(count)), count, color);
}
