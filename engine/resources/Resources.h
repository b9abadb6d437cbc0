// Built-in resources under the resources folder, found by extension-less, case-insensitive paths
// ("Res/res", "prefabs/ui/Badge"). A path from outside that would leave the folder (an empty part,
// "..", ".", an absolute path, a backslash, a NUL) finds nothing and writes a log line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // The file for `path` with one of `extensions` (".json", ...; tried in order), matching every
    // folder and the file name without regard to case. An empty list accepts any extension.
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        std::initializer_list<std::string_view> extensions);
    // Text resources: ".txt", ".json", ".bytes", ".csv", ".xml", ".cfg", in that order.
    static std::optional<std::string> LoadText(std::string_view path);
    // The same files as LoadText, as bytes. Both refuse files over 64 MiB (with a log line).
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
    // False (with a log line) when `path` may not be looked up at all.
    static bool IsSafePath(std::string_view path);
};

}  // namespace engine
