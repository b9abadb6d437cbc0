// The world's colour table behind the chunks' cells: colours come back bit for bit, a full table
// drops what no cell uses and renumbers the live chunks, and a world holding more colours than an
// index tells apart stays within the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/net/Gzip.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelColorTable.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace {

class VoxelColorTableTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::UseVoxelMode();
    }
};

bool SameBits(const Color& a, const Color& b) {
    return std::memcmp(&a, &b, sizeof(Color)) == 0;
}

// A colour of its own for every n (no two alike, all finite).
Color Distinct(uint32_t n) {
    return Color(static_cast<float>(n & 0xff) / 256.0f, static_cast<float>((n >> 8) & 0xff) / 256.0f,
                 static_cast<float>(n >> 16) / 256.0f, 1.0f);
}

Color ReadBack(int x, int y, int z) {
    Color c;
    VoxelMap::GetBlock_NewVoxel(Vector3(x + 0.5f, y + 0.5f, z + 0.5f), c);
    return c;
}

}  // namespace

TEST_F(VoxelColorTableTest, CellsGiveBackTheColourSetBitForBit) {
    testsupport::NewVoxelWorld(1, 1, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const Color cases[] = {
        {0.5f, 0.25f, 0.75f, 1.0f},  // not a multiple of 1/255
        {-0.0f, 0.0f, 0.0f, 0.0f},   // equal to transparent black, yet another colour
        {nan, 1.0f, 2.0f, -3.0f},    // out of range and NaN
        {tiny, 1e30f, -1e-30f, 0.3f},
    };
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(VoxelMap::SetBlock(i, 0, 0, cases[i], 1));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameBits(ReadBack(i, 0, 0), cases[i])) << i;
    // A cell never set reads transparent black; a chunk keeps it through its life.
    const CChunk* chunk = VoxelMap::chunks->Get(0, 0, 0);
    ASSERT_NE(chunk, nullptr);
    EXPECT_TRUE(SameBits(chunk->color[static_cast<size_t>(chunk->Index(7, 7, 7))], Color()));
}

TEST_F(VoxelColorTableTest, AFullTableDropsUnusedColoursAndTheCellsKeepTheirs) {
    testsupport::NewVoxelWorld(1, 1, 1);
    // More colours than the table holds, each overwritten by the next in a few cells; half way,
    // colours that stay in use, in two chunks, so that their indices must move.
    const uint32_t n = VoxelColorTable::kCapacity + 5000;
    for (uint32_t i = 0; i < n; ++i) {
        VoxelMap::SetBlock(static_cast<int>(i % 4), 3, 3, Distinct(i), 2);
        if (i != 30000) continue;
        for (int k = 0; k < 8; ++k) VoxelMap::SetBlock(k, 0, 0, Distinct(1000000 + k), 1);
        for (int k = 0; k < 8; ++k) VoxelMap::SetBlock(8 + k, 8, 8, Distinct(2000000 + k), 1);
    }
    EXPECT_LE(VoxelColorTable::Size(), VoxelColorTable::kCapacity);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(SameBits(ReadBack(i, 0, 0), Distinct(1000000 + i))) << i;
        EXPECT_TRUE(SameBits(ReadBack(8 + i, 8, 8), Distinct(2000000 + i))) << i;
    }
    for (uint32_t i = n - 4; i < n; ++i)
        EXPECT_TRUE(SameBits(ReadBack(static_cast<int>(i % 4), 3, 3), Distinct(i))) << i;
}

TEST_F(VoxelColorTableTest, MoreColoursAtOnceThanIndicesTakeTheNearestHeld) {
    testsupport::NewVoxelWorld(8, 2, 8);
    // Every index in use by a cell of its own (index 0 is transparent black).
    const int cells = static_cast<int>(VoxelColorTable::kCapacity) - 1;
    auto at = [](int i, int& x, int& y, int& z) {
        x = i % 128;
        y = (i / 128) % 32;
        z = i / (128 * 32);
    };
    int x, y, z;
    for (int i = 0; i < cells; ++i) {
        at(i, x, y, z);
        VoxelMap::SetBlock(x, y, z, Distinct(static_cast<uint32_t>(i) * 3), 1);
    }
    EXPECT_EQ(VoxelColorTable::Size(), VoxelColorTable::kCapacity);
    // One colour more: the table stays as it is and the cell takes the nearest colour it has.
    const Color extra = Distinct(3 * 77 + 1);
    ASSERT_TRUE(VoxelMap::SetBlock(0, 0, 100, extra, 1));
    EXPECT_EQ(VoxelColorTable::Size(), VoxelColorTable::kCapacity);
    EXPECT_TRUE(SameBits(ReadBack(0, 0, 100), Distinct(3 * 77)));
    // Earlier cells are untouched, the last index among them.
    for (int i : {1, 77, cells - 2}) {
        at(i, x, y, z);
        EXPECT_TRUE(SameBits(ReadBack(x, y, z), Distinct(static_cast<uint32_t>(i) * 3))) << i;
    }
    // A cube decoded now has no room for the palette's run of indices and goes cell by cell.
    VoxelPalette::p[5] = Distinct(3 * 10);
    std::vector<uint8_t> cube(VoxelMap::kCubeBytes, 0);
    std::fill(cube.begin(), cube.begin() + 4096, 1);
    std::fill(cube.begin() + 4096, cube.end(), 5);
    VoxelMap::UncompressAndSetBlock(engine::Gzip::Compress(cube), 16, 16, 16, true);
    EXPECT_EQ(VoxelMap::GetBlock(20, 20, 20), 1);
    EXPECT_TRUE(SameBits(ReadBack(20, 20, 20), Distinct(3 * 10)));
    EXPECT_EQ(VoxelColorTable::Size(), VoxelColorTable::kCapacity);
}
