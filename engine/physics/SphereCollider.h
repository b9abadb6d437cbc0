// A sphere collider: `radius` and `center` in its object's local space; the radius scales with the
// largest of the object's scale components.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    ShapeField<float> radius{this, 0.5f};
    ShapeField<Vector3> center{this, Vector3(0, 0, 0)};

protected:
    ShapeKey Key() const override;
    std::unique_ptr<physics::Shape> BuildShape(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return center; }
};

}  // namespace engine
