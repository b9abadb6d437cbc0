// The WAD3 directory reader: sizes by name, the names that run past their field, and files whose
// counts and offsets point outside the data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devtools/WadImport.h"
#include "tests/support/EngineFixture.h"

namespace {

struct Wad {
    std::vector<uint8_t> bytes;
    void I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    void Name(const std::string& n, size_t field = 16) {
        bytes.insert(bytes.end(), n.begin(), n.end());
        for (size_t i = n.size(); i < field; ++i) bytes.push_back(0);
    }
};

// "WAD3", the header, one 24-byte record per texture, then the directory.
std::vector<uint8_t> MakeWad(const std::vector<std::pair<std::string, std::pair<int, int>>>& textures) {
    Wad w;
    w.bytes = {'W', 'A', 'D', '3'};
    w.I32(static_cast<int32_t>(textures.size()));
    w.I32(static_cast<int32_t>(12 + 24 * textures.size()));
    for (const auto& [name, size] : textures) {
        w.Name(name);
        w.I32(size.first);
        w.I32(size.second);
    }
    for (size_t i = 0; i < textures.size(); ++i) {
        w.I32(static_cast<int32_t>(12 + 24 * i));
        w.I32(24);
        w.I32(24);
        w.bytes.insert(w.bytes.end(), {0x43, 0, 0, 0});
        w.Name(textures[i].first);
    }
    return w.bytes;
}

using WadImportTest = testsupport::EngineFixture;

TEST_F(WadImportTest, SizesAreTwiceTheStoredOnesByName) {
    WadImport::LoadWad(MakeWad({{"brick", {64, 32}}, {"floor", {128, 256}}, {"brick", {8, 8}}}));
    ASSERT_EQ(WadImport::tex.size(), 3u);
    EXPECT_EQ(WadImport::GetTexSize("brick"), Vector2(128, 64));  // the first of the name
    EXPECT_EQ(WadImport::GetTexSize("floor"), Vector2(256, 512));
    EXPECT_EQ(WadImport::GetTexSize("unknown"), Vector2(128, 128));
    EXPECT_EQ(WadImport::dir[1].FilePos, 36);
    EXPECT_EQ(WadImport::dir[1].Size, 24);
    EXPECT_TRUE(Logged("WAD.INIT > floor res: 128x256"));
}

TEST_F(WadImportTest, NothingLoadsWithoutTheMarkOrAHeader) {
    EXPECT_EQ(WadImport::GetTexSize("brick"), Vector2(128, 128));
    auto wad = MakeWad({{"brick", {64, 32}}});
    wad[3] = '2';
    WadImport::LoadWad(wad);
    EXPECT_TRUE(WadImport::tex.empty());
    WadImport::LoadWad(std::vector<uint8_t>{'W', 'A', 'D', '3', 1, 0, 0});
    EXPECT_TRUE(WadImport::tex.empty());
}

TEST_F(WadImportTest, ANameFillingItsFieldRunsIntoTheSizes) {
    // Sixteen letters and no zero: the name goes on through the width's bytes up to the first zero,
    // and the sizes are read from after it.
    Wad w;
    w.bytes = {'W', 'A', 'D', '3'};
    w.I32(1);
    w.I32(12 + 28);
    w.Name("ABCDEFGHIJKLMNOP");
    w.I32(0x41);  // "A" then zeros: ends the name
    w.I32(64);
    w.I32(32);
    w.I32(12);
    w.I32(28);
    w.I32(28);
    w.bytes.insert(w.bytes.end(), {0x43, 0, 0, 0});
    w.Name("x");
    WadImport::LoadWad(w.bytes);
    ASSERT_EQ(WadImport::tex.size(), 1u);
    EXPECT_EQ(WadImport::tex[0].name, "ABCDEFGHIJKLMNOPA");
    // Misaligned by two bytes: each size takes the high half of one field and the low of the next.
    EXPECT_EQ(WadImport::tex[0].Width, 0x400000);
    EXPECT_EQ(WadImport::tex[0].Height, 0x200000);
}

TEST_F(WadImportTest, CountsAndOffsetsOutsideTheDataReadAsZeros) {
    // The file: header, one texture record at 12, one directory entry at 36; 68 bytes in all.
    struct Case {
        const char* what;
        int32_t count, dirOffset, entryOffset;
        size_t entries;
        int firstPos, firstWidth;  // what the first entry reads
    };
    const Case cases[] = {
        {"a count far beyond the data", 0x7fffffff, 36, 12, 68 / 32, 12, 64},
        {"a negative count", -4, 36, 12, 0, 0, 0},
        // The directory reads as zeros, so its entry points at the file's start.
        {"a negative directory offset", 1, -100, 12, 1, 0, -1},
        {"a directory offset past the end", 1, 1 << 30, 12, 1, 0, -1},
        {"a negative entry offset", 1, 36, -8, 1, -8, 0},
        {"an entry offset past the end", 1, 36, 0x7ffffff0, 1, 0x7ffffff0, 0},
    };
    for (const auto& c : cases) {
        Wad w;
        w.bytes = {'W', 'A', 'D', '3'};
        w.I32(c.count);
        w.I32(c.dirOffset);
        w.Name("brick");
        w.I32(64);
        w.I32(32);
        w.I32(c.entryOffset);
        w.I32(24);
        w.I32(24);
        w.bytes.insert(w.bytes.end(), {0x43, 0, 0, 0});
        w.Name("brick");
        ASSERT_EQ(w.bytes.size(), 68u);
        WadImport::LoadWad(w.bytes);
        ASSERT_EQ(WadImport::tex.size(), c.entries) << c.what;
        if (c.entries == 0) continue;
        EXPECT_EQ(WadImport::dir[0].FilePos, c.firstPos) << c.what;
        if (c.firstWidth >= 0) {
            EXPECT_EQ(WadImport::tex[0].Width, c.firstWidth) << c.what;
        }
        if (c.firstWidth == 0) {
            EXPECT_EQ(WadImport::tex[0].name, "") << c.what;
        }
    }
}

}  // namespace
