// Position, rotation and scale of a game object relative to its parent, and its place in the
// tree (parent, children in sibling order). World values are derived on request; the world matrix
// is kept until this transform, one above it or its parent changes, and components that keep
// world values of their own (the renderers' boxes) can be told when that happens.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SlotList.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    const Vector3& localPosition() const { return m_localPosition; }
    const Quaternion& localRotation() const { return m_localRotation; }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalPosition(const Vector3& p) {
        m_localPosition = p;
        PoseChanged();
    }
    void SetLocalRotation(const Quaternion& q) {
        m_localRotation = q;
        PoseChanged();
    }
    void SetLocalScale(const Vector3& s) {
        m_localScale = s;
        PoseChanged();
    }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());

    Transform* parent() const { return m_parent; }
    // Moves this object under `newParent` (none: to the root of its scene), keeping its world
    // placement when worldPositionStays.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children.items(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name or path ("Profile", "Panel/Button"), inactive ones included.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Counters that grow with every edit of any transform's placement, and with every change of
    // parent, so that caches of world placements (physics) know cheaply when to look again.
    static uint64_t PoseEditCount() { return s_poseEdits; }
    static uint64_t HierarchyEditCount() { return s_hierarchyEdits; }

    // The physics counts the colliders it holds on each transform and below it, and hears of the
    // transforms with colliders below them that moved or changed parent since it last looked: the
    // colliders elsewhere need no look.
    uint32_t collidersBelow() const { return m_collidersBelow; }
    static void CountColliders(Transform* t, int delta);
    // The moved transforms, each once, in the order they first moved; the list starts anew.
    static std::vector<Transform*> TakeMoved();

    // Components told (Component::OnTransformChanged) when the world placement of this transform
    // changes: an edit of it or of one above it, or a new parent. A watcher is told once, until the
    // world matrix is read again; it leaves before it is freed.
    void AddWatcher(Component* c);
    void RemoveWatcher(Component* c);

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    struct ChildSlot {
        static int& Of(Transform* t) { return t->m_slot; }
    };
    void RemoveChild(Transform* child);
    void NoteMoved() {
        if (m_collidersBelow && !m_movedQueued) {
            m_movedQueued = true;
            s_moved.push_back(this);
        }
    }
    void PoseChanged() {
        ++s_poseEdits;
        NoteMoved();
        if (m_worldValid) WorldChanged();
    }
    // The kept world matrices of this transform and everything below it are dropped, and their
    // watchers told. A transform without a kept matrix has none below it either (a matrix is only
    // made after its parent's), so the walk stops there.
    void WorldChanged();
    void Unqueue();

    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation = Quaternion::identity();
    Vector3 m_localScale{1, 1, 1};
    Transform* m_parent = nullptr;
    // The index among the parent's children, or for a root among its scene's roots; kept by the
    // lists, so that leaving one of them costs no search.
    int m_slot = -1;
    SlotList<Transform, ChildSlot> m_children;
    std::vector<Component*> m_watchers;
    mutable Matrix4x4 m_world;
    mutable bool m_worldValid = false;
    uint32_t m_collidersBelow = 0;
    bool m_movedQueued = false;
    inline static std::vector<Transform*> s_moved;
    inline static uint64_t s_poseEdits = 0;
    inline static uint64_t s_hierarchyEdits = 0;
};

}  // namespace engine
