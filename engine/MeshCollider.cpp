/*
 * Saves, restores and builds the shape of a collider that uses a shared mesh. Writing a component
 * to JSON stores only the mesh's instance id and notes the mesh in a table within the process;
 * reading looks that id up again, so the two work together only while the mesh is alive. Key and
 * BuildShape read the same mesh and convex flag and must stay in step.
 */
#include "engine/MeshCollider.h"

#include <unordered_map>

#include "engine/ComponentRegistry.h"
#include "engine/Mesh.h"
#include "engine/physics/Shape.h"

namespace engine {

namespace {

// Meshes are shared by pointer, which a copy (Instantiate) cannot carry in its JSON: the copy
// names the mesh by instance id and finds it here while the original still holds it.
std::unordered_map<int, std::weak_ptr<Mesh>>& CopiedMeshes() {
    static std::unordered_map<int, std::weak_ptr<Mesh>> meshes;
    return meshes;
}

FieldInfo SharedMeshField() {
    FieldInfo f;
    f.name = "sharedMesh";
    f.write = [](const Component& c, SaveContext&) -> Json {
        const auto& mesh = static_cast<const MeshCollider&>(c).sharedMesh;
        if (!mesh) return nullptr;
        auto& meshes = CopiedMeshes();
        // Entries of destroyed meshes are swept out on each save, so the table does not grow with
        // every mesh ever copied.
        for (auto it = meshes.begin(); it != meshes.end();)
            it = it->second.expired() ? meshes.erase(it) : std::next(it);
        meshes[mesh->GetInstanceID()] = mesh;
        return Json{{"$mesh", mesh->GetInstanceID()}};
    };
    // An explicit null clears the mesh, while a malformed value or an unknown id leaves the field
    // as it was. An id whose mesh has since died gives an empty pointer from lock().
    f.read = [](Component& c, const Json& j, LoadContext&) {
        auto& mc = static_cast<MeshCollider&>(c);
        if (j.is_null()) {
            mc.sharedMesh.reset();
            return;
        }
        if (!j.is_object()) return;
        auto it = j.find("$mesh");
        if (it == j.end() || !it->is_number_integer()) return;
        auto found = CopiedMeshes().find(it->get<int>());
        if (found != CopiedMeshes().end()) mc.sharedMesh = found->second.lock();
    };
    return f;
}

ComponentType<MeshCollider> kMeshColliderType("MeshCollider",
                                              {
                                                  Field("isTrigger", &MeshCollider::isTrigger),
                                                  Field("convex", &MeshCollider::convex),
                                                  SharedMeshField(),
                                              });

}  // namespace

// Covers what BuildShape reads apart from the scale. A new version() changes the key even when the
// mesh is still the same object.
Collider::ShapeKey MeshCollider::Key() const {
    ShapeKey k;
    k.values[0] = convex ? 1.0f : 0.0f;
    k.meshId = sharedMesh ? sharedMesh->GetInstanceID() : 0;
    k.meshVersion = sharedMesh ? sharedMesh->version() : 0;
    return k;
}

std::unique_ptr<physics::Shape> MeshCollider::BuildShape(const Vector3& scale) const {
    if (!sharedMesh) return nullptr;
    return convex ? physics::MakeConvex(*sharedMesh, scale) : physics::MakeMesh(*sharedMesh, scale);
}

}  // namespace engine
