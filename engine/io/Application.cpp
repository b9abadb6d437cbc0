// Application and device facts on Linux. Everything read from the system is read once and cached;
// the Set* functions replace a cached value (tests, command line).
#include "engine/io/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>

#include "engine/io/Debug.h"
#include "engine/io/Hash.h"
#include "engine/resources/Strings.h"

// The build may pass its own version text; a plain build is "1.0.0".
#ifndef CLIENT_VERSION
#define CLIENT_VERSION "1.0.0"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

struct AppState {
    std::string version = CLIENT_VERSION;
    std::optional<fs::path> dataOverride;
    fs::path dataPath;
    bool dataPathReady = false;
    int targetFrameRate = -1;
    bool runInBackground = false;
    std::optional<SystemLanguage> language;
    std::atomic<bool> quit{false};  // set from signal handlers too

    std::optional<std::string> deviceModel;
    std::optional<std::string> deviceId;
    std::optional<std::string> deviceName;
    std::optional<int> memoryMb;
    int graphicsMb = 1024;
};

AppState& State() {
    static AppState s;
    return s;
}

std::string Trim(std::string s) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
    return s;
}

// Reads at most `limit` bytes of a small system file; none when it cannot be opened.
std::optional<std::string> ReadSmallFile(const fs::path& file, size_t limit = 4096) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out(limit, '\0');
    in.read(out.data(), static_cast<std::streamsize>(limit));
    out.resize(static_cast<size_t>(in.gcount()));
    return out;
}

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

bool IsHexId(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string RandomHexId() {
    std::random_device rd;
    static const char* kHex = "0123456789abcdef";
    std::string id;
    while (id.size() < 32) {
        uint32_t r = rd();
        for (int i = 0; i < 8; ++i, r >>= 4) id.push_back(kHex[r & 15]);
    }
    return id;
}

int ReadMemoryMb() {
    if (auto text = ReadSmallFile("/proc/meminfo", 16384)) {
        auto pos = text->find("MemTotal:");
        if (pos != std::string::npos) {
            long long kb = std::strtoll(text->c_str() + pos + 9, nullptr, 10);
            if (kb > 0) return static_cast<int>(std::min<long long>(kb / 1024, INT_MAX));
        }
    }
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) {
        long long mb = static_cast<long long>(pages) / 1024 * pageSize / 1024;
        return static_cast<int>(std::min<long long>(mb, INT_MAX));
    }
    return 0;
}

static_assert(std::atomic<bool>::is_always_lock_free, "Quit is called from signal handlers");

}  // namespace

const std::string& Application::version() {
    return State().version;
}
void Application::SetVersion(std::string_view v) {
    State().version = std::string(v);
}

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
            out.close();
            if (!out) why = "no file can be written in it";
        }
        fs::remove(probe, ec);
    }
    if (why.empty()) return true;
    Debug::LogErrorf(
        "The data folder {} cannot be used ({}): preferences, demos and maps will not be saved. "
        "Name another with --user-dir.",
        dir.string(), why);
    return false;
}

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
    return SystemLanguage::Other;
}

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
bool Application::IsQuitRequested() {
    return State().quit;
}
void Application::ResetQuit() {
    State().quit = false;
}

// --- SystemInfo

const std::string& SystemInfo::deviceModel() {
    auto& s = State();
    if (!s.deviceModel) {
        std::string model;
        if (auto text = ReadSmallFile("/sys/devices/virtual/dmi/id/product_name", 256)) model = Trim(*text);
        s.deviceModel = model.empty() ? "PC" : model;
    }
    return *s.deviceModel;
}

std::string SystemInfo::LoadDeviceIdentifier(const fs::path& machineIdFile, const fs::path& dataFolder) {
    if (auto text = ReadSmallFile(machineIdFile, 256)) {
        auto id = Trim(*text);
        if (!id.empty()) return Md5Hex(id);
    }
    const fs::path stored = dataFolder / "device_id";
    if (auto text = ReadSmallFile(stored, 256)) {
        auto id = Trim(*text);
        if (IsHexId(id)) return id;
        Debug::LogWarningf("Replacing the unreadable device id in {}", stored.string());
    }
    std::string id = RandomHexId();
    std::ofstream out(stored, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    out.close();
    if (!out) Debug::LogErrorf("Cannot store the device id in {}", stored.string());
    return id;
}

const std::string& SystemInfo::deviceUniqueIdentifier() {
    auto& s = State();
    if (!s.deviceId) s.deviceId = LoadDeviceIdentifier("/etc/machine-id", Application::persistentDataPath());
    return *s.deviceId;
}

const std::string& SystemInfo::deviceName() {
    auto& s = State();
    if (!s.deviceName) {
        char buf[256] = {};
        if (::gethostname(buf, sizeof buf - 1) == 0 && buf[0])
            s.deviceName = std::string(buf);
        else
            s.deviceName = "localhost";
    }
    return *s.deviceName;
}

int SystemInfo::systemMemorySize() {
    auto& s = State();
    if (!s.memoryMb) s.memoryMb = ReadMemoryMb();
    return *s.memoryMb;
}

int SystemInfo::graphicsMemorySize() {
    return State().graphicsMb;
}

void SystemInfo::SetDeviceModel(std::string_view v) {
    State().deviceModel = std::string(v);
}
void SystemInfo::SetDeviceUniqueIdentifier(std::string_view v) {
    State().deviceId = std::string(v);
}
void SystemInfo::SetDeviceName(std::string_view v) {
    State().deviceName = std::string(v);
}
void SystemInfo::SetSystemMemorySize(int mb) {
    State().memoryMb = mb;
}
void SystemInfo::SetGraphicsMemorySize(int mb) {
    State().graphicsMb = mb;
}

}  // namespace engine
