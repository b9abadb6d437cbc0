// The key-value preferences store: ints, floats and strings by key, kept in memory and written to
// one file under the data folder. Saving is atomic (temporary file, flush, rename), so a crash never
// leaves half a file; a file that cannot be read is moved aside with a log line and the store starts
// empty. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    // Loads the store from `file` (replacing what is in memory). A missing file is an empty store; a
    // damaged one is renamed to `file` + ".damaged" (an older one of that name is replaced). With
    // `save` false (a folder already reported as unwritable) the store lives in memory only: Save
    // returns false without a further log line.
    static void Open(const std::filesystem::path& file, bool save = true);
    // Saves when something changed since the last save, then forgets the file (the store is empty).
    static void Close();
    static const std::filesystem::path& FilePath();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // How many keys the store holds, and their bytes: each key, each text, 4 for a number.
    static size_t KeyCount();
    static size_t StoredBytes();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store to its file; false (with a log line) when it could not. Without a file
    // (never opened) it only keeps the values in memory and returns true.
    static bool Save();
};

}  // namespace engine
