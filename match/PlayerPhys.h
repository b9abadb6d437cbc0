// Whether a body standing at a point would overlap the local player: two spheres stacked in a
// two-unit-high column, tested against the local player's layer.
#pragma once

#include <array>

#include "core/EngineNames.h"
#include "engine/physics/Collider.h"

class PlayerPhys {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static float r;       // sphere radius
    static float offset;  // gap between the spheres and the column's ends
    static Vector3 p1, p2;
    static std::array<Ref<engine::Collider>, 2> cres;

    // True when either sphere above (x, y, z) overlaps a collider of the local player (triggers
    // ignored).
    static bool CapsuleCast(float x, float y, float z);
};
