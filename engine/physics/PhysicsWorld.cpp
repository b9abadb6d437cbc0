// The physics world: made on demand, the registry of components, colliders placed in Bullet, and
// the step that brings everything up to date, simulates and reports contacts.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Debug.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine::physics {

namespace {

// The single world. Get makes it, Destroy frees it, and Instance returns null while there is none.
std::unique_ptr<PhysicsWorld> g_world;

bool HasBody(const Body& b) {
    return b.kind == BodyKind::Rigid || b.kind == BodyKind::BodyTrigger;
}
bool IsTrigger(const Body& b) {
    return b.kind == BodyKind::Trigger || b.kind == BodyKind::BodyTrigger;
}
bool IsDynamic(const Body& b) {
    return b.kind == BodyKind::Rigid && !b.kinematic;
}

// Which pairs of collision objects Bullet looks at: none between two static things, none inside one
// body, none across ignored layers; triggers meet anything that moves; solid things collide when
// at least one of them is a dynamic body.
bool Collides(const Body& a, const Body& b) {
    const Settings& s = PhysicsWorld::settings();
    // The mask keeps the layer within the table's 32 rows and the bits of one row. For layers 3
    // and 5 this tests bit 5 of row 3.
    if (!(s.collides[a.layer & 31] & (1u << (b.layer & 31)))) return false;
    // Static colliders and triggers without a body have a null rigidbody, hence the first test:
    // two nulls must not pass for the same body.
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    if (!HasBody(a) && !HasBody(b)) return false;
    if (IsTrigger(a) || IsTrigger(b)) return true;
    return IsDynamic(a) || IsDynamic(b);
}

// Bullet asks this as box pairs form, with each object's user pointer leading back to its Body. A
// change in what Collides reads does not reach pairs that already exist, which is why layer
// changes remove and add objects.
struct PairFilter : public btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = o0 ? static_cast<const Body*>(o0->getUserPointer()) : nullptr;
        auto* b = o1 ? static_cast<const Body*>(o1->getUserPointer()) : nullptr;
        return a && b && Collides(*a, *b);
    }
};

}  // namespace

// --- Body

Collider* Body::ColliderAt(int index) const {
    // Only a Rigid body can have several colliders. For the other kinds, and for an index out of
    // range, the first collider is the answer, as with a lone convex shape that is used without
    // its compound.
    if (colliders.empty()) return nullptr;
    if (kind == BodyKind::Rigid && index >= 0 && static_cast<size_t>(index) < colliders.size())
        return colliders[static_cast<size_t>(index)];
    return colliders[0];
}

btTransform Body::ShapeTransform(size_t i) const {
    // This also holds when the body uses its one convex shape directly: BuildCompound then makes
    // the offset equal to the collider's relative pose, so the child transform is the identity.
    if (kind == BodyKind::Rigid)
        return object->getWorldTransform() * compound->getChildTransform(static_cast<int>(i));
    return object->getWorldTransform();
}

// --- the world itself

Settings& PhysicsWorld::settings() {
    // Lives apart from the world, so settings can be read and changed before one is made and
    // survive its destruction.
    static Settings s;
    return s;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (!g_world) g_world.reset(new PhysicsWorld());
    // Checked on each call, because the world may have been made before there was an engine, or
    // the engine may have been replaced since.
    g_world->EnsureHooks();
    return *g_world;
}

PhysicsWorld* PhysicsWorld::Instance() {
    return g_world.get();
}

void PhysicsWorld::Destroy() {
    if (!g_world) return;
    // Anything still registered leaves first, so Bullet never holds a freed object.
    auto joints = g_world->m_joints;
    // These loops walk copies because Remove reorders the lists themselves. Joints go before the
    // bodies they refer to, and bodies before the colliders in their compounds.
    for (CharacterJoint* j : joints) g_world->Remove(j);
    auto bodies = g_world->m_bodies;
    for (Rigidbody* rb : bodies) g_world->Remove(rb);
    auto colliders = g_world->m_colliders;
    for (Collider* c : colliders) g_world->Remove(c);
    g_world->DropHooks();
    g_world.reset();
}

