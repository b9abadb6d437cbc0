// Ballistic flight under a constant gravity along the vertical axis (no drag): the launch speed for
// a flat range, the position at a time ahead, and the launch directions that reach a target.
// `gravity` is the vertical acceleration, negative downward (e.g. -9.80665).
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct Trajectory {
    // The launch speed that carries a projectile `range` units over flat ground at 45° elevation:
    // sqrt(range * |gravity|); `flightTime`, when given, receives sqrt(2 * range / |gravity|).
    // 0 (and time 0) for a range or gravity of 0.
    static float SpeedForRange45(float range, float gravity, float* flightTime = nullptr);
    // Where a projectile launched from `start` with `velocity` is after `time` seconds.
    static Vector3 PositionAt(const Vector3& start, const Vector3& velocity, float gravity, float time);
    // The two unit launch directions that hit `target` from `start` at `speed` (the flat arc first,
    // then the steep one); false when the target is out of reach, with both directions zero.
    static bool LaunchDirections(const Vector3& start, const Vector3& target, float speed, float gravity,
                                 Vector3& flat, Vector3& steep);
};

}  // namespace engine
