// A capsule collider: a cylinder with half-sphere ends along one local axis (`direction` 0 = X,
// 1 = Y, 2 = Z). `height` is the full length including both ends; a height below twice the radius
// makes a sphere. The radius scales with the larger of the two other axes' scales.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    ShapeField<Vector3> center{this, Vector3(0, 0, 0)};
    ShapeField<float> radius{this, 0.5f};
    ShapeField<float> height{this, 2.0f};
    ShapeField<int> direction{this, 1};

protected:
    ShapeKey Key() const override;
    std::unique_ptr<physics::Shape> BuildShape(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return center; }
};

}  // namespace engine
