// Piecewise inflating: the pieces joined are what the whole-buffer inflate gives with the same cap,
// with the same result, and no piece is longer than the fixed buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "engine/net/Gzip.h"
#include "engine/net/Inflater.h"

using engine::Gzip;
using engine::Inflater;
using Bytes = std::vector<uint8_t>;

TEST(Inflater, PiecesJoinedAreWhatTheWholeInflateGives) {
    // Several pieces' worth, so that the stream crosses piece borders.
    Bytes data(3 * Inflater::kPieceSize + 777);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 11 ? 0 : i % 251);
    const Bytes gz = Gzip::Compress(data);
    auto flipped = gz;
    flipped[gz.size() / 2] ^= 0x5a;
    struct Case {
        const char* name;
        Bytes stream;
        size_t cap;
    };
    const Case cases[] = {
        {"exact", gz, data.size()},
        {"room to spare", gz, data.size() + 10},
        {"cap inside a piece", gz, Inflater::kPieceSize + 5},
        {"cap on a piece border", gz, 2 * Inflater::kPieceSize},
        {"cut short", Bytes(gz.begin(), gz.end() - 9), data.size()},
        {"damaged", flipped, data.size()},
        {"empty", {}, data.size()},
        {"not a stream", Bytes(64, 0xff), data.size()},
        {"a bomb: far more than the cap", Gzip::Compress(Bytes(size_t{8} << 20, 0)), 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes want;
        const Gzip::Result r = Gzip::Decompress(c.stream, c.cap, want);
        Bytes got;
        size_t longest = 0, produced = 12345;
        const auto piece = [&](std::span<const uint8_t> bytes) {
            longest = std::max(longest, bytes.size());
            got.insert(got.end(), bytes.begin(), bytes.end());
        };
        EXPECT_EQ(Inflater::Inflate(c.stream, c.cap, piece, produced), r);
        EXPECT_EQ(produced, got.size());
        EXPECT_EQ(got, want);
        EXPECT_LE(longest, Inflater::kPieceSize);
    }
}
