// A box collider: `size` and `center` in its object's local space (scaled with the object).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    Vector3 center{0, 0, 0};

protected:
    ShapeKey Key() const override;
    std::unique_ptr<physics::Shape> BuildShape(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return center; }
};

}  // namespace engine
