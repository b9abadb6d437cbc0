/*
 * Keeps local placement as the stored truth and derives world values by walking up the parents.
 * World matrices are built on demand and dropped downwards by WorldChanged when a placement or
 * parent changes, which also tells the watchers. SetParent is the central edit: it moves the
 * object between child and root lists, carries the collider counts along, refreshes the active
 * state and may wake or disable the tree. Moves of transforms with colliders gather in a static
 * list that TakeMoved empties.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

Matrix4x4 Transform::localToWorldMatrix() const {
    if (m_worldValid) return m_world;
    Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    // Builds the parent's matrix first, up to the nearest ancestor that still has one.
    // WorldChanged relies on this order when it stops at a transform without a kept matrix.
    m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
    m_worldValid = true;
    return m_world;
}

void Transform::WorldChanged() {
    // Iterative: a deep tree must not run out of stack.
    thread_local std::vector<Transform*> stack;
    // The stack is shared by nested calls on a thread, since a watcher may move another transform.
    // Each call drains only its own part: with 3 entries pending, a nested call starts at base 3
    // and stops there.
    const size_t base = stack.size();
    stack.push_back(this);
    while (stack.size() > base) {
        Transform* t = stack.back();
        stack.pop_back();
        // A nested call may have handled this one after it was pushed; its watchers are not told
        // twice.
        if (!t->m_worldValid) continue;
        t->m_worldValid = false;
        // A watcher may leave while being told (never another one); walk by index.
        for (size_t i = 0; i < t->m_watchers.size(); ++i) t->m_watchers[i]->OnTransformChanged();
        for (Transform* c : t->m_children.items())
            if (c->m_worldValid) stack.push_back(c);
    }
}

void Transform::AddWatcher(Component* c) {
    if (std::find(m_watchers.begin(), m_watchers.end(), c) == m_watchers.end()) m_watchers.push_back(c);
}

// Fills the gap with the last watcher, so the order of watchers is not kept. An unknown component
// is ignored.
void Transform::RemoveWatcher(Component* c) {
    auto it = std::find(m_watchers.begin(), m_watchers.end(), c);
    if (it == m_watchers.end()) return;
    *it = m_watchers.back();
    m_watchers.pop_back();
}

// Needs only the parent's matrix, so this transform's own one is not built.
Vector3 Transform::position() const {
    return m_parent ? m_parent->localToWorldMatrix().MultiplyPoint3x4(m_localPosition) : m_localPosition;
}

// The moved list holds raw pointers, so a queued transform must leave it before its memory goes.
Transform::~Transform() {
    Unqueue();
}

void Transform::Unqueue() {
    if (!m_movedQueued) return;
    m_movedQueued = false;
    s_moved.erase(std::remove(s_moved.begin(), s_moved.end(), this), s_moved.end());
}

// Changes the count on `t` and every transform above it. The sum is done in int because delta may
// be negative: 3 with -2 becomes 1.
void Transform::CountColliders(Transform* t, int delta) {
    for (; t; t = t->m_parent)
        t->m_collidersBelow = static_cast<uint32_t>(static_cast<int>(t->m_collidersBelow) + delta);
}

std::vector<Transform*> Transform::TakeMoved() {
    std::vector<Transform*> out;
    out.swap(s_moved);
    // Clearing the flag lets the next move queue the transform again.
    for (Transform* t : out) t->m_movedQueued = false;
    return out;
}

void Transform::SetPosition(const Vector3& p) {
    m_localPosition = m_parent ? m_parent->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
    PoseChanged();
}

Quaternion Transform::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

// Takes the parent's turn off first: for 120 degrees of yaw under a parent at 90, the local yaw
// becomes 30.
void Transform::SetRotation(const Quaternion& q) {
    m_localRotation = m_parent ? Quaternion::Inverse(m_parent->rotation()) * q : q;
    PoseChanged();
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated parent with unequal
// scale the result is only an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = m_localScale;
    for (Transform* p = m_parent; p; p = p->m_parent) s = Vector3::Scale(s, p->m_localScale);
    return s;
}

// In Self space the delta is rotated but not scaled, so the distance moved in the world is its
// length whatever the parents' scale.
void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    // The order of the product picks the axes: on the right the turn is about the object's own
    // axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(m_localRotation * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // A target closer than about 1e-6 gives no usable direction; the rotation is left alone.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

// A transform counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children.items()[static_cast<size_t>(index)];
}

// A root's place among its scene's roots is kept on its transform.
int& Scene::RootSlot::Of(GameObject* go) {
    // One slot serves both lists because an object is either a child or a root; it must leave one
    // list before it joins the other.
    return go->transform()->m_slot;
}

int Transform::GetSiblingIndex() const {
    int at = -1;
    if (m_parent) {
        at = m_parent->m_children.IndexOf(this);
    } else if (Scene* s = gameObject()->scene()) {
        at = s->m_roots.IndexOf(gameObject());
    }
    return std::max(at, 0);
}

// The index counts the siblings without this one, as it is removed first: in A, B, C, moving A to
// 1 gives B, A, C. Negative values mean the front.
void Transform::SetSiblingIndex(int index) {
    const auto at = static_cast<size_t>(std::max(index, 0));
    if (m_parent) {
        m_parent->m_children.Remove(this);
        m_parent->m_children.Insert(at, this);
        return;
    }
    Scene* s = gameObject()->scene();
    if (!s || !s->m_roots.Remove(gameObject())) return;
    s->m_roots.Insert(at, gameObject());
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

// Each part is matched against direct children only, and the first match is final: with two
// children named "Panel", "Panel/Button" looks only in the first. An empty path finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children.items()) {
            if (c->gameObject()->name == part && !c->gameObject()->IsDestroyPending()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// Changes the list only. The child's own parent pointer is left to the caller: SetParent sets it
// anew, and World frees the child.
void Transform::RemoveChild(Transform* child) {
    m_children.Remove(child);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    GameObject* go = gameObject();
    ++s_poseEdits;
    ++s_hierarchyEdits;
    bool wasActive = go->activeInHierarchy();
    // World values must be read before the links change; afterwards they would be worked out from
    // the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* scene = go->scene();

    // The colliders below move with this transform to its new parent's chain.
    const int carried = static_cast<int>(m_collidersBelow);
    if (carried) CountColliders(m_parent, -carried);
    if (m_parent) {
        m_parent->RemoveChild(this);
    } else if (scene) {
        scene->m_roots.Remove(go);
    }
    m_parent = newParent;
    if (newParent) {
        newParent->m_children.PushBack(this);
        // Only roots carry a scene pointer; `scene` was read above so that an object leaving its
        // parent can return to the same scene.
        go->m_scene = nullptr;
    } else {
        go->m_scene = scene ? scene : &World::Get().activeScene();
        go->m_scene->m_roots.PushBack(go);
    }
    if (carried) CountColliders(newParent, carried);
    NoteMoved();
    if (m_worldValid) WorldChanged();
    // Brings the active flags in line with the new parent before they are compared with the old
    // state below.
    World::Get().RefreshActive(go);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 3 gives local 2. For a parent scale of 0 no value
        // would fit, so the world value is kept.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        m_localScale = Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
        if (m_worldValid) WorldChanged();
    }
    bool nowActive = go->activeInHierarchy();
    // During a build nothing is woken here; BuildObjects wakes the roots once the tree is
    // complete.
    if (!World::Get().building() && wasActive != nowActive) {
        if (nowActive)
            World::Get().ActivateTree(go);
        else
            World::Get().DeactivateTree(go);
    }
}

void Transform::DetachChildren() {
    // A copy, because each SetParent takes an entry out of the list being walked.
    auto copy = m_children.items();
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
