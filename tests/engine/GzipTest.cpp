// Gzip in memory: round trips, the hard cap on inflated size, and damaged or cut streams.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/Gzip.h"

using engine::GzipCompress;
using engine::GzipDecompress;

TEST(Gzip, RoundTripsAndHonoursTheCapExactly) {
    std::vector<uint8_t> text(300000);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>((i * 7) % 251);
    for (const auto& data : {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 2, 3}, text}) {
        const auto gz = GzipCompress(data);
        ASSERT_TRUE(gz);
        ASSERT_GE(gz->size(), 18u);
        EXPECT_EQ((*gz)[0], 0x1f);  // a gzip member, not a bare zlib stream
        EXPECT_EQ((*gz)[1], 0x8b);
        auto back = GzipDecompress(*gz, data.size());
        ASSERT_TRUE(back) << data.size();
        EXPECT_EQ(*back, data);
        if (!data.empty()) {
            EXPECT_FALSE(GzipDecompress(*gz, data.size() - 1)) << data.size();
        }
    }
}

TEST(Gzip, DamagedOrShortStreamsGiveNothing) {
    std::vector<uint8_t> data(5000);
    std::iota(data.begin(), data.end(), 0);
    const auto gz = *GzipCompress(data);
    auto flipped = gz;
    flipped[gz.size() / 2] ^= 0x5a;
    auto badCrc = gz;
    badCrc[gz.size() - 6] ^= 1;
    const std::vector<uint8_t> cases[] = {
        {},      {0x1f, 0x8b}, std::vector<uint8_t>(gz.begin(), gz.end() - 1),
        flipped, badCrc,       std::vector<uint8_t>(100, 0xff)};
    for (const auto& c : cases) EXPECT_FALSE(GzipDecompress(c, 1 << 20)) << c.size();
    // Bytes after a complete stream are ignored.
    auto trailing = gz;
    trailing.push_back(7);
    EXPECT_TRUE(GzipDecompress(trailing, data.size()));
}
