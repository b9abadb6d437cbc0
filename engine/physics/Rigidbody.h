// A rigid body: moves its object under gravity, forces and contacts, carrying every collider on the
// object and below it (down to the next Rigidbody). A kinematic body is moved by its transform or
// by MovePosition/MoveRotation and pushes dynamic bodies without being pushed. The physics writes
// the body's placement back to the transform after each fixed step; moving the transform of a
// dynamic body by hand teleports it.
//
// The fields may be edited at any time; the physics applies them at the next fixed step or query.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics {
struct BodyState;
class PhysicsWorld;
struct Access;
}  // namespace physics

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Axes of world space along or about which the body does not move.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    // Linear and angular damping per second: v *= 1 / (1 + drag * dt) each step.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    bool freezeRotation() const;
    void SetFreezeRotation(bool on);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // Forces and torques act on dynamic bodies only and wake them. Force and Acceleration act over
    // the next fixed step (Acceleration ignores the mass); Impulse and VelocityChange change the
    // velocity at once (VelocityChange ignores the mass).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A torque in the body's own axes.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    bool IsSleeping() const;
    void WakeUp();

    // Moves the body there during the next fixed step (kinematic bodies push what they meet on the
    // way); the transform follows after the step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class physics::PhysicsWorld;
    friend struct physics::Access;
    std::unique_ptr<physics::BodyState> m_state;
};

}  // namespace engine
