// A box collider: `size` and `center` in its object's local space (scaled with the object).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    ShapeField<Vector3> size{this, Vector3(1, 1, 1)};
    ShapeField<Vector3> center{this, Vector3(0, 0, 0)};

protected:
    ShapeKey Key() const override;
    std::unique_ptr<physics::Shape> BuildShape(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return center; }
};

}  // namespace engine
