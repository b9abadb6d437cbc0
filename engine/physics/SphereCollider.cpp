/*
 * Registers the sphere collider's scene fields and turns its radius, centre and scale into a
 * physics sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ColliderFields.h"
#include "engine/physics/Shape.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
ComponentType<SphereCollider> kSphereColliderType("SphereCollider",
                                                  {
                                                      Field("isTrigger", &SphereCollider::isTrigger),
                                                      Field("radius", &SphereCollider::radius),
                                                      Field("center", &SphereCollider::center),
                                                  });
}  // namespace

// Packs the radius and then the centre into the first four key values; the object's scale is not
// part of the key.
Collider::ShapeKey SphereCollider::Key() const {
    ShapeKey k;
    const Vector3& center = this->center.value();
    float v[] = {radius, center.x, center.y, center.z};
    std::copy(std::begin(v), std::end(v), k.values);
    return k;
}

std::unique_ptr<physics::Shape> SphereCollider::BuildShape(const Vector3& scale) const {
    // A sphere cannot stretch, so the largest magnitude wins: radius 0.5 at scale (1, -3, 2) gives
    // 1.5.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return physics::MakeSphere(std::fabs(radius) * s);
}

}  // namespace engine
