/*
 * Tests two fixed spheres against the local player's layer, keeping their centres and the hit
 * buffer in shared static state.
 */
#include "match/PlayerPhys.h"

#include "core/Layers.h"
#include "engine/physics/Physics.h"

float PlayerPhys::r = 0.4f;
float PlayerPhys::offset = 0.1f;
Vector3 PlayerPhys::p1;
Vector3 PlayerPhys::p2;
std::array<Ref<engine::Collider>, 2> PlayerPhys::cres;

void PlayerPhys::ResetStatic() {
    r = 0.4f;
    offset = 0.1f;
    p1 = p2 = Vector3();
    cres = {};
}

bool PlayerPhys::CapsuleCast(float x, float y, float z) {
    using engine::Physics;
    constexpr int kMask = 1 << Layers::LocalPlayer;
    p1 = Vector3(x, y + r + offset, z);
    // With r 0.4 and offset 0.1 the centres lie at y + 0.5 and y + 1.5, so the upper sphere ends
    // at y + 1.9.
    p2 = Vector3(x, y + 2.0f - r - offset, z);
    if (Physics::OverlapSphereNonAlloc(p1, r, cres, kMask, engine::QueryTriggerInteraction::Ignore) > 0)
        return true;
    return Physics::OverlapSphereNonAlloc(p2, r, cres, kMask, engine::QueryTriggerInteraction::Ignore) > 0;
}
