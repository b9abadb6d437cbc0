// Byte blobs of the built-in caches: a cache (sub, name) is the built-in resource sub + "/" + name
// read as raw bytes. The writer, run by the cache build tools, puts a blob where the resources
// folder will pick it up as that resource.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class ResourcesCacheIO {
public:
    ResourcesCacheIO() = delete;

    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view subfolder,
                                                         std::string_view fileName);
    // The resources folder's subfolder (with a trailing separator), created when missing.
    static std::filesystem::path CreateDirectory(std::string_view subfolder);
    // Replaces subfolder/fileName.txt under the resources folder (the folder the built-in resources
    // are read from) in one step; false when the new file is not wholly on the disk, the old one
    // then left as it was.
    static bool SaveBytes(std::string_view subfolder, std::string_view fileName,
                          std::span<const uint8_t> bytes);
};
