// Replacing a file so that a crash or a full disk never leaves it half written: the bytes go to a
// temporary file beside it ("<name>.tmp"), are flushed to the disk, and the temporary file is then
// renamed over the old one. Until the rename the old file stays as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// True once the bytes are on the disk under `path`. On failure `error` (when given) says why, the
// temporary file is removed and an existing file at `path` is untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                         std::string* error = nullptr);

}  // namespace engine
