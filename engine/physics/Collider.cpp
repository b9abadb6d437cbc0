/*
 * Links each collider to the physics world: enabling adds it, disabling or destroying removes it,
 * and a changed shape field marks it dirty.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

void detail::ShapeFieldEdited(Collider* owner) {
    // Without a world the new value is simply stored.
    if (auto* w = physics::PhysicsWorld::Instance()) w->MarkDirty(owner);
}

Collider::Collider() : m_state(std::make_unique<physics::ColliderState>()) {}

Collider::~Collider() {
    if (auto* w = physics::PhysicsWorld::Instance()) w->Remove(this);
}

void Collider::OnEnable() {
    physics::PhysicsWorld::Get().Add(this);
}

void Collider::OnDisable() {
    if (auto* w = physics::PhysicsWorld::Instance()) w->Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and climbs; a disabled or dying body is passed over, so
    // one further up can be found.
    for (const Transform* t = transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get());
                rb && rb->isActiveAndEnabled() && !rb->IsDestroyPending())
                return rb;
    return nullptr;
}

}  // namespace engine
