// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine DelayInit() {
//       co_await WaitSeconds(1.0f);   // game time
//       ...
//       co_await WaitFrames(1);       // the next frame
//       co_await WaitEndOfFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await OtherRoutine();      // runs it to its end first
//   }
//   StartCoroutine(DelayInit(), "DelayInit");
//
// A routine runs synchronously until its first wait when started. Waits on game time follow the
// time scale; WaitSecondsRealtime uses real time. An exception escaping a routine is logged and
// ends that routine only.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;

namespace detail {

enum class WaitPhase { Update, EndOfFrame };

struct RoutineState {
    bool done = false;
    bool stopped = false;
};

}  // namespace detail

class Routine {
public:
    struct promise_type {
        std::function<bool()> ready;  // the current wait; empty = run at once
        detail::WaitPhase phase = detail::WaitPhase::Update;
        std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();
        Component* owner = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine inside another starts it and waits for its end.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

private:
    Handle m_handle;
};

// A started routine; reads as finished once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : m_state(std::move(s)) {}
    bool finished() const { return !m_state || m_state->done || m_state->stopped; }
    const std::shared_ptr<detail::RoutineState>& state() const { return m_state; }

private:
    std::shared_ptr<detail::RoutineState> m_state;
};

// Waits. Each sets the routine's resume condition.
struct WaitCondition {
    std::function<bool()> ready;
    detail::WaitPhase phase = detail::WaitPhase::Update;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().ready = std::move(ready);
        h.promise().phase = phase;
    }
    void await_resume() const noexcept {}
};

WaitCondition WaitSeconds(float seconds);
WaitCondition WaitSecondsRealtime(float seconds);
// Resumes `frames` frames later (1 = the next frame).
WaitCondition WaitFrames(int frames = 1);
WaitCondition WaitEndOfFrame();
WaitCondition WaitUntil(std::function<bool()> predicate);
WaitCondition WaitWhile(std::function<bool()> predicate);

}  // namespace engine
