/*
 * Refills a mesh that the caller keeps and queues one draw that borrows it, so the mesh and the
 * material must both outlive the collected items.
 */
#include "engine/render/DrawItem.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

void AddCameraGeometry(std::shared_ptr<Mesh>& mesh, const char* name, std::vector<Vector3> vertices,
                       std::vector<Color> colors, std::vector<Vector2> uv, std::vector<int> triangles,
                       const Material* material, std::vector<DrawItem>& out) {
    if (!mesh) {
        mesh = Mesh::Create();
        mesh->name = name;
    }
    mesh->Clear();
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colors));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    DrawItem d;
    d.mesh = mesh.get();
    d.material = material;
    // Taken once the new vertices are in; they are already in world space, so the mesh's own
    // bounds serve unchanged.
    d.worldBounds = mesh->bounds();
    d.cull = false;
    d.queue = material->renderQueue();
    out.push_back(d);
}

}  // namespace engine::render
