// Gzip in memory: round trips, the hard cap on inflated size, and damaged or cut streams.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/net/Gzip.h"

using engine::Gzip;
using Bytes = std::vector<uint8_t>;

TEST(Gzip, RoundTripsAndHonoursTheCapExactly) {
    Bytes text(300000);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>((i * 7) % 251);
    for (const auto& data : {Bytes{}, Bytes{1, 2, 3}, text}) {
        const Bytes gz = Gzip::Compress(data);
        ASSERT_GE(gz.size(), 18u);
        EXPECT_EQ(gz[0], 0x1f);  // a gzip member, not a bare zlib stream
        EXPECT_EQ(gz[1], 0x8b);
        Bytes back;
        ASSERT_EQ(Gzip::Decompress(gz, data.size(), back), Gzip::Result::Complete) << data.size();
        EXPECT_EQ(back, data);
        ASSERT_EQ(Gzip::Decompress(gz, data.size() + 100, back), Gzip::Result::Complete) << data.size();
        EXPECT_EQ(back, data);
        if (!data.empty()) {
            EXPECT_EQ(Gzip::Decompress(gz, data.size() - 1, back), Gzip::Result::CapReached) << data.size();
            EXPECT_EQ(back.size(), data.size() - 1);
        }
    }
}

TEST(Gzip, DamagedOrShortStreamsAreToldApart) {
    Bytes data(5000);
    std::iota(data.begin(), data.end(), 0);
    const Bytes gz = Gzip::Compress(data);
    auto flipped = gz;
    flipped[gz.size() / 2] ^= 0x5a;
    auto badCrc = gz;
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

TEST(Gzip, ALargeCapCostsNothingForASmallStream) {
    const Bytes gz = Gzip::Compress(Bytes(10, 1));
    Bytes out;
    ASSERT_EQ(Gzip::Decompress(gz, size_t{1} << 40, out), Gzip::Result::Complete);
    EXPECT_EQ(out.size(), 10u);
    EXPECT_LT(out.capacity(), size_t{1} << 20);
}
