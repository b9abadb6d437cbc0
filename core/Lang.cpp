#include "core/Lang.h"

#include <algorithm>

#include "core/Main.h"

namespace {

constexpr std::string_view kResourcePrefix = "Res/local/local_";

// Bytes in the UTF-8 sequence that starts with `lead` (1 for a stray byte, so a broken text
// still moves on).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Every `find` in `text` becomes `with`, in one pass (an inserted text is not searched again). Once
// the result would grow past `limit` bytes, the remaining ones become `fallback`.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view with,
                       size_t limit = std::string::npos, std::string_view fallback = {}) {
    if (find.empty()) return std::string(text);
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out += out.size() + with.size() <= limit ? with : fallback;
        from = at + find.size();
    }
    out.append(text, from);
    return out;
}

// The current index, read safely: `lang` is public and may have been set to anything.
int Current() {
    return Lang::lang >= 0 && Lang::lang < 4 ? Lang::lang : 0;
}

}  // namespace

const std::string Lang::notfound = "STRING_NOT_FOUND";
const std::array<std::string, 4> Lang::langlist = {"en", "ru", "tr", "br"};
const std::array<std::string, 4> Lang::langlistdesc = {"ENGLISH", "РУССКИЙ", "TÜRKÇE", "PORTUGUÊS(BR)"};
int Lang::lang = 0;
std::optional<std::vector<Lang::LocalizedString>> Lang::strarr;
std::optional<std::unordered_map<std::string, Lang::LocalizedString>> Lang::m_LocDict;

void Lang::ResetStatic() {
    lang = 0;
    strarr.reset();
    m_LocDict.reset();
}

void Lang::Init() {
    if (Prefs::HasKey("lang")) {
        // A stored value from another build or a damaged store: fall back to English.
        int stored = Prefs::GetInt("lang");
        lang = stored >= 0 && stored < 4 ? stored : 0;
    } else {
        switch (Application::systemLanguage()) {
            case engine::SystemLanguage::Russian:
            case engine::SystemLanguage::Ukrainian:
            case engine::SystemLanguage::Belarusian:
                lang = 1;
                break;
            case engine::SystemLanguage::Turkish:
                lang = 2;
                break;
            default:
                lang = 0;
                break;
        }
    }
    Load(langlist[lang]);
}

void Lang::Load(std::string_view code) {
    strarr.reset();
    m_LocDict.reset();
    auto text = Resources::LoadText(std::string(kResourcePrefix) + std::string(code));
    if (!text || text->empty()) return;

    std::string_view all = *text;
    if (all.starts_with("\xEF\xBB\xBF")) all.remove_prefix(3);  // a byte-order mark is not part of a key
    std::vector<LocalizedString> entries;
    while (!all.empty()) {
        size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);  // tolerate files saved with CR LF
        size_t bar = line.find('|');
        if (bar == std::string_view::npos || line.find('|', bar + 1) != std::string_view::npos) continue;
        LocalizedString entry{std::string(line.substr(0, bar)), std::string(line.substr(bar + 1))};
        entry.localized = ReplaceAll(entry.localized, "<br>", "\n");
        entries.push_back(std::move(entry));
    }

    if (Main::UseLangNew) {
        auto& dict = m_LocDict.emplace();
        dict.reserve(entries.size());
        // A key written twice keeps its first text.
        for (auto& e : entries) dict.try_emplace(e.original, std::move(e));
    } else {
        strarr = std::move(entries);
    }
}

std::string Lang::GetString(std::string_view key, bool newline) {
    if (Main::UseLangNew) return GetStringNew(key, newline);
    return ResolveArray(key, newline, 0);
}

std::string Lang::GetStringNew(std::string_view key, bool newline) {
    int budget = kMaxReferences;
    return Resolve(key, newline, 0, budget);
}

std::string Lang::Resolve(std::string_view key, bool newline, int depth, int& budget) {
    if (!m_LocDict) return std::string(key);
    auto it = m_LocDict->find("_" + std::string(key));
    if (it == m_LocDict->end()) return std::string(key);
    const std::string& text = it->second.localized;
    if (newline) return text;

    std::string result, name;
    bool collecting = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') {
            // The character after "{" is the "_" of the key field.
            if (i + 1 < text.size()) i += SequenceLength(static_cast<unsigned char>(text[i + 1]));
            name.clear();
            collecting = true;
        } else if (c == '}') {
            // The name is kept, so a later stray "}" repeats the last reference.
            collecting = false;
            if (name.empty() || name == key) continue;
            if (depth >= kMaxDepth || budget <= 0 || result.size() >= kMaxTextBytes) {
                result += name;
            } else {
                --budget;
                result += Resolve(name, false, depth + 1, budget);
            }
        } else if (collecting) {
            name += c;
        } else {
            result += c;
        }
    }
    return result;
}

std::string Lang::ResolveArray(std::string_view key, bool newline, int depth) {
    if (!strarr) return std::string(key);
    const std::string field = "_" + std::string(key);
    size_t index = 0;
    while (index < strarr->size() && (*strarr)[index].original != field) ++index;
    if (index == strarr->size()) return std::string(key);
    if (newline) return (*strarr)[index].localized;

    const std::string& text = (*strarr)[index].localized;
    size_t open = text.find('{');
    size_t close = open == std::string::npos ? open : text.find('}', open + 1);
    if (close == std::string::npos) return text;
    std::string name = text.substr(open + 1, close - open - 1);
    if (!name.empty()) name.erase(0, SequenceLength(static_cast<unsigned char>(name[0])));
    if (name != key) {
        std::string with = depth >= kMaxDepth ? name : ResolveArray(name, false, depth + 1);
        // Resolved once and kept: the entry has one reference fewer from now on. The entry is read
        // again here because a cycle may have rewritten it meanwhile.
        // A resolved text may hold further references, so that the entry could grow by a factor on
        // every lookup; past kMaxTextBytes the remaining references show the key instead.
        auto& entry = (*strarr)[index].localized;
        entry = ReplaceAll(entry, "{_" + name + "}", with, kMaxTextBytes, name);
    }
    return (*strarr)[index].localized;
}

void Lang::BroadCastLang() {
    for (const Ref<GameObject>* root : {&Main::goCore, &Main::goGUI, &Main::goHUD})
        if (*root) (*root)->BroadcastMessage("LangUpdateText");
}

const std::string& Lang::GetCurrLang() {
    return langlistdesc[Current()];
}

const std::string& Lang::GetPrevLang() {
    return StepLang(-1);
}

const std::string& Lang::GetNextLang() {
    return StepLang(+1);
}

const std::string& Lang::StepLang(int step) {
    int next = std::clamp(Current() + step, 0, 3);
    if (next != lang) {
        lang = next;
        Load(langlist[lang]);
        BroadCastLang();
    }
    return langlistdesc[lang];
}

void Lang::SaveCurrLang() {
    Prefs::SetInt("lang", lang);
}
