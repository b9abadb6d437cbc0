/*
 * Child pieces are read first, with their vertices moved into this object's local space and
 * appended to shared arrays, while their triangle indices are sorted by material. Once a material
 * gets a slot, that slot number is also its sub-mesh number, so the two lists must grow together.
 * The pieces lose their filters and renderers after the reading is done, and the finished mesh
 * then goes to this object's own filter, renderer and collider, which are added where absent.
 */
#include "world/MeshGroup.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

static engine::ComponentType<MeshGroup> kMeshGroupType("MeshGroup",
                                                       {
                                                           engine::Field("tile", &MeshGroup::tile),
                                                       });

void MeshGroup::Awake() {
    GameObject* self = gameObject();
    const engine::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    // A tile of 0.01 or less counts as 1, which keeps the division below away from zero.
    const float tileSize = tile > 0.01f ? tile : 1.0f;

    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<std::vector<int>> triangles;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<engine::MeshRenderer*> joined;

    for (auto* mr : self->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // The object's own renderer receives the result, so it must not be joined or destroyed as
        // a piece.
        if (mr->gameObject() == self) continue;
        auto* mf = mr->GetComponent<engine::MeshFilter>();
        if (!mf || !mf->sharedMesh || mr->sharedMaterials.empty()) continue;
        const engine::Mesh& mesh = *mf->sharedMesh;
        const engine::Matrix4x4 toWorld = mr->transform()->localToWorldMatrix();
        const engine::Matrix4x4 m = toLocal * toWorld;

        // Materials are matched by pointer, so equal copies get separate slots. A piece's first
        // material covers its whole mesh.
        size_t slot = 0;
        while (slot < materials.size() && materials[slot] != mr->sharedMaterials[0]) ++slot;
        if (slot == materials.size()) {
            materials.push_back(mr->sharedMaterials[0]);
            triangles.emplace_back();
        }
        // Piece indices start at 0; after 24 earlier vertices, index 3 becomes 27.
        const int base = static_cast<int>(vertices.size());
        for (size_t i = 0; i < mesh.vertices().size(); ++i) {
            const Vector3 w = toWorld.MultiplyPoint3x4(mesh.vertices()[i]);
            const Vector3 n = i < mesh.normals().size()
                                  ? toWorld.MultiplyVector(mesh.normals()[i]).normalized()
                                  : Vector3(0, 1, 0);
            vertices.push_back(m.MultiplyPoint3x4(mesh.vertices()[i]));
            normals.push_back(toLocal.MultiplyVector(n).normalized());
            // Project along the axis the face looks down.
            const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
            // On a tie y wins, then x. An upward face at world (3, 5, 4) with tile 2 gets (1.5,
            // 2).
            Vector2 t = ay >= ax && ay >= az ? Vector2(w.x, w.z)
                        : ax >= az           ? Vector2(w.z, w.y)
                                             : Vector2(w.x, w.y);
            uv.push_back(Vector2(t.x / tileSize, t.y / tileSize));
        }
        for (int s = 0; s < mesh.subMeshCount(); ++s)
            for (int idx : mesh.GetTriangles(s)) triangles[slot].push_back(base + idx);
        joined.push_back(mr);
    }
    if (joined.empty()) return;

    auto mesh = engine::Mesh::Create();
    mesh->name = self->name;
    // Sized before the vertices are moved away below.
    std::vector<engine::Color> colors(vertices.size(), engine::Color::white());
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetColors(std::move(colors));
    mesh->SetSubMeshCount(static_cast<int>(triangles.size()));
    for (size_t s = 0; s < triangles.size(); ++s)
        mesh->SetTriangles(std::move(triangles[s]), static_cast<int>(s));

    for (auto* mr : joined) {
        GameObject* piece = mr->gameObject();
        if (auto* mf = piece->GetComponent<engine::MeshFilter>()) Object::DestroyImmediate(mf);
        Object::DestroyImmediate(mr);
    }
    auto* mf = self->GetComponent<engine::MeshFilter>();
    if (!mf) mf = self->AddComponent<engine::MeshFilter>();
    mf->SetMesh(mesh);
    auto* mr = self->GetComponent<engine::MeshRenderer>();
    if (!mr) mr = self->AddComponent<engine::MeshRenderer>();
    mr->SetSharedMaterials(std::move(materials));
    auto* mc = self->GetComponent<engine::MeshCollider>();
    if (!mc) mc = self->AddComponent<engine::MeshCollider>();
    mc->sharedMesh = mesh;
}
