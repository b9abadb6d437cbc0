/*
 * Sends each log line through Write, which echoes it to stderr as the echo level asks and then
 * calls the subscribers. One mutex guards the shared state and stays held during those calls, so
 * lines from several threads are delivered one after another.
 */
#include "engine/io/Debug.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    // Recursive because subscribers run with the lock held and may themselves log, subscribe or
    // unsubscribe on the same thread.
    std::recursive_mutex mutex;
    std::map<int, Debug::Subscriber> subscribers;
    int next = 1;
    Debug::Echo echo = Debug::Echo::None;
};

LogState& State() {
    static LogState s;
    return s;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "error";
        case LogType::Assert:
            return "assert";
        case LogType::Warning:
            return "warning";
        case LogType::Log:
            return "log";
        case LogType::Exception:
            return "exception";
    }
    // Reached only for a value outside the enum, for example one made by a cast.
    return "log";
}

void Debug::Write(LogType type, std::string_view message, std::string_view stack) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The views need not end in a zero byte, which %s needs, and subscribers take std::string.
    std::string msg(message);
    std::string st(stack);
    if (s.echo == Debug::Echo::All || (s.echo == Debug::Echo::Problems && type != LogType::Log)) {
        if (type == LogType::Log)
            std::fprintf(stderr, "%s\n", msg.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), msg.c_str());
    }
    // Copy so a subscriber may unsubscribe itself while being called.
    std::vector<Subscriber> subs;
    subs.reserve(s.subscribers.size());
    for (auto& [token, sub] : s.subscribers) subs.push_back(sub);
    // Called in token order, oldest first. One that is unsubscribed during this round is still
    // called for this line; one added now hears only the next.
    for (auto& sub : subs) sub(msg, st, type);
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}
void Debug::LogException(std::string_view message) {
    Write(LogType::Exception, message);
}
void Debug::LogAssert(std::string_view message) {
    Write(LogType::Assert, message);
}

int Debug::Subscribe(Subscriber s) {
    auto& st = State();
    std::lock_guard lock(st.mutex);
    // Tokens start at 1 and are not handed out again after Unsubscribe.
    int token = st.next++;
    st.subscribers[token] = std::move(s);
    return token;
}

void Debug::Unsubscribe(int token) {
    auto& st = State();
    std::lock_guard lock(st.mutex);
    st.subscribers.erase(token);
}

void Debug::SetEcho(Echo echo) {
    auto& st = State();
    std::lock_guard lock(st.mutex);
    st.echo = echo;
}

// Passing false also drops an earlier Problems level, so warnings stop reaching stderr as well.
void Debug::SetMirrorToStderr(bool on) {
    SetEcho(on ? Echo::All : Echo::None);
}

bool Debug::MirrorToStderr() {
    return State().echo == Echo::All;
}

}  // namespace engine
