// Settings of the build that a user or a test may change without rebuilding: text values by key,
// each read with the default the caller gives. They come from "settings.json" in the data folder
// (one JSON object of key to value) and then from the command line (--set key=value), which wins.
// The engine fills them when it starts; main thread only.
#pragma once

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
public:
    static constexpr const char* kFileName = "settings.json";
    // A settings file is a handful of lines; anything larger is not one.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    static std::string Get(std::string_view key, std::string_view defaultValue = {});
    // A whole number in [min, max]; a value of another form gives the default and a warning (once a
    // run for each key and value).
    static int GetInt(std::string_view key, int defaultValue, int min = INT_MIN, int max = INT_MAX);
    static bool Has(std::string_view key);
    // Every key that holds a value, in order.
    static std::vector<std::string> Keys();
    // `source` says where the value came from (the settings file, "--set"), for messages about it.
    static void Set(std::string_view key, std::string_view value, std::string_view source = {});
    // Where a key's value came from; empty when it was not said or the key holds no value.
    static std::string SourceOf(std::string_view key);
    // True the first time in a run that a key's value is found wrong: a setting that is read again
    // and again is warned about once.
    static bool FirstWarning(std::string_view key, std::string_view value);
    static void Clear();

    // Adds the values of a settings file: texts as they are, numbers and true/false as their JSON
    // text; other values are skipped with a warning. A missing file adds nothing; a damaged or
    // oversized one adds nothing and logs a warning. False only for a damaged file.
    static bool LoadFile(const std::filesystem::path& file);
    // "key=value" (the value may hold further '='); false for a text without '=' or with no key.
    static bool ParseAssignment(std::string_view text, std::string& key, std::string& value);
};

}  // namespace engine
