// Base of the collider components: a shape attached to a game object that follows its transform
// (position, rotation and scale). A collider takes part in the physics while it is enabled and its
// object is active; it belongs to the nearest Rigidbody on its object or above it, and without one
// it is static. A trigger reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding.
//
// Shape fields may be edited at any time; the physics catches up before the next fixed step or query.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
class Mesh;

namespace physics {
struct Shape;
struct ColliderState;
class PhysicsWorld;
struct Access;
}  // namespace physics

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;

    // The body this collider moves with, or none for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() final;
    void OnDisable() final;

    // What the shape is built from, so the physics can tell when it must be built again.
    struct ShapeKey {
        float values[8] = {};
        int meshId = 0;  // instance ids are never reused, unlike addresses
        uint64_t meshVersion = 0;
        bool operator==(const ShapeKey&) const = default;
    };

protected:
    Collider();

    virtual ShapeKey Key() const = 0;
    // The shape at the given world scale, centred on the collider's own frame; none when there is
    // nothing to collide with (an empty mesh).
    virtual std::unique_ptr<physics::Shape> BuildShape(const Vector3& scale) const = 0;
    // Offset of the shape's frame from the object's origin, in the object's local space.
    virtual Vector3 LocalCenter() const { return Vector3::zero(); }

private:
    friend class physics::PhysicsWorld;
    friend struct physics::Access;
    std::unique_ptr<physics::ColliderState> m_state;
};

}  // namespace engine
