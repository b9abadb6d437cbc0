// Whole-buffer gzip: compress a buffer, and inflate a gzip (or zlib) stream into at most a given
// number of bytes. Inflating never writes past the cap, whatever the stream claims, so a small
// stream that would expand to gigabytes costs no more than the cap. Stateless apart from one
// reused decompressor per thread; any thread.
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
    // The same into a caller's buffer, at most out.size() bytes; `produced` says how many came out
    // (the same bytes and result as the call above with a cap of out.size()). Whole streams that
    // fit go through a faster whole-buffer inflater.
    static Result Decompress(std::span<const uint8_t> stream, std::span<uint8_t> out, size_t& produced);
};

}  // namespace engine
