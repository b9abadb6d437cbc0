// Piecewise inflating of a gzip (or zlib) stream, for readers that look at each inflated byte once
// and keep little of it: the bytes come out in pieces of at most kPieceSize through one fixed
// buffer, so memory stays at one piece however far the stream inflates, and the reader may skip
// what it does not need (a box of cells that are nearly all zero) without ever holding it whole.
// Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "engine/net/Gzip.h"

namespace engine {

class Inflater {
public:
    Inflater() = delete;

    static constexpr size_t kPieceSize = 64 * 1024;
    using Piece = std::function<void(std::span<const uint8_t> bytes)>;

    // Inflates at most `cap` bytes, handing them to `piece` in stream order; `produced` says how
    // many came out. The results are those of Gzip::Decompress with the same cap.
    static Gzip::Result Inflate(std::span<const uint8_t> stream, size_t cap, const Piece& piece,
                                size_t& produced);
};

}  // namespace engine
