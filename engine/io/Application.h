// Facts about the application and the few process-wide switches the game sets (frame-rate target,
// background running, quit). Values a test wants to control can be overridden with the Set*
// functions. Device facts are in SystemInfo.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Unknown,
    English,
    Russian,
    Ukrainian,
    Belarusian,
    Turkish,
    Portuguese,
    German,
    French,
    Spanish,
    Other,
};

class Application {
public:
    static constexpr const char* kProductName = "vorn";

    // Version text of the build, e.g. "1.7.3F2".
    static const std::string& version();
    static void SetVersion(std::string_view v);

    // The persistent data folder: --user-dir when given, else $XDG_DATA_HOME/<product>, else
    // ~/.local/share/<product>. Created on first use.
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& p);
    static std::filesystem::path DefaultDataPath();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool on);

    static SystemLanguage systemLanguage();
    // From a locale text such as "ru_RU.UTF-8"; exposed for tests.
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    static void SetSystemLanguage(SystemLanguage lang);

    // Logs the address; never starts another program.
    static void OpenURL(std::string_view url);
    static void Quit();
    static bool IsQuitRequested();
    static void ResetQuit();
};

}  // namespace engine