PhysicsWorld::PhysicsWorld() {
    m_config = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_dynamics = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                           m_solver.get(), m_config.get());
    m_filter = std::make_unique<PairFilter>();
    // The callback takes the place of Bullet's own group and mask test. That is why AddToWorld can
    // pass the same group and mask for everything.
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    // Static objects sleep; their boxes are updated by hand when they move.
    m_dynamics->setForceUpdateAllAabbs(false);
    m_dynamics->setGravity(btVector3(0, 0, 0));  // each body gets its own gravity
    LayerField::s_changed = [](GameObject* go) {
        PhysicsWorld* w = Instance();
        // The callback looks the world up each time instead of holding on to it. Objects with no
        // collider on or below them are turned away before their components are searched.
        if (!w || !go->transform() || !go->transform()->collidersBelow()) return;
        for (auto& comp : go->components())
            if (auto* c = dynamic_cast<Collider*>(comp.get())) w->MarkDirty(c);
    };
}

PhysicsWorld::~PhysicsWorld() {
    LayerField::s_changed = nullptr;
}

void PhysicsWorld::EnsureHooks() {
    Engine* e = Engine::Instance();
    if (!e || e == m_hookEngine) return;
    m_hookEngine = e;
    // The tokens kept so far belong to another engine and mean nothing to this one.
    m_hooks.clear();
    m_hooks.push_back(e->AddHook(FramePhase::Physics, [] {
        if (auto* w = Instance()) w->Step(Time::fixedDeltaTime());
    }));
    m_hooks.push_back(e->AddHook(FramePhase::AfterFixedSteps, [] {
        if (auto* w = Instance()) w->Interpolate();
    }));
}

void PhysicsWorld::DropHooks() {
    Engine* e = Engine::Instance();
    // Tokens are handed back only if the current engine is the one that issued them.
    if (e && e == m_hookEngine)
        for (int token : m_hooks) e->RemoveHook(token);
    m_hooks.clear();
    m_hookEngine = nullptr;
}

void PhysicsWorld::AddToWorld(Body& b) {
    // Adding twice has no effect, which keeps the trigger counts below exact. RemoveFromWorld
    // mirrors this.
    if (b.inWorld) return;
    btCollisionObject* obj = b.object.get();
    if (b.kind == BodyKind::Rigid) {
        m_dynamics->addRigidBody(static_cast<btRigidBody*>(obj), 1, -1);
    } else if (b.kind == BodyKind::BodyTrigger) {
        m_dynamics->addCollisionObject(obj, 1, -1);
    } else {
        // A static object goes into the broadphase only, where pairs and queries find it, and not
        // into the world's list of objects, which every step walks (boxes, islands) whatever they
        // are: thousands of static chunks then cost a step nothing. As the world would add it.
        btVector3 mn, mx;
        obj->getCollisionShape()->getAabb(obj->getWorldTransform(), mn, mx);
        obj->setBroadphaseHandle(m_broadphase->createProxy(mn, mx, obj->getCollisionShape()->getShapeType(),
                                                           obj, 1, -1, m_dispatcher.get()));
    }
    b.inWorld = true;
    // Step relies on these counts to decide whether any pair can form, so each entry must be
    // matched by the decrement in RemoveFromWorld. A BodyTrigger counts in both.
    if (IsTrigger(b)) ++m_triggersInWorld;
    if (b.kind == BodyKind::BodyTrigger) ++m_bodyTriggersInWorld;
}

void PhysicsWorld::WakeContacts(const btCollisionObject* obj) {
    int n = m_dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        // Passing false leaves static and kinematic objects as they are, so only dynamic bodies
        // touching obj are woken.
        if (m->getBody0() == obj) const_cast<btCollisionObject*>(m->getBody1())->activate(false);
        if (m->getBody1() == obj) const_cast<btCollisionObject*>(m->getBody0())->activate(false);
    }
}

void PhysicsWorld::RemoveFromWorld(Body& b) {
    if (!b.inWorld) return;
    // Bodies resting on it must not stay asleep in the air.
    if (!IsTrigger(b)) WakeContacts(b.object.get());
    btCollisionObject* obj = b.object.get();
    if (b.kind == BodyKind::Rigid) {
        m_dynamics->removeRigidBody(static_cast<btRigidBody*>(obj));
    } else if (b.kind == BodyKind::BodyTrigger) {
        m_dynamics->removeCollisionObject(obj);
    } else if (btBroadphaseProxy* proxy = obj->getBroadphaseHandle()) {
        // As the world removes one of its own.
        m_dynamics->getPairCache()->cleanProxyFromPairs(proxy, m_dispatcher.get());
        m_broadphase->destroyProxy(proxy, m_dispatcher.get());
        obj->setBroadphaseHandle(nullptr);
    }
    b.inWorld = false;
    if (IsTrigger(b)) --m_triggersInWorld;
    if (b.kind == BodyKind::BodyTrigger) --m_bodyTriggersInWorld;
}

