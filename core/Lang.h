// The texts of the user interface in one of four languages: a text key ("NET_OK") turns into the
// text of the current language, or into the key itself when there is none. Each language is one
// built-in text resource, "Res/local/local_" + code, with lines "_KEY|text"; a text may hold "<br>"
// for a line break and references "{_OTHER}" to other keys. A change of language is announced with
// "LangUpdateText" to the Core, GUI and HUD trees. Static only; main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Lang {
public:
    struct LocalizedString {
        std::string original;   // the key field as written, with its leading "_"
        std::string localized;  // the text, "<br>" already turned into line feeds
    };

    static const std::string notfound;
    static const std::array<std::string, 4> langlist;
    static const std::array<std::string, 4> langlistdesc;
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static int lang;
    // The loaded texts: the array when Main::UseLangNew is off, the dictionary when it is on. At most
    // one exists; neither before the first load or after a failed one.
    static std::optional<std::vector<LocalizedString>> strarr;
    static std::optional<std::unordered_map<std::string, LocalizedString>> m_LocDict;

    // References nest at most this deep; a deeper (or cyclic) reference shows the referenced key.
    static constexpr int kMaxDepth = 8;
    // One lookup resolves at most this many references and grows to about this many bytes; past
    // either, a reference shows the referenced key, so that texts referring to each other many
    // times over cannot multiply into a hang.
    static constexpr int kMaxReferences = 256;
    static constexpr size_t kMaxTextBytes = 64 * 1024;

    // Chooses the language from the stored choice or the device language, and loads it.
    static void Init();
    static void Load(std::string_view code);
    static std::string GetString(std::string_view key, bool newline = false);
    static std::string GetStringNew(std::string_view key, bool newline = false);
    // Tells the Core, GUI and HUD trees that the texts changed ("LangUpdateText").
    static void BroadCastLang();
    static const std::string& GetCurrLang();
    // Step the language by one (clamped to the list), reloading and announcing when it changed; both
    // return the display name of the language now current.
    static const std::string& GetPrevLang();
    static const std::string& GetNextLang();
    static void SaveCurrLang();

private:
    static std::string Resolve(std::string_view key, bool newline, int depth, int& budget);
    static std::string ResolveArray(std::string_view key, bool newline, int depth);
    static const std::string& StepLang(int step);
};
