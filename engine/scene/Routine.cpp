/*
 * Supplies the waits a routine can co_await and the ownership of its coroutine frame. A wait only
 * stores a condition and a phase in the promise; whoever resumes the routine has to test them.
 */
#include "engine/scene/Routine.h"

#include <exception>

#include "engine/io/Debug.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to learn its type; swallowing it here lets the
        // coroutine go on to its final suspend.
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(std::string("routine ended by exception: ") + e.what());
    } catch (...) {
        Debug::LogException("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

// Returning false resumes the parent at once, which happens for an empty child or one that
// finished while being started.
bool Routine::Awaiter::await_suspend(Handle parent) {
    if (!child) return false;
    Component* owner = parent.promise().owner;
    RoutineHandle h = World::Get().StartRoutine(owner, child, {});
    if (h.finished()) return false;
    // Captures the shared state rather than the child's handle, so the test stays valid after the
    // child's frame is destroyed.
    parent.promise().ready = [s = h.state()] { return s->done || s->stopped; };
    parent.promise().phase = detail::WaitPhase::Update;
    return true;
}

WaitCondition WaitSeconds(float seconds) {
    // The deadline is fixed when the wait is created, not when it is awaited.
    float until = Time::time() + seconds;
    return {[until] { return Time::time() >= until; }, detail::WaitPhase::Update};
}

WaitCondition WaitSecondsRealtime(float seconds) {
    float until = Time::realtimeSinceStartup() + seconds;
    return {[until] { return Time::realtimeSinceStartup() >= until; }, detail::WaitPhase::Update};
}

WaitCondition WaitFrames(int frames) {
    // Zero and negative counts become 1: at frame 10, both 0 and 1 resume at frame 11.
    int until = Time::frameCount() + (frames < 1 ? 1 : frames);
    return {[until] { return Time::frameCount() >= until; }, detail::WaitPhase::Update};
}

WaitCondition WaitEndOfFrame() {
    return {[] { return true; }, detail::WaitPhase::EndOfFrame};
}

WaitCondition WaitUntil(std::function<bool()> predicate) {
    return {std::move(predicate), detail::WaitPhase::Update};
}

WaitCondition WaitWhile(std::function<bool()> predicate) {
    return {[p = std::move(predicate)] { return !p(); }, detail::WaitPhase::Update};
}

}  // namespace engine
