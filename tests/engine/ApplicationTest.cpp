// Application and device facts: language from the locale, where the data folder goes, and the
// device id that must stay the same for one installation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/io/Hash.h"
#include "engine/io/SystemInfo.h"
#include "tests/support/TempDir.h"

using engine::Application;
using engine::Debug;
using engine::LogType;
using engine::SystemInfo;
using engine::SystemLanguage;
namespace fs = std::filesystem;

namespace {

// Sets (or with nullptr unsets) an environment variable until the end of the scope.
class ScopedEnv {
public:
    // `name` is kept as a pointer and must outlive the object, as the literals passed here do.
    // `value` is needed just during the call, since setenv copies it.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied into a string because a later setenv or unsetenv may change the text that getenv
        // points to.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Brings back the former state exactly: a variable that was not set is removed again and not
    // left empty.
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    // No value means the variable was unset, which differs from being set to an empty string.
    std::optional<std::string> m_old;
};

bool IsHex32(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Runs `f` and returns the messages logged meanwhile with exactly this type. The callback refers
// to locals of this function, so it has to be unsubscribed before the return.
std::vector<std::string> Capture(LogType type, const std::function<void()>& f) {
    std::vector<std::string> lines;
    int token = Debug::Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == type) lines.push_back(m);
    });
    f();
    Debug::Unsubscribe(token);
    return lines;
}

TEST(Application, LanguageFromLocale) {
    // The language code may stand alone or be followed by a region, an encoding or a modifier, and
    // its case does not matter. C, POSIX and empty text mean English; a language not in the enum's
    // list is Other. "rus" and "u" show that the whole code must match and not just its beginning.
    struct Case {
        const char* locale;
        SystemLanguage lang;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"ru", SystemLanguage::Russian},
        {"uk_UA.UTF-8", SystemLanguage::Ukrainian},
        {"uk", SystemLanguage::Ukrainian},
        {"be_BY@latin", SystemLanguage::Belarusian},
        {"tr_TR", SystemLanguage::Turkish},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"PT_pt", SystemLanguage::Portuguese},
        {"de_DE@euro", SystemLanguage::German},
        {"fr_FR", SystemLanguage::French},
        {"es_ES.UTF-8", SystemLanguage::Spanish},
        {"en_US.UTF-8", SystemLanguage::English},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"ja_JP.UTF-8", SystemLanguage::Other},
        {"rus", SystemLanguage::Other},
        {"u", SystemLanguage::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.lang) << '"' << c.locale << '"';
}

TEST(Application, SystemLanguageTakesTheFirstSetLocaleVariable) {
    struct Case {
        const char *all, *messages, *lang;
        SystemLanguage want;
    };
    const Case cases[] = {
        {"tr_TR", "ru_RU", "uk_UA", SystemLanguage::Turkish},
        {nullptr, "ru_RU", "uk_UA", SystemLanguage::Russian},
        {"", "", "uk_UA", SystemLanguage::Ukrainian},  // empty counts as unset
        {nullptr, nullptr, nullptr, SystemLanguage::English},
    };
    for (const auto& c : cases) {
        // Made inside the loop, so the environment is put back before the next case sets its own
        // values.
        ScopedEnv a("LC_ALL", c.all), m("LC_MESSAGES", c.messages), l("LANG", c.lang);
        EXPECT_EQ(Application::systemLanguage(), c.want);
    }
}

