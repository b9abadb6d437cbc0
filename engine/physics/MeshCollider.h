// A collider made from a mesh's triangles, all sub-meshes together. Non-convex mesh colliders are
// for static and kinematic objects (map chunks, glass); a hit reports the triangle, which the mesh
// maps to its sub-mesh. A convex mesh collider uses the convex hull of the vertices (debris) and
// may be a trigger or belong to a moving body. The collider is rebuilt when the mesh changes
// (its version) or another mesh is assigned.
#pragma once

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    ShapeField<std::shared_ptr<Mesh>> sharedMesh{this};
    ShapeField<bool> convex{this, false};

protected:
    ShapeKey Key() const override;
    std::unique_ptr<physics::Shape> BuildShape(const Vector3& scale) const override;
};

}  // namespace engine
