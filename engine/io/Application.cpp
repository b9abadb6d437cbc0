// Application facts on Linux. Everything read from the system is read once and cached; the Set*
// functions replace a cached value (tests, command line).
#include "engine/io/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/io/Debug.h"
#include "engine/resources/Strings.h"

// The build may pass its own version text; a plain build is "1.0.0".
#ifndef CLIENT_VERSION
#define CLIENT_VERSION "1.0.0"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// dataPath holds a usable value only while dataPathReady is true; the optional members stay empty
// until a Set* function fills them.
struct AppState {
    std::string version = CLIENT_VERSION;
    std::optional<fs::path> dataOverride;
    fs::path dataPath;
    bool dataPathReady = false;
    int targetFrameRate = -1;
    bool runInBackground = false;
    std::optional<SystemLanguage> language;
    std::atomic<bool> quit{false};  // set from signal handlers too
};

// Built on the first call, so code that runs during static initialization elsewhere can use it
// too.
AppState& State() {
    static AppState s;
    return s;
}

// A variable set to empty text counts as unset, so callers fall through to their next source.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

static_assert(std::atomic<bool>::is_always_lock_free, "Quit is called from signal handlers");

}  // namespace

const std::string& Application::version() {
    return State().version;
}
void Application::SetVersion(std::string_view v) {
    State().version = std::string(v);
}

// Only works out the path and creates nothing. With XDG_DATA_HOME=/data the result is
// /data/<product>; with "data" it is ignored, and HOME=/home/me gives
// /home/me/.local/share/<product>. Without HOME the user database is asked, and the temporary
// folder is the last resort.
fs::path Application::DefaultDataPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / kProductName;
    fs::path home;
    if (const char* h = Env("HOME")) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        std::error_code ec;
        home = fs::temp_directory_path(ec);
        if (ec) home = "/tmp";
    }
    return home / ".local" / "share" / kProductName;
}

// The reference points into the shared state: after SetPersistentDataPath, the next call here
// changes the path that earlier callers still refer to. Copy it to keep the old one.
const fs::path& Application::persistentDataPath() {
    auto& s = State();
    if (!s.dataPathReady) {
        s.dataPath = s.dataOverride ? *s.dataOverride : DefaultDataPath();
        s.dataPathReady = true;
        // A folder that cannot be made is reported by CheckDataFolder (the engine calls it at start-up).
        std::error_code ec;
        fs::create_directories(s.dataPath, ec);
    }
    return s.dataPath;
}

// An empty `why` means success. Being a folder is not enough, as it may be read-only or on a full
// disk, so a small file is really written.
bool Application::CheckDataFolder() {
    const fs::path& dir = persistentDataPath();
    std::string why;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        why = ec ? ec.message() : "it is not a folder";
    } else {
        const fs::path probe = dir / ".write_test";
        {
            std::ofstream out(probe, std::ios::binary | std::ios::trunc);
            out << "ok\n";
            // Closed by hand because the text may still sit in the stream's buffer; a failed flush
            // shows in the stream's state only after this.
            out.close();
            if (!out) why = "no file can be written in it";
        }
        // Reuses `ec` only to keep remove from throwing; a probe that cannot be removed does not
        // count as a failure.
        fs::remove(probe, ec);
    }
    if (why.empty()) return true;
    Debug::LogErrorf(
        "The data folder {} cannot be used ({}): preferences, demos and maps will not be saved. "
        "Name another with --user-dir.",
        dir.string(), why);
    return false;
}

// Makes no folder itself. Clearing the flag lets the next persistentDataPath call take the new
// path and create it.
void Application::SetPersistentDataPath(const fs::path& p) {
    auto& s = State();
    s.dataOverride = p;
    s.dataPathReady = false;
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
bool Application::runInBackground() {
    return State().runInBackground;
}
void Application::SetRunInBackground(bool on) {
    State().runInBackground = on;
}

SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    // "ru_RU.UTF-8", "pt_BR", "de_DE@euro": the language is everything before the first '_', '.', '@'.
    auto end = locale.find_first_of("_.@");
    std::string lang = ToLowerAscii(locale.substr(0, end));
    struct Entry {
        const char* code;
        SystemLanguage lang;
    };
    static constexpr Entry kTable[] = {
        {"", SystemLanguage::English},      {"c", SystemLanguage::English},
        {"posix", SystemLanguage::English}, {"en", SystemLanguage::English},
        {"ru", SystemLanguage::Russian},    {"uk", SystemLanguage::Ukrainian},
        {"be", SystemLanguage::Belarusian}, {"tr", SystemLanguage::Turkish},
        {"pt", SystemLanguage::Portuguese}, {"de", SystemLanguage::German},
        {"fr", SystemLanguage::French},     {"es", SystemLanguage::Spanish},
    };
    for (const auto& e : kTable)
        if (lang == e.code) return e.lang;
    // A language outside the table, such as "ja_JP", ends here; only empty, C and POSIX locales
    // count as English by default.
    return SystemLanguage::Other;
}

// The first variable that is not empty decides, even if its language is Other: LC_ALL=ja_JP with
// LANG=ru_RU gives Other. The answer is not stored, so the environment is read again on each call
// until SetSystemLanguage gives a value.
SystemLanguage Application::systemLanguage() {
    auto& s = State();
    if (s.language) return *s.language;
    // The same order the C library uses for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = Env(name)) return LanguageFromLocale(v);
    return SystemLanguage::English;
}

void Application::SetSystemLanguage(SystemLanguage lang) {
    State().language = lang;
}

void Application::OpenURL(std::string_view url) {
    Debug::Logf("OpenURL: {}", url);
}
void Application::Quit() {
    State().quit = true;
}
// Reading does not clear the request; it stays until ResetQuit.
bool Application::IsQuitRequested() {
    return State().quit;
}
void Application::ResetQuit() {
    State().quit = false;
}

}  // namespace engine
