/*
 * Registers the mesh collider's fields for loading and saving, condenses its shape settings into a
 * key, and builds a convex or triangle shape from the assigned mesh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/ColliderFields.h"
#include "engine/physics/Shape.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Asset.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {

ComponentType<MeshCollider> kMeshColliderType("MeshCollider",
                                              {
                                                  Field("isTrigger", &MeshCollider::isTrigger),
                                                  Field("convex", &MeshCollider::convex),
                                                  Field("sharedMesh", &MeshCollider::sharedMesh),
                                              });

}  // namespace

// Covers what BuildShape reads besides the scale. A new setting that affects the shape belongs
// here too, or changing it would leave the key equal.
Collider::ShapeKey MeshCollider::Key() const {
    ShapeKey k;
    k.values[0] = convex ? 1.0f : 0.0f;
    k.meshId = sharedMesh ? sharedMesh->GetInstanceID() : 0;
    k.meshVersion = sharedMesh ? sharedMesh->version() : 0;
    return k;
}

std::unique_ptr<physics::Shape> MeshCollider::BuildShape(const Vector3& scale) const {
    // No mesh means no shape; queries skip such a collider.
    if (!sharedMesh) return nullptr;
    if (convex) return physics::MakeConvex(*sharedMesh, scale);
    return physics::MakeMesh(std::shared_ptr<const Mesh>(sharedMesh.value()), scale);
}

}  // namespace engine