TEST(Application, DataPathPrecedence) {
    {
        ScopedEnv x("XDG_DATA_HOME", "/xdg/data"), h("HOME", "/home/ann");
        EXPECT_EQ(Application::DefaultDataPath(), fs::path("/xdg/data/vorn"));
    }
    // Unset, empty and relative values fall back to HOME, as the XDG rules accept absolute paths
    // only. The cast gives the list a single element type; a bare nullptr beside string literals
    // would not compile.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        ScopedEnv x("XDG_DATA_HOME", xdg), h("HOME", "/home/ann");
        EXPECT_EQ(Application::DefaultDataPath(), fs::path("/home/ann/.local/share/vorn"))
            << (xdg ? xdg : "unset");
    }

    testsupport::TempDir dir;
    // Points the default at a folder that must not appear: the path set by hand wins, and its own
    // folder is made along with its parents.
    ScopedEnv x("XDG_DATA_HOME", (dir.path() / "xdg").c_str());
    Application::SetPersistentDataPath(dir.path() / "user" / "dir");
    EXPECT_EQ(Application::persistentDataPath(), dir.path() / "user" / "dir");
    EXPECT_TRUE(fs::is_directory(dir.path() / "user" / "dir"));
    EXPECT_FALSE(fs::exists(dir.path() / "xdg"));

    // A usable folder passes the start-up check and keeps no trace of it.
    EXPECT_TRUE(Capture(LogType::Error, [] { EXPECT_TRUE(Application::CheckDataFolder()); }).empty());
    EXPECT_TRUE(fs::is_empty(dir.path() / "user" / "dir"));

    // A folder that cannot be made still gives its path; the check says why, once, naming it.
    std::ofstream(dir.path() / "file") << "x";
    // `file` is an ordinary file, so it can neither hold a folder nor be the data folder itself.
    // Asking for the path stays quiet; the error comes from the check.
    for (const fs::path& bad : {dir.path() / "file" / "sub", dir.path() / "file"}) {
        Application::SetPersistentDataPath(bad);
        EXPECT_TRUE(
            Capture(LogType::Error, [&] { EXPECT_EQ(Application::persistentDataPath(), bad); }).empty());
        auto errors = Capture(LogType::Error, [] { EXPECT_FALSE(Application::CheckDataFolder()); });
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_NE(errors[0].find(bad.string() + " cannot be used"), std::string::npos) << errors[0];
    }
}

TEST(SystemInfo, DeviceIdentifierComesFromTheMachineIdOrAStoredRandomId) {
    testsupport::TempDir dir;
    // The temporary stream closes at the end of the statement, so the bytes are there for the next
    // call. The line end is not part of the id: the digest covers the eight characters before it.
    std::ofstream(dir.path() / "machine-id") << "0123abcd\n";
    EXPECT_EQ(SystemInfo::LoadDeviceIdentifier(dir.path() / "machine-id", dir.path()),
              engine::Md5Hex("0123abcd"));
    // The machine id was enough, so no random id is stored.
    EXPECT_FALSE(fs::exists(dir.path() / "device_id"));

    const fs::path none = dir.path() / "no-machine-id";
    // Without a machine id a random one is made and stored in the folder given, which is why the
    // second call finds the same one.
    const std::string first = SystemInfo::LoadDeviceIdentifier(none, dir.path());
    EXPECT_TRUE(IsHex32(first)) << first;
    EXPECT_EQ(SystemInfo::LoadDeviceIdentifier(none, dir.path()), first);  // as after a restart

    // Spoils the stored id. The next call must make a new one, warn once and store it, or the call
    // after that would give yet another.
    std::ofstream(dir.path() / "device_id", std::ios::trunc) << "not an id";
    std::string replaced;
    auto warnings =
        Capture(LogType::Warning, [&] { replaced = SystemInfo::LoadDeviceIdentifier(none, dir.path()); });
    EXPECT_TRUE(IsHex32(replaced));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(SystemInfo::LoadDeviceIdentifier(none, dir.path()), replaced);

    testsupport::TempDir data;
    // Set before the id is asked for, so that anything stored on the way lands in a temporary
    // folder.
    Application::SetPersistentDataPath(data.path());
    const std::string& id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHex32(id)) << id;
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
}

// Real values differ between machines, so they are checked loosely. Graphics memory is 1024 until
// it is set, so it has to be read before the setters run.
TEST(SystemInfo, DeviceFactsHaveSaneValuesAndCanBeOverridden) {
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    EXPECT_FALSE(SystemInfo::deviceName().empty());
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 1024);
    SystemInfo::SetGraphicsMemorySize(2048);
    SystemInfo::SetSystemMemorySize(512);
    SystemInfo::SetDeviceModel("Test Box");
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 2048);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 512);
    EXPECT_EQ(SystemInfo::deviceModel(), "Test Box");
}

TEST(Application, SwitchesAndOpenURL) {
    // -1 is the value before anything has set a rate, so this fails if an earlier test in the same
    // process sets one.
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetVersion("1.7.3F2");
    EXPECT_EQ(Application::version(), "1.7.3F2");

    // Comparing the whole list shows that exactly one line is logged at this level.
    auto lines = Capture(LogType::Log, [] { Application::OpenURL("https://example.invalid/a?b=1"); });
    EXPECT_EQ(lines, std::vector<std::string>{"OpenURL: https://example.invalid/a?b=1"});

    EXPECT_FALSE(Application::IsQuitRequested());
    // Quit raises a flag and returns. The flag is shared by the whole process, so it is lowered
    // again before the test ends.
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::IsQuitRequested());
}

}  // namespace
