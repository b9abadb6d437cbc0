/*
 * Switches a component on and off and keeps its message handlers by name. Coroutines, listing and
 * waking go through the World, while OnDisable is called directly from here. A component without a
 * game object counts as inactive, whatever its own flag says.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    if (m_gameObject) World::Get().RefreshListing(this);
    // On an inactive object or while the world is building, the flag and listing change but no
    // callback runs.
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || World::Get().building()) return;
    if (on) {
        World::Get().WakeComponent(this);
    } else if (m_enabledCalled) {
        // Cleared before the call, so code run by OnDisable already finds the flag down.
        m_enabledCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
    if (!routine.valid()) return {};
    return World::Get().StartRoutine(this, routine.release(), std::move(name));
}

void Component::StopCoroutine(std::string_view name) {
    // StopAllCoroutines passes an empty name to stop everything, so one given here must not get
    // through.
    if (name.empty()) return;
    World::Get().StopRoutines(this, name);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    World::Get().StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    World::Get().StopRoutines(this, {});
}

void Component::AnswerMessage(std::string name, std::function<void(const MessageArg&)> handler) {
    // A later handler under the same name replaces the earlier one.
    m_messages[std::move(name)] = std::move(handler);
}

void Component::AnswerMessage(std::string name, std::function<void()> handler) {
    m_messages[std::move(name)] = [h = std::move(handler)](const MessageArg&) { h(); };
}

bool Component::Answers(std::string_view message) const {
    return m_messages.find(message) != m_messages.end();
}

void Component::ReceiveMessage(std::string_view message, const MessageArg& arg) {
    auto it = m_messages.find(message);
    if (it == m_messages.end()) return;
    auto handler = it->second;  // the handler may replace itself
    handler(arg);
}

}  // namespace engine
