/*
 * Describes a capsule to the physics: Key lists its settings for comparison, and BuildShape turns
 * them into a radius, a half length and an axis at a given scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ColliderFields.h"
#include "engine/physics/Shape.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
ComponentType<CapsuleCollider> kCapsuleColliderType("CapsuleCollider",
                                                    {
                                                        Field("isTrigger", &CapsuleCollider::isTrigger),
                                                        Field("center", &CapsuleCollider::center),
                                                        Field("radius", &CapsuleCollider::radius),
                                                        Field("height", &CapsuleCollider::height),
                                                        Field("direction", &CapsuleCollider::direction),
                                                    });
}  // namespace

Collider::ShapeKey CapsuleCollider::Key() const {
    ShapeKey k;
    const Vector3& center = this->center.value();
    float v[] = {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
    std::copy(std::begin(v), std::end(v), k.values);
    return k;
}

std::unique_ptr<physics::Shape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    // A direction outside 0 to 2 takes the nearest axis, which keeps the index into `scale` within
    // range.
    int axis = std::clamp(direction.value(), 0, 2);
    float along = std::fabs(scale[axis]);
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, std::fabs(scale[i]));
    float r = std::fabs(radius) * across;
    // The half length of the straight part, without the round ends. Radius 0.5 and height 2 along
    // Y at scale (2, 3, 1) give r = 0.5 * 2 = 1 and half = 2 * 3 * 0.5 - 1 = 2. The floor of 0
    // leaves a sphere when the ends use up the height.
    float half = std::max(std::fabs(height) * along * 0.5f - r, 0.0f);
    return physics::MakeCapsule(r, half, axis);
}

}  // namespace engine
