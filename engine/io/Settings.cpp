/*
 * Holds settings as text in one map by key, with a second map for where each value came from and a
 * set of the bad values already reported. LoadFile turns a JSON file into calls of Set, and
 * ParseAssignment only splits a text, leaving the Set to its caller. A later Set replaces an
 * earlier one, so the order of loading decides which source wins. Text is interpreted only when
 * read: GetInt parses it on each call and falls back to the caller's default.
 */
#include "engine/io/Settings.h"

#include <charconv>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/io/Debug.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string, std::less<>>& Values() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

std::map<std::string, std::string, std::less<>>& Sources() {
    static std::map<std::string, std::string, std::less<>> sources;
    return sources;
}

// The key and value pairs already warned about.
std::set<std::pair<std::string, std::string>>& Warned() {
    static std::set<std::pair<std::string, std::string>> warned;
    return warned;
}

}  // namespace

std::string Settings::Get(std::string_view key, std::string_view defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    return it == v.end() ? std::string(defaultValue) : it->second;
}

int Settings::GetInt(std::string_view key, int defaultValue, int min, int max) {
    auto& v = Values();
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    const std::string& text = it->second;
    int n = 0;
    // `from_chars` takes no leading space or plus sign and stops at the first character that does
    // not fit, so the end pointer must be checked too: "12.5" stops at the dot and is refused. A
    // number too large for int sets `ec`.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || p != text.data() + text.size() || n < min || n > max) {
        if (FirstWarning(key, text))
            Debug::LogWarningf("setting {}: '{}' is not a whole number from {} to {}; using {}", key, text,
                               min, max, defaultValue);
        // The default is returned as given, without being held to `min` and `max`.
        return defaultValue;
    }
    return n;
}

bool Settings::Has(std::string_view key) {
    auto& v = Values();
    return v.find(key) != v.end();
}

std::vector<std::string> Settings::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : Values()) keys.push_back(key);
    return keys;
}

// Both maps are written together, so a value set without a source also clears the source of the
// value it replaces.
void Settings::Set(std::string_view key, std::string_view value, std::string_view source) {
    Values()[std::string(key)] = std::string(value);
    Sources()[std::string(key)] = std::string(source);
}

// The set is keyed by the pair, so a different bad value for the same key is reported again.
bool Settings::FirstWarning(std::string_view key, std::string_view value) {
    return Warned().emplace(std::string(key), std::string(value)).second;
}

std::string Settings::SourceOf(std::string_view key) {
    auto& s = Sources();
    auto it = s.find(key);
    return it == s.end() ? std::string() : it->second;
}

// Also forgets the warnings, so a bad value set again afterwards is logged anew.
void Settings::Clear() {
    Values().clear();
    Sources().clear();
    Warned().clear();
}

bool Settings::LoadFile(const fs::path& file) {
    std::error_code ec;
    auto st = fs::status(file, ec);
    if (ec || !fs::exists(st)) return true;
    // Only a regular file is asked for its size; the 0 for anything else is never used, as the
    // next test refuses it.
    auto size = fs::is_regular_file(st) ? fs::file_size(file, ec) : 0;
    if (!fs::is_regular_file(st) || ec || size > kMaxFileBytes) {
        Debug::LogWarningf("settings: {} is not a readable file of at most {} bytes; ignored", file.string(),
                           kMaxFileBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<size_t>(in.gcount()));
    auto root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogWarningf("settings: {} is not a JSON object of key to value; ignored", file.string());
        return false;
    }
    for (const auto& [key, value] : root.items()) {
        if (value.is_string())
            Set(key, value.get<std::string>(), file.string());
        else if (value.is_number() || value.is_boolean())
            Set(key, value.dump(), file.string());
        else
            Debug::LogWarningf("settings: {}: key \"{}\" is neither text, number nor true/false; skipped",
                               file.string(), key);
    }
    return true;
}

// Splits at the first '=': "a=b=c" gives key "a" and value "b=c", and "a=" gives an empty value.
// On false, `key` and `value` are left as they were.
bool Settings::ParseAssignment(std::string_view text, std::string& key, std::string& value) {
    auto eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    key = std::string(text.substr(0, eq));
    value = std::string(text.substr(eq + 1));
    return true;
}

}  // namespace engine
