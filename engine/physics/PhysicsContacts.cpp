// Trigger and collision callbacks after each fixed step: the contacts Bullet found are grouped by
// pair of colliders and compared with the previous step's to tell enter, stay and exit apart.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

GameObject* Collision::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    // The body's transform is preferred, which may belong to an object above the collider's.
    if (Rigidbody* rb = rigidbody.get()) return rb->transform();
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine

namespace engine::physics {

namespace {

// Solid shapes count as touching a little before they meet, as contacts form; triggers only once
// they overlap.
constexpr float kContactOffset = 0.01f;

Vector3 BodyVelocity(const Body& b) {
    if (b.kind != BodyKind::Rigid || !b.rigidbody) return Vector3::zero();
    // The velocity saved by Step before simulating, since the solver has already changed the
    // current one by the time contacts are delivered.
    return Access::Of(b.rigidbody).preStepVelocity;
}

enum class Phase { Enter, Stay, Exit };

// The components that hear about a collider's contacts: those of its object, and of its body's
// object when that is another one. Handles, as a callback may destroy any of them.
std::vector<Ref<Component>> Receivers(Collider* c) {
    std::vector<Ref<Component>> out;
    auto add = [&](GameObject* go) {
        for (auto& comp : go->components()) out.emplace_back(comp.get());
    };
    add(c->gameObject());
    const ColliderState* st = &Access::Of(c);
    if (st->body && st->body->rigidbody && st->body->rigidbody->gameObject() != c->gameObject())
        add(st->body->rigidbody->gameObject());
    return out;
}

}  // namespace

// Drops the pairs without an exit event. Unplace calls this, so a collider that is rebuilt while
// touching something is reported as entering again after the next step.
void PhysicsWorld::ForgetContacts(const Collider* c) {
    int id = c->GetInstanceID();
    for (auto it = m_pairs.begin(); it != m_pairs.end();)
        it = (it->first.first == id || it->first.second == id) ? m_pairs.erase(it) : std::next(it);
}

// Works in two passes: the first gathers this step's contacts by collider pair, the second
// compares them with m_pairs and calls the components. Callbacks run only after m_pairs is
// replaced, and they work from copies held in the events.
void PhysicsWorld::DeliverContacts() {
    std::map<std::pair<int, int>, Pair> now;
    int manifolds = m_dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* pm = m_dispatcher->getManifoldByIndexInternal(m);
        int n = pm->getNumContacts();
        if (n == 0) continue;
        auto* b0 = static_cast<const Body*>(pm->getBody0()->getUserPointer());
        auto* b1 = static_cast<const Body*>(pm->getBody1()->getUserPointer());
        if (!b0 || !b1) continue;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = pm->getContactPoint(k);
            Collider* c0 = b0->ColliderAt(pt.m_index0);
            Collider* c1 = b1->ColliderAt(pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->isTrigger || c1->isTrigger;
            // A gap of 0.005 counts for two solid colliders but not when one is a trigger; an
            // overlap of 0.001, a distance of -0.001, counts for both.
            if (pt.getDistance() >= (trigger ? 0.0f : kContactOffset)) continue;
            // Bullet may name the two sides in either order from step to step. Sorting by instance
            // id gives one key per pair: ids 12 and 7 are stored under (7, 12) both ways.
            bool firstIs0 = c0->GetInstanceID() < c1->GetInstanceID();
            Collider* a = firstIs0 ? c0 : c1;
            Collider* b = firstIs0 ? c1 : c0;
            Pair& p = now[{a->GetInstanceID(), b->GetInstanceID()}];
            // Several points, and several manifolds, can belong to one pair. The first fills in
            // the sides and velocities; later ones just add their contact points.
            if (!p.a) {
                p.a = a;
                p.b = b;
                p.trigger = trigger;
                p.velocityA = BodyVelocity(firstIs0 ? *b0 : *b1);
                p.velocityB = BodyVelocity(firstIs0 ? *b1 : *b0);
            }
            // For a trigger the entry in the map is enough, as its callbacks receive the other
            // collider and no points.
            if (trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            // Points are stored as side a sees them, with the normal towards a, so it is turned
            // round when a is Bullet's body 1.
            if (!firstIs0) normal = -normal;
            p.contacts.push_back(
                ContactPoint{FromBt(pt.getPositionWorldOnB()), normal, pt.getDistance(), a, b});
        }
    }

    struct Event {
        Phase phase;
        Pair pair;
    };
    std::vector<Event> events;
    // If the last step had AB and AC and this one has AB and BC, the events are a stay for AB, an
    // enter for BC and then an exit for AC.
    for (auto& [key, pair] : now) events.push_back({m_pairs.count(key) ? Phase::Stay : Phase::Enter, pair});
    for (auto& [key, pair] : m_pairs)
        if (!now.count(key)) events.push_back({Phase::Exit, pair});
    // Replaced before any callback runs, so a callback that leads to ForgetContacts edits the new
    // set and not the list being walked.
    m_pairs = std::move(now);

    for (Event& e : events) {
        Pair& p = e.pair;
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? p.a.get() : p.b.get();
            Collider* other = side == 0 ? p.b.get() : p.a.get();
            // The pair holds handles, so a collider destroyed by an earlier callback reads as null
            // here and the rest of the pair's calls are skipped.
            if (!self || !other) break;
            Collision collision;
            if (!p.trigger) {
                collision.collider = other;
                const ColliderState* os = &Access::Of(other);
                if (os->body) collision.rigidbody = os->body->rigidbody;
                Vector3 vSelf = side == 0 ? p.velocityA : p.velocityB;
                Vector3 vOther = side == 0 ? p.velocityB : p.velocityA;
                // Measured as seen from the receiver: moving at 3 along x towards something moving
                // at 1 gives -2. An exit carries neither velocity nor points.
                collision.relativeVelocity = e.phase == Phase::Exit ? Vector3::zero() : vOther - vSelf;
                if (e.phase != Phase::Exit) {
                    collision.contacts = p.contacts;
                    if (side == 1)
                        for (ContactPoint& cp : collision.contacts) {
                            // Side b gets the mirror image of the stored points, made on its own
                            // copy so that p.contacts stays as side a saw it.
                            cp.normal = -cp.normal;
                            std::swap(cp.thisCollider, cp.otherCollider);
                        }
                }
            }
            for (Ref<Component>& r : Receivers(self)) {
                Component* comp = r.get();
                if (!comp || !comp->isActiveAndEnabled() || comp->IsDestroyPending()) continue;
                // A callback may have destroyed either side; nothing about a dead collider is told.
                if (!p.a || !p.b) break;
                if (p.trigger) {
                    if (e.phase == Phase::Enter)
                        comp->OnTriggerEnter(other);
                    else if (e.phase == Phase::Stay)
                        comp->OnTriggerStay(other);
                    else
                        comp->OnTriggerExit(other);
                } else {
                    if (e.phase == Phase::Enter)
                        comp->OnCollisionEnter(collision);
                    else if (e.phase == Phase::Stay)
                        comp->OnCollisionStay(collision);
                    else
                        comp->OnCollisionExit(collision);
                }
            }
        }
    }
}

}  // namespace engine::physics