void PhysicsWorld::LayerMatrixChanged() {
    m_structureDirty = true;
    m_layersDirty = true;
}

void PhysicsWorld::GravityChanged() {
    m_structureDirty = true;
    // No applied gravity equals -1, so the next ApplyBodySettings sets each body's gravity again.
    for (Rigidbody* rb : m_bodies) rb->m_state->appliedGravity = -1;
}

// --- registration

void PhysicsWorld::Add(Collider* c) {
    m_structureDirty = true;
    ColliderState& st = *c->m_state;
    // An index of -1 or below means not registered, so a second Add does nothing more than request
    // a sync.
    if (st.index >= 0) return;
    st.index = static_cast<int>(m_colliders.size());
    m_colliders.push_back(c);
    SetAttached(c, nullptr);
    st.built = false;  // build against the current scale
    Transform::CountColliders(c->transform(), 1);
    MarkDirty(c);
}

void PhysicsWorld::MarkDirty(Collider* c) {
    ColliderState& st = *c->m_state;
    // The queued flag keeps a collider from entering the list twice, without a search.
    // Unregistered ones are ignored, since Add queues them anyway.
    if (st.index < 0 || st.queued) return;
    st.queued = true;
    m_dirty.push_back(c);
    m_structureDirty = true;
}

void PhysicsWorld::ReleaseMesh(ColliderState& st) {
    // A mesh that no longer exists has no count to give back, so a failed lock is simply passed
    // over.
    if (auto mesh = st.usedMesh.lock()) mesh->AddColliderUse(-1);
    st.usedMesh.reset();
}

void PhysicsWorld::Remove(Collider* c) {
    m_structureDirty = true;
    ColliderState& st = *c->m_state;
    if (st.index < 0) return;
    // Comes first, while st.body and st.attached still say where the collider sits in Bullet.
    Unplace(c);
    ReleaseMesh(st);
    Transform::CountColliders(c->transform(), -1);
    if (st.queued) {
        m_dirty.erase(std::remove(m_dirty.begin(), m_dirty.end(), c), m_dirty.end());
        st.queued = false;
    }
    SetAttached(c, nullptr);
    auto i = static_cast<size_t>(st.index);
    // The last collider moves into the gap, so removal needs no shifting. This also works when c
    // is the last one: it is copied onto itself and popped, and its index is set to -1 at the end.
    m_colliders[i] = m_colliders.back();
    m_colliders[i]->m_state->index = static_cast<int>(i);
    m_colliders.pop_back();
    st.index = -1;
}

void PhysicsWorld::Add(Rigidbody* rb) {
    m_structureDirty = true;
    BodyState& st = *rb->m_state;
    if (st.index >= 0) return;
    st.index = static_cast<int>(m_bodies.size());
    m_bodies.push_back(rb);
    // If the object already has a registered body, emplace keeps that one and this body gets no
    // colliders until the first is removed.
    m_bodyByObject.emplace(rb->gameObject(), rb);
    st.compoundDirty = true;
    st.lastWritten.reset();
    st.interpolating = false;
    // Only the colliders on this body's object and below it can be attached to it now.
    MarkMoved(rb->transform());
    m_orderDirty = true;
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    m_structureDirty = true;
    BodyState& st = *rb->m_state;
    if (st.index < 0) return;
    DropJointsOf(rb);
    // Its colliders find their body again (one further up, or none) in the next sync.
    const std::vector<Collider*> attached = st.attached;
    // Walks a copy because SetAttached takes each collider out of st.attached.
    for (Collider* c : attached) {
        Unplace(c);
        SetAttached(c, nullptr);
        MarkDirty(c);
    }
    if (st.body.inWorld) {
        // Kept for a later Add, after which SyncBody gives them back to Bullet.
        st.velocity = FromBt(st.rb()->getLinearVelocity());
        st.angularVelocity = FromBt(st.rb()->getAngularVelocity());
        RemoveFromWorld(st.body);
    }
    auto i = static_cast<size_t>(st.index);
    m_bodies[i] = m_bodies.back();
    m_bodies[i]->m_state->index = static_cast<int>(i);
    m_bodies.pop_back();
    st.index = -1;
    if (auto it = m_bodyByObject.find(rb->gameObject()); it != m_bodyByObject.end() && it->second == rb) {
        m_bodyByObject.erase(it);
        // Another registered body on the same object, if there is one, takes over the entry so
        // that ResolveAttachment can find it.
        for (Rigidbody* other : m_bodies)
            if (other->gameObject() == rb->gameObject()) {
                m_bodyByObject.emplace(other->gameObject(), other);
                break;
            }
    }
    m_bodyOrder.clear();
    m_orderDirty = true;
}

