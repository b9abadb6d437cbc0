// Gzip streams in memory (zlib). Inflating is always capped: a stream that would give more than the
// cap, or that is damaged or cut short, gives nothing, so data from outside can never make it
// allocate more than the caller allowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// The bytes as one gzip stream (header, deflate data, CRC and size trailer); nullopt when zlib fails.
std::optional<std::vector<uint8_t>> GzipCompress(std::span<const uint8_t> data);

// The bytes of one complete gzip stream; nullopt when it is damaged, ends early or would inflate to
// more than maxSize bytes. Bytes after the end of the stream are ignored.
std::optional<std::vector<uint8_t>> GzipDecompress(std::span<const uint8_t> data, size_t maxSize);

}  // namespace engine
