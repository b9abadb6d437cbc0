/*
 * Solves drag-free projectile motion in closed form, without stepping. The speed and direction
 * solvers take gravity by magnitude, so its sign does not matter there, while PositionAt adds it
 * as given. Nothing is stored between calls: a direction from LaunchDirections times the same
 * speed is a velocity PositionAt can follow.
 */
#include "engine/math/Trajectory.h"

#include <cmath>

namespace engine {

float Trajectory::SpeedForRange45(float range, float gravity, float* flightTime) {
    const float g = std::fabs(gravity);
    const float r = std::fabs(range);
    if (flightTime) *flightTime = g > 0 ? std::sqrt(2.0f * r / g) : 0.0f;
    return std::sqrt(r * g);
}

Vector3 Trajectory::PositionAt(const Vector3& start, const Vector3& velocity, float gravity, float time) {
    Vector3 p = start + velocity * time;
    p.y += 0.5f * gravity * time * time;
    return p;
}

bool Trajectory::LaunchDirections(const Vector3& start, const Vector3& target, float speed, float gravity,
                                  Vector3& flat, Vector3& steep) {
    // Cleared before the checks so that each false return leaves both directions zero.
    flat = steep = Vector3::zero();
    const Vector3 delta = target - start;
    Vector3 across(delta.x, 0, delta.z);
    const double x = across.magnitude();
    const double y = delta.y;
    const double g = std::fabs(gravity);
    const double v2 = static_cast<double>(speed) * speed;
    if (speed <= 0) return false;
    if (x < 1e-6) {
        // Straight up or down: one direction, reachable when the height is within the climb.
        if (y > 0 && g > 0 && v2 < 2 * g * y) return false;
        flat = steep = y >= 0 ? Vector3::up() : Vector3::down();
        return true;
    }
    if (g <= 0) {
        flat = steep = delta.normalized();
        return true;
    }
    // Discriminant of the quadratic in the tangent of the elevation; negative means no angle
    // reaches the target. With speed 10, |gravity| 10, x 10 and y 0 it is 0, so both tangents are
    // 1 and the arcs merge at 45°.
    const double disc = v2 * v2 - g * (g * x * x + 2 * y * v2);
    if (disc < 0) return false;
    const double root = std::sqrt(disc);
    const Vector3 h = across / static_cast<float>(x);
    const auto dir = [&](double tanTheta) {
        const double theta = std::atan(tanTheta);
        return h * static_cast<float>(std::cos(theta)) + Vector3::up() * static_cast<float>(std::sin(theta));
    };
    flat = dir((v2 - root) / (g * x));
    steep = dir((v2 + root) / (g * x));
    return true;
}

}  // namespace engine
