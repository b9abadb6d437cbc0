// A component: the unit of behaviour attached to a game object. The engine calls the virtual
// callbacks in its frame order (see Engine.h). Components that answer messages by name declare them
// with AnswerMessage; a message nobody answers is simply dropped.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

using MessageArg = std::any;

class Component;

namespace detail {

// The per-frame callbacks a component type has of its own, one bit each in the order of the
// world's Callback (FixedUpdate, Update, LateUpdate, OnGUI): a callback is its own when the member
// the name finds is not the plain component's. A name it cannot take the address of (hidden by an
// overload set, private, or reached through two bases) counts as its own, which only costs a call
// that does nothing.
template <typename T>
constexpr uint8_t CallbackMask() {
    using Plain = void (Component::*)();
    uint8_t mask = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Plain>; }) mask |= 1u;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Plain>; }) mask |= 2u;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Plain>; }) mask |= 4u;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnGUI), Plain>; }) mask |= 8u;
    return mask;
}

}  // namespace detail

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;

    // Behaviour switch; Update and friends run only while enabled and the object is active.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    // Whether the GUI pass runs its layout step for this component's OnGUI.
    bool useGUILayout = true;

    // Routines owned by this component; they stop when it is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(std::string_view name);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Physics, from the fixed step: `other` is the collider on the far side of the contact.
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

    // Messages by name.
    void AnswerMessage(std::string name, std::function<void(const MessageArg&)> handler);
    void AnswerMessage(std::string name, std::function<void()> handler);
    bool Answers(std::string_view message) const;
    void ReceiveMessage(std::string_view message, const MessageArg& arg);

    // Shorthands for the object's own lookups.
    template <typename T>
    T* GetComponent() const;

    // The type name the registry knows this component by (empty for unregistered ones).
    const std::string& TypeName() const { return m_typeName; }

protected:
    // For engine facilities that keep lists or world values of their own (the renderers' spatial
    // index). After WatchLive (in the constructor), OnLiveChanged hears every change of
    // enabled && activeInHierarchy, the first when the component joins a live object.
    // OnTransformChanged hears from a transform this component watches (Transform::AddWatcher).
    void WatchLive() { m_watchLive = true; }
    virtual void OnLiveChanged(bool live) { (void)live; }
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class World;
    friend class ComponentRegistry;
    friend class Transform;

    GameObject* m_gameObject = nullptr;
    // Creation order among the world's components, and the per-frame callbacks this component's
    // type has of its own (set by GameObject::AddComponent from the type); the world keeps a list
    // per callback of the live components answering it.
    uint64_t m_seq = 0;
    uint8_t m_answers = 0;
    bool m_listed = false;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;    // in the start queue: joining and leaving it need no search
    bool m_enabledCalled = false;  // OnEnable delivered without a matching OnDisable
    bool m_watchLive = false;
    bool m_liveSeen = false;  // as last told to OnLiveChanged
    std::string m_typeName;
    std::map<std::string, std::function<void(const MessageArg&)>, std::less<>> m_messages;
};

}  // namespace engine
