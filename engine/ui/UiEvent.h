// A list of listeners a widget calls (a button's click, a slider's change). Listeners added while
// it is being invoked wait for the next invocation; removing all during one stops the rest.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // A token for RemoveListener.
    int AddListener(Listener fn) {
        m_listeners.emplace_back(++m_next, std::move(fn));
        return m_next;
    }
    void RemoveListener(int token) {
        std::erase_if(m_listeners, [&](const auto& l) { return l.first == token; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }

    void Invoke(Args... args) {
        auto copy = m_listeners;
        for (auto& [token, fn] : copy) {
            bool still = false;
            for (auto& l : m_listeners) still |= l.first == token;
            if (still && fn) fn(args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_next = 0;
};

}  // namespace engine
