// Gzip in memory: round trips, the hard cap on inflated size, damaged or cut streams, and the
// fixed-buffer inflate agreeing with the growing one.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/net/Gzip.h"

using engine::Gzip;
using Bytes = std::vector<uint8_t>;

TEST(Gzip, RoundTripsAndHonoursTheCapExactly) {
    Bytes text(300000);
    // The pattern repeats every 251 bytes, so the long input compresses well yet is not one
    // constant value.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>((i * 7) % 251);
    for (const auto& data : {Bytes{}, Bytes{1, 2, 3}, text}) {
        const Bytes gz = Gzip::Compress(data);
        // A gzip member has a header of at least 10 bytes and a trailer of 8, even around empty
        // data.
        ASSERT_GE(gz.size(), 18u);
        EXPECT_EQ(gz[0], 0x1f);  // a gzip member, not a bare zlib stream
        EXPECT_EQ(gz[1], 0x8b);
        Bytes back;
        // A cap equal to the size still counts as complete; the cap is reached only when there is
        // more to come.
        ASSERT_EQ(Gzip::Decompress(gz, data.size(), back), Gzip::Result::Complete) << data.size();
        EXPECT_EQ(back, data);
        ASSERT_EQ(Gzip::Decompress(gz, data.size() + 100, back), Gzip::Result::Complete) << data.size();
        EXPECT_EQ(back, data);
        // For empty data, size() - 1 would wrap round to the largest size_t.
        if (!data.empty()) {
            EXPECT_EQ(Gzip::Decompress(gz, data.size() - 1, back), Gzip::Result::CapReached) << data.size();
            // The bytes inflated before the cap are kept.
            EXPECT_EQ(back.size(), data.size() - 1);
        }
    }
}

TEST(Gzip, DamagedOrShortStreamsAreToldApart) {
    Bytes data(5000);
    // The values wrap at 256, as the elements are single bytes.
    std::iota(data.begin(), data.end(), 0);
    const Bytes gz = Gzip::Compress(data);
    auto flipped = gz;
    flipped[gz.size() / 2] ^= 0x5a;
    auto badCrc = gz;
    // The last 8 bytes are the checksum and then the length, 4 each, so this changes the checksum
    // while the compressed data stays whole.
    badCrc[gz.size() - 6] ^= 1;
    const Bytes cases[] = {{},      {0x1f, 0x8b}, Bytes(gz.begin(), gz.end() - 1),
                           flipped, badCrc,       Bytes(100, 0xff)};
    Bytes out;
    for (const auto& c : cases)
        EXPECT_EQ(Gzip::Decompress(c, 1 << 20, out), Gzip::Result::Damaged) << c.size();
    // Bytes after a complete stream are ignored.
    auto trailing = gz;
    trailing.push_back(7);
    EXPECT_EQ(Gzip::Decompress(trailing, data.size(), out), Gzip::Result::Complete);
}

// The cap is 2^40 bytes, but the output's capacity must stay below 2^20: memory follows the data,
// not the cap.
TEST(Gzip, ALargeCapCostsNothingForASmallStream) {
    const Bytes gz = Gzip::Compress(Bytes(10, 1));
    Bytes out;
    ASSERT_EQ(Gzip::Decompress(gz, size_t{1} << 40, out), Gzip::Result::Complete);
    EXPECT_EQ(out.size(), 10u);
    EXPECT_LT(out.capacity(), size_t{1} << 20);
}

TEST(Gzip, InflatingIntoABufferGivesWhatTheGrowingInflateGives) {
    Bytes data(8192);
    // Only each seventh byte can be non-zero: 7 gives 7, 8 gives 0, and 259 gives 3 after the
    // cast.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 13) % 7 ? 0 : i);
    const Bytes gz = Gzip::Compress(data);
    // The same bytes as a zlib stream.
    Bytes zl(compressBound(static_cast<uLong>(data.size())));
    // compress takes the room available in `zlLen` and puts the length written there, hence the
    // resize afterwards.
    uLongf zlLen = static_cast<uLongf>(zl.size());
    ASSERT_EQ(compress(zl.data(), &zlLen, data.data(), static_cast<uLong>(data.size())), Z_OK);
    zl.resize(zlLen);
    auto flipped = gz;
    flipped[gz.size() / 2] ^= 0x5a;
    auto trailing = gz;
    trailing.push_back(7);
    struct Case {
        const char* name;
        Bytes stream;
        size_t buffer;
    };
    const Case cases[] = {
        {"gzip, exact", gz, data.size()},
        {"gzip, room to spare", gz, data.size() + 10},
        {"gzip, longer than the buffer", gz, data.size() - 1},
        {"zlib", zl, data.size()},
        {"zlib, longer than the buffer", zl, 100},
        {"cut short", Bytes(gz.begin(), gz.end() - 9), data.size()},
        {"damaged", flipped, data.size()},
        {"trailing bytes", trailing, data.size()},
        {"empty", {}, data.size()},
        {"not a stream", Bytes(64, 0xff), data.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes want;
        // The growing inflate supplies the expected result and bytes, so this test proves
        // agreement; the tests above check the values themselves.
        const Gzip::Result r = Gzip::Decompress(c.stream, c.buffer, want);
        Bytes buffer(c.buffer, 0xee);
        // A value no case produces, so a count left unset on failure shows up.
        size_t produced = 12345;
        EXPECT_EQ(Gzip::Decompress(c.stream, std::span<uint8_t>(buffer), produced), r);
        // Must hold before the bytes are compared. Failed streams are compared too: both ways must
        // give the same partial output.
        ASSERT_EQ(produced, want.size());
        EXPECT_TRUE(std::equal(want.begin(), want.end(), buffer.begin()));
    }
}
