// How far a capsule sinks into one collider, and which way it gets out: the contact query the
// motor's overlap resolution needs and the scene queries do not offer.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class Collider;

namespace motor {

// A capsule between the centres of its end spheres. When it overlaps the collider, returns true
// with the unit direction that separates them fastest and the depth along it.
bool CapsulePenetration(const Vector3& point0, const Vector3& point1, float radius, const Collider* collider,
                        Vector3& direction, float& depth);

}  // namespace motor
}  // namespace engine
