/*
 * Breaks an object into pieces by copying the matching templates of the loaded map; each copy gets
 * a body and a push, then goes to GOC, which removes it later, so nothing here keeps track of it.
 */
#include "combat/Gib.h"

#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "core/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"
#include "match/CFuncBreakable.h"
#include "world/Map.h"

void Gib::Spawn(std::string_view n, const Vector3& position, int, const Vector3& direction) {
    if (!Map::cs) return;
    for (const auto& gib : Map::cs->objects_gib) {
        if (!gib || gib->basename != n) continue;
        // The draws are whole numbers, so a copy shifts by full units along each axis, and two
        // copies can start at the same point.
        const Vector3 offset(static_cast<float>(engine::Random::Range(-1, 1)),
                             static_cast<float>(engine::Random::Range(-1, 1)),
                             static_cast<float>(engine::Random::Range(-1, 1)));
        GameObject* go =
            engine::Instantiate(gib->gameObject(), position + offset, gib->transform()->rotation());
        go->SetActive(true);
        go->layer = Layers::Deathcam;
        auto* rb = go->GetComponent<engine::Rigidbody>();
        if (!rb) rb = go->AddComponent<engine::Rigidbody>();
        // Drawn between physics steps, so a flying piece does not stutter at a high frame rate.
        rb->interpolation = engine::RigidbodyInterpolation::Interpolate;
        // The push scales with the length of direction: a unit vector gives a force of 200, one of
        // length 2 gives 400.
        rb->AddForce(direction * 200.0f);
        rb->AddTorque(Vector3(static_cast<float>(engine::Random::Range(0, 100)),
                              static_cast<float>(engine::Random::Range(0, 100)),
                              static_cast<float>(engine::Random::Range(0, 100))));
        GOC::Add(go, 5.0f, 0);
        Misc::CreateSmoke(go->transform()->position(), Shooter::smoke());
    }
}
