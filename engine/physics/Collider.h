// Base of the collider components: a shape attached to a game object that follows its transform
// (position, rotation and scale). A collider takes part in the physics while it is enabled and its
// object is active; it belongs to the nearest Rigidbody on its object or above it, and without one
// it is static. A trigger reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding.
//
// Shape fields may be edited at any time; the physics catches up before the next fixed step or query.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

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

class Collider;

namespace detail {
void ShapeFieldEdited(Collider* owner);
}

// A setting of a collider that shapes how it collides (its size, its mesh, whether it is a trigger):
// it reads as its value and takes new values by assignment, and each new value tells the physics
// to look at that collider again, so the physics never has to look at the others.
template <typename T>
class ShapeField {
public:
    ShapeField(Collider* owner, T value = T()) : m_owner(owner), m_value(std::move(value)) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other.m_value; }
    ShapeField& operator=(const T& value) {
        m_value = value;
        detail::ShapeFieldEdited(m_owner);
        return *this;
    }
    operator const T&() const { return m_value; }
    const T& value() const { return m_value; }
    // Member access for pointer-like values (a mesh handle).
    const T& operator->() const { return m_value; }
    decltype(auto) operator*() const requires std::is_class_v<T> { return *m_value; }
    explicit operator bool() const requires std::is_class_v<T> && requires(const T& v) {
        static_cast<bool>(v);
    }
    { return static_cast<bool>(m_value); }
    friend bool operator==(const ShapeField& a, const ShapeField& b) { return a.m_value == b.m_value; }
    friend bool operator==(const ShapeField& a, const T& b) { return a.m_value == b; }

private:
    Collider* m_owner;
    T m_value;
};

class Collider : public Component {
public:
    ~Collider() override;

    ShapeField<bool> isTrigger{this, false};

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
