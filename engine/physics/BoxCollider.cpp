/*
 * Describes a box to the physics: Key gathers the numbers that tell whether the shape must be
 * rebuilt, and BuildShape makes it at a given scale.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/ColliderFields.h"
#include "engine/physics/Shape.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
ComponentType<BoxCollider> kBoxColliderType("BoxCollider", {
                                                               Field("isTrigger", &BoxCollider::isTrigger),
                                                               Field("size", &BoxCollider::size),
                                                               Field("center", &BoxCollider::center),
                                                           });
}  // namespace

Collider::ShapeKey BoxCollider::Key() const {
    ShapeKey k;
    const Vector3& size = this->size.value();
    const Vector3& center = this->center.value();
    // Six of the eight values are filled; the others keep their zero, so that equal boxes compare
    // equal.
    float v[] = {size.x, size.y, size.z, center.x, center.y, center.z};
    std::copy(std::begin(v), std::end(v), k.values);
    return k;
}

std::unique_ptr<physics::Shape> BoxCollider::BuildShape(const Vector3& scale) const {
    const Vector3& size = this->size.value();
    // fabs lets mirrored scales work: size 2 at scale -3 is 6 long, a half extent of 3. The center
    // is left out, as LocalCenter supplies it.
    Vector3 half(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z));
    return physics::MakeBox(half * 0.5f);
}

}  // namespace engine
