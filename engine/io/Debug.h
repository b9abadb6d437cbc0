// The engine's debug log: plain, warning, error, exception and assert lines, handed to every
// subscriber (message, stack, type). Warnings and errors go to stderr in every mode once an engine
// runs; headless runs mirror every line there. Main thread only, except
// that a line logged from another thread is still delivered (subscribers are called under a lock).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Debug {
public:
    using Subscriber =
        std::function<void(const std::string& message, const std::string& stack, LogType type)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::string_view message);
    static void LogAssert(std::string_view message);
    static void Write(LogType type, std::string_view message, std::string_view stack = {});

    template <typename... Args>
    static void Logf(fmt::format_string<Args...> f, Args&&... args) {
        Log(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void LogWarningf(fmt::format_string<Args...> f, Args&&... args) {
        LogWarning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void LogErrorf(fmt::format_string<Args...> f, Args&&... args) {
        LogError(fmt::format(f, std::forward<Args>(args)...));
    }

    // Returns a token for Unsubscribe.
    static int Subscribe(Subscriber s);
    static void Unsubscribe(int token);

    // What reaches stderr: nothing (the state before an engine starts), warnings and worse, or every
    // line (headless mode and tools).
    enum class Echo { None, Problems, All };
    static void SetEcho(Echo echo);
    // All (true) or None (false).
    static void SetMirrorToStderr(bool on);
    // True when every line goes to stderr.
    static bool MirrorToStderr();
};

const char* LogTypeName(LogType type);

}  // namespace engine
