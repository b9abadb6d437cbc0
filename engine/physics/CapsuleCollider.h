// A capsule collider: a cylinder with half-sphere ends along one local axis (`direction` 0 = X,
// 1 = Y, 2 = Z). `height` is the full length including both ends; a height below twice the radius
// makes a sphere. The radius scales with the larger of the two other axes' scales.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    ShapeKey Key() const override;
    std::unique_ptr<physics::Shape> BuildShape(const Vector3& scale) const override;
    Vector3 LocalCenter() const override { return center; }
};

}  // namespace engine