void PhysicsWorld::Add(CharacterJoint* j) {
    m_structureDirty = true;
    JointState& st = *j->m_state;
    if (st.index >= 0) return;
    st.index = static_cast<int>(m_joints.size());
    m_joints.push_back(j);
}

void PhysicsWorld::Remove(CharacterJoint* j) {
    m_structureDirty = true;
    JointState& st = *j->m_state;
    if (st.index < 0) return;
    // The constraint leaves Bullet while the joint is still registered; the list is then closed up
    // as for colliders.
    DropJoint(j);
    auto i = static_cast<size_t>(st.index);
    m_joints[i] = m_joints.back();
    m_joints[i]->m_state->index = static_cast<int>(i);
    m_joints.pop_back();
    st.index = -1;
}

// --- colliders

void PhysicsWorld::SetAttached(Collider* c, Rigidbody* rb) {
    ColliderState& st = *c->m_state;
    if (st.attached == rb) return;
    if (st.attached) {
        std::vector<Collider*>& list = st.attached->m_state->attached;
        list[st.attachedSlot] = list.back();
        list[st.attachedSlot]->m_state->attachedSlot = st.attachedSlot;
        list.pop_back();
    }
    st.attached = rb;
    if (rb) {
        std::vector<Collider*>& list = rb->m_state->attached;
        st.attachedSlot = list.size();
        list.push_back(c);
    }
}

Rigidbody* PhysicsWorld::ResolveAttachment(const Collider* c) const {
    // Starts at the collider's own object and walks up, so the nearest body wins. A body with
    // another one between it and the collider does not get it.
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (auto it = m_bodyByObject.find(t->gameObject()); it != m_bodyByObject.end()) return it->second;
    return nullptr;
}

bool PhysicsWorld::ShapePose(const Collider* c, Pose& out) const {
    const Transform* t = c->transform();
    Vector3 p = t->position();
    Quaternion q = Quaternion::Normalize(t->rotation());
    // Uses the scale stored by SyncCollider, which must be up to date before this call. An
    // unrotated collider at x = 5 with its centre at 1 and a scale of 2 ends up at 7.
    out.position = p + q * Vector3::Scale(c->m_state->scale, c->LocalCenter());
    out.rotation = q;
    return IsFinite(out.position) && IsFinite(out.rotation);
}

namespace {

// Expresses world in the space of frame, without scale: unrotated positions of 13 and 10 give 3.
Pose Relative(const Pose& frame, const Pose& world) {
    Quaternion inv = Quaternion::Inverse(frame.rotation);
    return Pose{inv * (world.position - frame.position), Quaternion::Normalize(inv * world.rotation)};
}

}  // namespace

