// Whole-buffer gzip: compress a buffer, and inflate a gzip (or zlib) stream into at most a given
// number of bytes. Inflating never writes past the cap, whatever the stream claims, so a small
// stream that would expand to gigabytes costs no more than the cap. Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Gzip {
public:
    Gzip() = delete;

    enum class Result {
        Complete,    // the stream ended within the cap
        CapReached,  // the cap was filled before the stream ended; the rest was not read
        Damaged,     // not a stream, damaged or cut short; `out` holds what came out before that
    };

    // A gzip stream of the bytes (a stream of an empty buffer for no bytes).
    static std::vector<uint8_t> Compress(std::span<const uint8_t> data);
    // Inflates into `out` (replaced), at most `cap` bytes.
    static Result Decompress(std::span<const uint8_t> stream, size_t cap, std::vector<uint8_t>& out);
};

}  // namespace engine
