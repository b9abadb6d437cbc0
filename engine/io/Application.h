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
    // Makes the data folder when it is missing and tries writing a file into it; when that fails,
    // says once why and that nothing will be saved there, and returns false.
    static bool CheckDataFolder();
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
    // Asks the frame loop to stop at the end of the frame; safe to call from a signal handler.
    static void Quit();
    static bool IsQuitRequested();
    static void ResetQuit();
};

}  // namespace engine