// Puts an unplaced collider into Bullet, either as a child of its body's compound or as an object
// of its own. The shape must be built, and the Rigid kind needs st.attached.
void PhysicsWorld::Place(Collider* c, BodyKind kind) {
    ColliderState& st = *c->m_state;
    Pose pose;
    if (!ShapePose(c, pose)) return;
    if (kind == BodyKind::Rigid) {
        Rigidbody* rb = st.attached;
        BodyState& bs = *rb->m_state;
        if (st.shape->kind == Shape::Kind::Mesh && !rb->isKinematic && !st.concaveLogged) {
            Debug::LogWarningf(
                "non-convex MeshCollider on '{}' belongs to a moving body; it only collides "
                "while the body is kinematic (make it convex)",
                c->gameObject()->name);
            st.concaveLogged = true;
        }
        Pose rel = Relative(TransformPose(rb->transform()), pose);
        // Placed with the offset the body has now. The compoundDirty flag set below makes SyncBody
        // compute a new offset and move all the children to match.
        bs.body.compound->addChildShape(bs.offset.inverse() * ToBt(rel.position, rel.rotation),
                                        st.shape->collision);
        bs.body.colliders.push_back(c);
        // The child number is the same in the compound and in the colliders list. ColliderAt,
        // ShapeTransform and Unplace depend on that.
        st.child = static_cast<int>(bs.body.colliders.size()) - 1;
        st.relative = rel;
        st.body = &bs.body;
        bs.compoundDirty = true;
        return;
    }
    auto b = std::make_unique<Body>();
    b->kind = kind;
    b->rigidbody = kind == BodyKind::BodyTrigger ? st.attached : nullptr;
    b->colliders.push_back(c);
    b->layer = c->gameObject()->layer;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(st.shape->collision);
    int flags = kind == BodyKind::BodyTrigger ? btCollisionObject::CF_KINEMATIC_OBJECT
                                              : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found, and DeliverContacts reads them, but the solver pushes nothing
    // apart.
    if (kind != BodyKind::Static) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setFriction(kFriction);
    btTransform t = ToBt(pose.position, pose.rotation);
    obj->setWorldTransform(t);
    obj->setInterpolationWorldTransform(t);
    obj->forceActivationState(kind == BodyKind::BodyTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The Body lives on the heap, so this pointer stays valid when ownership moves to st.own
    // below.
    obj->setUserPointer(b.get());
    b->object = std::move(obj);
    AddToWorld(*b);
    st.pose = pose;
    st.own = std::move(b);
    st.body = st.own.get();
}

void PhysicsWorld::Unplace(Collider* c) {
    ColliderState& st = *c->m_state;
    if (!st.body) return;
    // Done for both forms, so no pair remembered from the old placement is compared with the new
    // one.
    ForgetContacts(c);
    if (st.own) {
        RemoveFromWorld(*st.own);
        st.own.reset();
    } else {
        Body& b = *st.body;
        auto i = static_cast<size_t>(st.child);
        // Bullet removes a child by moving the last one into its place; the list follows suit.
        b.compound->removeChildShapeByIndex(st.child);
        b.colliders[i] = b.colliders.back();
        b.colliders[i]->m_state->child = static_cast<int>(i);
        b.colliders.pop_back();
        b.compound->recalculateLocalAabb();
        if (b.rigidbody) b.rigidbody->m_state->compoundDirty = true;
        // Cached contacts still carry the old child numbers, which ColliderAt would now turn into
        // a different collider.
        if (b.inWorld && b.object->getBroadphaseHandle())
            m_dynamics->getPairCache()->cleanProxyFromPairs(b.object->getBroadphaseHandle(),
                                                            m_dispatcher.get());
    }
    st.body = nullptr;
    st.child = -1;
}

// Settles a collider in stages: which body it belongs to, then its shape, then whether and as what
// it should be in Bullet. What is left is a small update of layer or pose for one that stays as it
// is.
void PhysicsWorld::SyncCollider(Collider* c, bool posesChanged, bool attachChanged) {
    ColliderState& st = *c->m_state;
    GameObject* go = c->gameObject();
    if (attachChanged || !st.built) {
        Rigidbody* rb = ResolveAttachment(c);
        if (rb != st.attached) {
            Unplace(c);
            SetAttached(c, rb);
        }
    }
    bool needPose = posesChanged || !st.built || !st.body;
    // Working out the scale is skipped when nothing moved, and the stored one then compares equal
    // below.
    Vector3 scale = needPose ? c->transform()->lossyScale() : st.scale;
    Collider::ShapeKey key = c->Key();
    bool sameScale = scale.x == st.scale.x && scale.y == st.scale.y && scale.z == st.scale.z;
    if (!st.built || !(key == st.key) || !sameScale) {
        Unplace(c);
        st.scale = scale;
        st.key = key;
        st.shape = c->BuildShape(scale);
        st.built = true;
        // The count on the old mesh is released before the new one is taken, even if they are the
        // same, so each collider holds one use at most.
        ReleaseMesh(st);
        if (auto* mc = dynamic_cast<MeshCollider*>(c); mc && mc->sharedMesh) {
            mc->sharedMesh.value()->AddColliderUse(1);
            st.usedMesh = mc->sharedMesh.value();
        }
        needPose = true;
    }

    // An empty value means the collider should not be in Bullet, for lack of a shape or a finite
    // pose. poseOk starts out true so that a collider whose pose needs no check keeps its place.
    std::optional<BodyKind> want;
    Pose pose;
    bool poseOk = true;
    if (needPose) {
        poseOk = ShapePose(c, pose);
        if (!poseOk && !st.badPoseLogged) {
            Debug::LogWarningf(
                "collider on '{}' has a position or rotation that is not a number; it is left out", go->name);
            st.badPoseLogged = true;
        }
    }
    if (st.shape && poseOk) {
        if (st.attached)
            want = c->isTrigger ? BodyKind::BodyTrigger : BodyKind::Rigid;
        else
            want = c->isTrigger ? BodyKind::Trigger : BodyKind::Static;
    }
    std::optional<BodyKind> have;
    if (st.body) have = st.body->kind;
    // Turning isTrigger on for a collider under a body changes Rigid to BodyTrigger, which needs
    // another kind of object and so a new placement. A rebuilt shape also arrives here, as Unplace
    // left it without a body.
    if (have != want) {
        Unplace(c);
        if (want) Place(c, *want);
        return;
    }
    if (!st.body) return;
    if (st.own) {
        // The layer is part of the pair filter, which is asked as pairs form, so the object goes
        // out and in again. Colliders in a compound follow the layer of the body's object, handled
        // in SyncBody.
        if (st.own->layer != go->layer) {
            RemoveFromWorld(*st.own);
            st.own->layer = go->layer;
            AddToWorld(*st.own);
        }
        if (needPose && !(pose == st.pose)) {
            btTransform t = ToBt(pose.position, pose.rotation);
            st.own->object->setWorldTransform(t);
            st.own->object->setInterpolationWorldTransform(t);
            m_dynamics->updateSingleAabb(st.own->object.get());
            // Bodies asleep against a static collider would otherwise not notice that it moved.
            if (st.own->kind == BodyKind::Static) WakeContacts(st.own->object.get());
            st.pose = pose;
        }
    } else if (needPose) {
        BodyState& bs = *st.attached->m_state;
        Pose rel = Relative(TransformPose(st.attached->transform()), pose);
        // A collider that moved along with its body keeps its relative pose, and the compound is
        // then left alone.
        if (!(rel == st.relative)) {
            st.relative = rel;
            if (bs.body.object->getCollisionShape() != bs.body.compound.get()) {
                bs.compoundDirty = true;  // the body's frame is this collider's own
            } else {
                bs.body.compound->updateChildTransform(
                    st.child, bs.offset.inverse() * ToBt(rel.position, rel.rotation), true);
                if (bs.body.inWorld) m_dynamics->updateSingleAabb(bs.body.object.get());
            }
        }
    }
}

// --- the step

void PhysicsWorld::SyncForQuery() {
    // Lets queries between steps see recent edits. The work is repeated only for a new frame, a
    // structural change or a counter that moved on since the last Sync.
    if (m_structureDirty || Time::frameCount() != m_syncedFrame ||
        Transform::PoseEditCount() != m_seenPoses || Transform::HierarchyEditCount() != m_seenHierarchy ||
        Mesh::ColliderMeshEditCount() != m_seenMeshes)
        Sync();
}

void PhysicsWorld::MarkMoved(Transform* t) {
    // Whole branches without colliders are cut off here, so moving a large hierarchy costs little
    // if few of its objects have any.
    if (!t->collidersBelow()) return;
    for (auto& comp : t->gameObject()->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) MarkDirty(c);
    for (Transform* child : t->children()) MarkMoved(child);
}

void PhysicsWorld::Sync() {
    m_structureDirty = false;
    m_syncedFrame = Time::frameCount();
    uint64_t poses = Transform::PoseEditCount(), hierarchy = Transform::HierarchyEditCount();
    bool posesChanged = poses != m_seenPoses;
    bool attachChanged = hierarchy != m_seenHierarchy;
    if (attachChanged) m_orderDirty = true;
    if (m_layersDirty) {
        // Pairs are filtered as they form; re-adding everything lets the new matrix apply at once.
        for (Collider* c : m_colliders)
            if (auto& own = c->m_state->own; own && own->inWorld) {
                // RemoveFromWorld also wakes what was touching the object, so bodies resting on a
                // layer they no longer collide with begin to fall.
                RemoveFromWorld(*own);
                AddToWorld(*own);
            }
        for (Rigidbody* rb : m_bodies)
            if (rb->m_state->body.inWorld) {
                RemoveFromWorld(rb->m_state->body);
                AddToWorld(rb->m_state->body);
                if (!rb->m_state->appliedKinematic) rb->m_state->rb()->activate(false);
            }
        m_layersDirty = false;
    }
    // Colliders are added or removed by nothing here. Only the colliders that were added, edited
    // or moved (with their transform or one above it) are looked at, and those under a body that
    // came or attached to one that went; all of them when a mesh they are built from was edited.
    std::vector<Transform*> moved = Transform::TakeMoved();
    if (Mesh::ColliderMeshEditCount() != m_seenMeshes) {
        // Every collider is visited below, so the queue is emptied first and none is handled
        // twice.
        for (Collider* c : m_dirty) c->m_state->queued = false;
        m_dirty.clear();
        ++s_colliderWalks;
        for (size_t i = 0; i < m_colliders.size(); ++i)
            SyncCollider(m_colliders[i], posesChanged, attachChanged);
    } else {
        for (Transform* t : moved) MarkMoved(t);
        std::vector<Collider*> dirty;
        // The queue is swapped out before the loop, so a collider marked during it goes into the
        // fresh list and waits for the next Sync.
        dirty.swap(m_dirty);
        for (Collider* c : dirty) {
            c->m_state->queued = false;
            if (c->m_state->index >= 0) SyncCollider(c, true, true);
        }
    }
    // Bodies come after colliders because BuildCompound reads their shapes and relative poses, and
    // before joints because SyncJoint needs bodies placed with their final offsets.
    for (size_t i = 0; i < m_bodies.size(); ++i) SyncBody(m_bodies[i], posesChanged);
    for (size_t i = 0; i < m_joints.size(); ++i) SyncJoint(m_joints[i]);
    // Read again instead of using the values from the top, so anything counted while syncing is
    // treated as seen.
    m_seenPoses = Transform::PoseEditCount();
    m_seenHierarchy = Transform::HierarchyEditCount();
    m_seenMeshes = Mesh::ColliderMeshEditCount();
}

void PhysicsWorld::Step(float dt) {
    // The negated comparison refuses NaN as well as zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    m_lastDt = dt;
    Sync();
    // Pairs form only with a dynamic body on one side, or a trigger on one side and a body on
    // either (Collides). Without them and with no contact left to end, a step reports nothing and
    // moves nothing; of its work only the kinematic bodies' velocity bookkeeping is left, done here
    // for them alone. Skipping Bullet's step spares its walks over the bodies and its solver set-up.
    bool anyBody = false, anyDynamic = false;
    for (Rigidbody* rb : m_bodies) {
        const Body& b = rb->m_state->body;
        if (!b.inWorld) continue;
        anyBody = true;
        if (IsDynamic(b)) anyDynamic = true;
    }
    // Kinematic bodies among static colliders give false, and so does a lone trigger with no body.
    // One trigger and one kinematic body give true. If pairs are still remembered, the full step
    // runs anyway so that their exits are reported.
    const bool canPair = anyDynamic || (m_triggersInWorld > 0 && (anyBody || m_bodyTriggersInWorld > 0));
    if (!canPair && m_pairs.empty()) {
        for (Rigidbody* rb : m_bodies) {
            BodyState& bs = *rb->m_state;
            if (!bs.body.inWorld) continue;
            btRigidBody* body = bs.rb();
            bs.preStepVelocity = FromBt(body->getLinearVelocity());
            // As Bullet's step has it (kinematic velocities follow the moves since the last step).
            if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING)
                body->saveKinematicState(dt);
        }
        return;
    }
    for (Rigidbody* rb : m_bodies) {
        BodyState& bs = *rb->m_state;
        if (!bs.body.inWorld) continue;
        bs.preStepVelocity = FromBt(bs.rb()->getLinearVelocity());
        if (rb->interpolation != RigidbodyInterpolation::None && !bs.appliedKinematic) {
            // The previous end is the last step's result, or the present pose when smoothing has
            // just begun. WriteBack fills in cur after the simulation.
            bs.prev = bs.interpolating ? bs.cur : BodyObjectPose(bs);
            bs.interpolating = true;
        }
    }
    // Zero substeps makes Bullet run one step of exactly dt, without its own accumulator or
    // interpolation.
    m_dynamics->stepSimulation(dt, 0, dt);
    // Bullet boxes the bodies before it moves them; queries after the step need the new boxes.
    m_dynamics->updateAabbs();
    // Transforms are written before the callbacks run, so components see the poses that belong to
    // the contacts they are told about.
    WriteBack();
    DeliverContacts();
}

}  // namespace engine::physics
