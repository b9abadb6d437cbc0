// Seams through which a lower floor of the game reaches a higher one. The lower floor declares the
// hook (what it needs done or asks), the higher floor sets it once at start-up, so the include
// direction stays downward. An unset hook does nothing and answers the value type's default, so a
// floor also runs alone, in a tool or a test that wires nothing above it.
//
// Hook holds one target: the folder that owns the effect. Event holds any number, called in the
// order they were added (start-up adds them floor by floor, lowest first).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

template <typename Sig>
class Hook;

template <typename R, typename... Args>
class Hook<R(Args...)> {
public:
    template <typename F>
    void Set(F&& fn) {
        m_fn = std::forward<F>(fn);
    }
    void Clear() { m_fn = nullptr; }
    explicit operator bool() const { return static_cast<bool>(m_fn); }

    R operator()(Args... args) const {
        if (!m_fn) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return m_fn(std::forward<Args>(args)...);
    }

private:
    std::function<R(Args...)> m_fn;
};

template <typename... Args>
class Event {
public:
    template <typename F>
    void Add(F&& fn) {
        m_fns.emplace_back(std::forward<F>(fn));
    }
    void Clear() { m_fns.clear(); }
    bool empty() const { return m_fns.empty(); }

    void operator()(Args... args) const {
        for (const auto& fn : m_fns) fn(args...);
    }

private:
    std::vector<std::function<void(Args...)>> m_fns;
};
