// The voxel world store: reads inside, outside and on missing chunks, world creation and sizes,
// block counts and the dynamic glass list across edits, dirty marks, entities, clearing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/EngineSettings.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelMapData.h"
#include "world/VoxelMapLight.h"

using engine::Vector3Int;

namespace {

// NaN fails every ordered comparison, so a bounds check that only asks "below zero or past the
// edge" would let it through. The float reads, writes and cell conversions below are each tried
// with it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The store is static state, shared by all tests, so a world is not tied to the fixture object.
// Each test sets up its own world, and tables that loop over edit cases call NewWorld per case, so
// counts, glass lists and flags start from nothing.
class VoxelMapTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The mode comes before any world is made: chunk size follows it (8 blocks here, 16 in
        // Battleroyale), and so do the block categories that decide whether types 34 and 201 count
        // as glass.
        UseMode(EngineMode::ClassicWithOptimizationAndGlass);
    }
    // The engine mode and the block categories it gives.
    static void UseMode(EngineMode mode) { testsupport::UseVoxelMode(mode); }
    // Sizes are in units of 16 blocks. NewWorld(4, 2, 4) gives 64 x 32 x 64 blocks, which is 8 x 4
    // x 8 chunks in the fixture's mode.
    static void NewWorld(int x = 1, int y = 1, int z = 1) { testsupport::NewVoxelWorld(x, y, z); }
};

// Runs both float reads over the same points because they differ near the lower edge. For x =
// -0.5, GetBlock truncates to cell 0 and finds type 5, while GetBlock_NewVoxel tests the float
// itself and returns -1.
TEST_F(VoxelMapTest, ReadsTruncateOrRejectAsEachFormSays) {
    NewWorld();  // 16 x 16 x 16 blocks in 8-block chunks
    // This write makes chunk (0, 0, 0), which covers cells 0 to 7 on each axis, and no other. So
    // (1, 3, 3) is air in a made chunk, while (9, 9, 9) falls in chunk (1, 1, 1), which does not
    // exist.
    ASSERT_TRUE(VoxelMap::SetBlock(0, 3, 3, kRed, 5));

    const Color black = Color::black();
    struct Case {
        Vector3 pos;
        int getBlock;  // float form: truncates toward zero
        int newVoxel;  // bounds on the float values themselves, -2 for a missing chunk
        Color newVoxelColor;
    } cases[] = {
        {{-0.5f, 3, 3}, 5, -1, black},
        {{0.9f, 3.9f, 3.2f}, 5, 5, kRed},
        {{-1.0f, 3, 3}, -1, -1, black},
        {{1, 3, 3}, 0, 0, Color()},   // air in an existing chunk: its stored colour
        {{9, 9, 9}, 0, -2, black},    // inside the world, chunk never made
        {{16, 3, 3}, -1, -1, black},  // one past the world's edge
        {{3, 15.5f, 3}, 0, -2, black},
        {{kNaN, 3, 3}, -1, -1, black},
        {{3e9f, 3, 3}, -1, -1, black},  // no int holds it
        {{-3e9f, 3, 3}, -1, -1, black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y << "," << c.pos.z);
        EXPECT_EQ(VoxelMap::GetBlock(c.pos), c.getBlock);
        // Starts from a grey that no row expects, so a read that left the colour argument
        // untouched would fail even when it rejects the position.
        Color color{0.3f, 0.3f, 0.3f, 0.3f};
        EXPECT_EQ(VoxelMap::GetBlock_NewVoxel(c.pos, color), c.newVoxel);
        EXPECT_EQ(color, c.newVoxelColor);
    }
    // With whole numbers there is nothing to truncate: -1 is outside, although the float -0.5
    // above still reached cell 0.
    EXPECT_EQ(VoxelMap::GetBlock(-1, 3, 3), -1);
    EXPECT_EQ(VoxelMap::GetBlock(0, 3, 3), 5);
}

// GetBlock leaves the type and colour of the block it finds in static state, and the two colour
// getters take no position, so they answer for whichever read came before. The order of calls in
// this test is therefore part of what is checked.
TEST_F(VoxelMapTest, LastColourIsTheLastBlockFound) {
    NewWorld();
    VoxelMap::SetBlock(1, 1, 1, kBlue, 12);
    VoxelMap::SetBlock(2, 1, 1, kRed, 2);

    EXPECT_EQ(VoxelMap::GetBlock(1, 1, 1), 12);
    EXPECT_EQ(VoxelMap::GetLastColor(), kBlue);
    EXPECT_EQ(VoxelMap::GetLastColorFixed(), kBlue) << "a type without a fixed colour reports its own";

    // Outside, a missing chunk and the other read form leave the last block in place.
    VoxelMap::GetBlock(-1, 0, 0);
    VoxelMap::GetBlock(9, 9, 9);
    // There is a red block of type 2 at this position, so if this form updated the record, the
    // flag would turn from 12 to 2 and the colour from blue to red.
    VoxelMap::GetBlock_NewVoxel(Vector3(2, 1, 1));
    EXPECT_EQ(VoxelMap::lastFlag, 12);
    EXPECT_EQ(VoxelMap::GetLastColor(), kBlue);

    // Every type is stored in red, so any other result comes from the type and not from the cell.
    // Type 8 gives red back because it has no fixed colour.
    struct Case {
        int type;
        Color fixed;
    } cases[] = {
        {1, {143.0f / 255.0f, 210.0f / 255.0f, 87.0f / 255.0f, 1}},
        {2, {0.24f, 0.54f, 0, 1}},
        {3, {0.73f, 0.84f, 0, 1}},
        {4, {0.89f, 0.97f, 1, 1}},
        {5, Color::gray()},
        {7, Color::gray()},
        {8, kRed},
        {9, {160.0f / 255.0f, 100.0f / 255.0f, 0, 1}},
    };
    for (const auto& c : cases) {
        VoxelMap::SetBlock(3, 3, 3, kRed, c.type);
        // Needed before the check: SetBlock alone is not what the getter reports on, the last
        // block found is.
        VoxelMap::GetBlock(3, 3, 3);
        EXPECT_EQ(VoxelMap::GetLastColorFixed(), c.fixed) << "type " << c.type;
    }
}

// Create takes units of 16 blocks and derives the chunk grid from them: 16 units are 256 blocks,
// so 32 chunks of 8 or 16 chunks of 16. A refused size must leave no grid, log a message and keep
// the old sizes.
TEST_F(VoxelMapTest, CreateSizesTheWorldAndRefusesWhatCannotBeHeld) {
    struct Case {
        EngineMode mode;
        int ux, uy, uz;
        bool made;
        // Expected chunk edge and number of chunks per axis. Zero units is accepted and gives an
        // axis of 0 chunks; a negative size is refused. The largest accepted grid has 512 * 16 *
        // 512 = 4,194,304 cells, and the smallest one refused for its size has 510 * 32 * 510 =
        // 8,323,200.
        int chunk, mx, my, mz;  // when made
    } cases[] = {
        {EngineMode::ClassicWithOptimizationAndGlass, 16, 4, 16, true, 8, 32, 8, 32},
        {EngineMode::Battleroyale, 16, 4, 16, true, 16, 16, 4, 16},
        {EngineMode::Classic, 0, 4, 16, true, 8, 0, 8, 32},
        // The largest world the game builds (a battle map) fits at either chunk size.
        {EngineMode::ClassicWithOptimizationAndGlass, 256, 8, 256, true, 8, 512, 16, 512},
        {EngineMode::Battleroyale, 255, 8, 255, true, 16, 255, 8, 255},
        // 510^3 cells of 8 bytes: a gigabyte for an empty grid; 255^3 at 16-block chunks: 133 MB.
        {EngineMode::ClassicWithOptimizationAndGlass, 255, 255, 255, false, 0, 0, 0, 0},
        {EngineMode::Battleroyale, 255, 255, 255, false, 0, 0, 0, 0},
        {EngineMode::ClassicWithOptimizationAndGlass, 255, 16, 255, false, 0, 0, 0, 0},
        {EngineMode::ClassicWithOptimizationAndGlass, -1, 4, 16, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " units " << c.ux << ","
                                        << c.uy << "," << c.uz);
        // Without this, Create would keep the world of the previous row and ignore the new size.
        VoxelMap::Clear();
        EngineSettings::ApplyEngineMode(c.mode);
        // Clear does not reset the sizes, so they are set by hand to a known state. The refused
        // rows then show that 16 survives, whatever the row before them left.
        VoxelMap::MAP_SIZE_X = 16, VoxelMap::MAP_SIZE_Y = 4, VoxelMap::MAP_SIZE_Z = 16;
        log.clear();
        VoxelMap::Create(c.ux, c.uy, c.uz, "Map", Vector3Int(0, 0, 0));
        EXPECT_EQ(static_cast<bool>(VoxelMap::chunks), c.made);
        if (!c.made) {
            // The log was emptied just before Create, so this message belongs to the current row.
            EXPECT_TRUE(Logged("VoxelMap.Create"));
            EXPECT_EQ(VoxelMap::MAP_SIZE_X, 16) << "sizes stay as they were";
            EXPECT_FALSE(VoxelMap::SetBlock(0, 0, 0, kRed, 1));
            continue;
        }
        EXPECT_EQ(VoxelMap::CHUNK_SIZE_X, c.chunk);
        EXPECT_EQ(VoxelMap::CHUNK_SIZE_ALL, c.chunk * c.chunk * c.chunk);
        EXPECT_EQ(VoxelMap::MAP_SIZE_X, c.mx);
        EXPECT_EQ(VoxelMap::MAP_SIZE_Y, c.my);
        EXPECT_EQ(VoxelMap::MAP_SIZE_Z, c.mz);
        // The size in blocks does not depend on the chunk edge: 16 units give 256 in both modes,
        // though the chunk counts differ.
        EXPECT_EQ(VoxelMap::BLOCK_SIZE_X, c.ux * 16);
        EXPECT_EQ(VoxelMap::BLOCK_SIZE_Y, c.uy * 16);
        EXPECT_EQ(VoxelMap::BLOCK_SIZE_Z, c.uz * 16);
        EXPECT_EQ(VoxelMap::clip[1], Vector3(c.ux * 16.0f, c.uy * 16.0f, c.uz * 16.0f));
        // Both arrays hold one element per cell of a chunk's cross-section, 8 * 8 = 64 or 16 * 16
        // = 256, so they have to follow the chunk size when the mode changes.
        EXPECT_EQ(VoxelMap::m_IgnoreFaces.size(), static_cast<size_t>(c.chunk * c.chunk));
        EXPECT_EQ(VoxelMap::m_FacesAO.size(), static_cast<size_t>(c.chunk * c.chunk));
    }
}

TEST_F(VoxelMapTest, CreateTwiceKeepsTheFirstWorld) {
    NewWorld(1, 1, 1);
    VoxelMap::SetBlock(2, 2, 2, kRed, 7);
    VoxelMap::Create(4, 2, 4, "Map", Vector3Int(0, 0, 0));
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_X, 16);
    EXPECT_EQ(VoxelMap::MAP_SIZE_Y, 2);
    EXPECT_EQ(VoxelMap::GetBlock(2, 2, 2), 7);
    // Block 20 would lie inside the 64-block world asked for second and read as 0. The -1 shows
    // that the bounds still belong to the first world.
    EXPECT_EQ(VoxelMap::GetBlock(20, 2, 2), -1);
}

// Because the sizes outlive Clear, reads can still tell inside (0) from outside (-1) with no grid
// at all. GetBlock_NewVoxel also gives 0 here, not the -2 it uses for a chunk missing from an
// existing grid.
TEST_F(VoxelMapTest, WithoutAWorldWritesFailAndReadsGiveAir) {
    NewWorld(1, 1, 1);
    VoxelMap::SetBlock(2, 2, 2, kRed, 7);
    VoxelMap::Clear();
    EXPECT_FALSE(VoxelMap::chunks);
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_X, 16) << "Clear keeps the sizes";
    EXPECT_FALSE(VoxelMap::SetBlock(2, 2, 2, kRed, 7));
    EXPECT_EQ(VoxelMap::GetBlock(2, 2, 2), 0);
    EXPECT_EQ(VoxelMap::GetBlock(16, 2, 2), -1);
    EXPECT_EQ(VoxelMap::GetBlock_NewVoxel(Vector3(2, 2, 2)), 0);
    EXPECT_EQ(VoxelMap::GetChunkByBlock(2, 2, 2), nullptr);
    // Nothing is checked after these two calls; they only have to return when there is no grid to
    // look in.
    VoxelMap::SetDirty(0, 0, 0);
    VoxelMap::SetBlockNearDirtyUpdate(0, 0, 0);
}

// Valid cells run from 0 to 15 here. Types 256 and 1000 are refused rather than cut to 8 bits,
// which would turn them into 0 and 232 and so remove or replace the block at (1, 1, 1).
TEST_F(VoxelMapTest, WritesOutsideTheWorldOrOfBadTypesChangeNothing) {
    NewWorld();
    VoxelMap::SetBlock(1, 1, 1, kRed, 3);
    struct Case {
        int x, y, z, type;
    } cases[] = {
        {-1, 0, 0, 1}, {0, -1, 0, 1},  {16, 0, 0, 1},   {0, 16, 0, 1},  {0, 0, 16, 1},
        {1, 1, 1, -1}, {1, 1, 1, 256}, {1, 1, 1, 1000}, {9, 9, 9, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z << " type " << c.type);
        EXPECT_FALSE(VoxelMap::SetBlock(c.x, c.y, c.z, kBlue, c.type));
    }
    EXPECT_EQ(VoxelMap::GetBlock(1, 1, 1), 3);
    EXPECT_EQ(VoxelMap::GetLastColor(), kRed);
    // The row (9, 9, 9) with type 256 has a valid cell but a bad type, so the type must be checked
    // before the chunk for that cell is made.
    EXPECT_EQ(VoxelMap::chunks->Get(1, 1, 1), nullptr) << "a refused write makes no chunk";
    EXPECT_FALSE(VoxelMap::SetBlock(kNaN, 1.0f, 1.0f, kBlue, 4));
    // Float writes truncate toward zero like the float GetBlock: (-0.7, 1.2, 1.9) lands in cell
    // (0, 1, 1).
    EXPECT_TRUE(VoxelMap::SetBlock(-0.7f, 1.2f, 1.9f, kBlue, 4));
    EXPECT_EQ(VoxelMap::GetBlock(0, 1, 1), 4);
}

// One write in a sequence; type 0 takes the block away. x has to stay below 8, or the edit would
// land in another chunk than the one inspected.
struct Edit {
    int x, type;  // cells (x, 0, 0) of one chunk
};

// The counters depend on the old type of the cell as well as the new one. Static glass 201
// replaced by 34 leaves count at 1 but takes StaticGlassCount from 1 to 0, and removing a block
// twice must not push count below 0.
TEST_F(VoxelMapTest, CountsFollowTheCellsNotTheEdits) {
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        int count, staticGlass;
    } cases[] = {
        {"air on an empty cell", {{0, 0}}, 0, 0},
        {"block over block", {{0, 5}, {0, 6}}, 1, 0},
        {"placed and removed", {{0, 5}, {0, 0}}, 0, 0},
        {"removed twice", {{0, 5}, {0, 0}, {0, 0}}, 0, 0},
        {"one of two removed", {{0, 5}, {1, 5}, {0, 0}}, 1, 0},
        {"static glass", {{0, 201}}, 1, 1},
        {"static glass twice", {{0, 201}, {0, 201}}, 1, 1},
        {"static glass removed", {{0, 201}, {0, 0}}, 0, 0},
        {"static glass overwritten", {{0, 201}, {0, 5}}, 1, 0},
        {"static glass to dynamic glass", {{0, 201}, {0, 34}}, 1, 0},
        {"dynamic glass", {{0, 34}, {1, 34}}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        for (const auto& e : c.edits) ASSERT_TRUE(VoxelMap::SetBlock(e.x, 0, 0, kRed, e.type));
        CChunk* chunk = VoxelMap::chunks->Get(0, 0, 0);
        // Holds for the first row too: writing air to an empty cell succeeds, makes the chunk and
        // marks it dirty, with count still 0.
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->count, c.count);
        EXPECT_EQ(chunk->StaticGlassCount, c.staticGlass);
        EXPECT_TRUE(chunk->dirty);
    }
}

// Writing over a glass cell must replace or drop its entry, never add a second one. "Placed twice"
// writes red and then blue, and expects a single blue entry.
TEST_F(VoxelMapTest, DynamicGlassListHoldsOneEntryPerGlassCell) {
    struct Entry {
        int x;
        Color color;
    };
    struct Case {
        const char* name;
        std::vector<Edit> edits;  // all in red except the last, which is blue
        std::vector<Entry> list;
        // Whether glass was placed in this world, not whether any is left: after "removed" the
        // list is empty but needDynamic is still true. The row "a block only" expects false, so a
        // new world has to start with both flags down.
        bool needDynamic, needStatic;
    } cases[] = {
        {"placed", {{0, 34}}, {{0, kBlue}}, true, false},
        {"placed twice", {{0, 34}, {0, 34}}, {{0, kBlue}}, true, false},
        {"overwritten by a block", {{0, 34}, {0, 5}}, {}, true, false},
        {"removed", {{0, 34}, {0, 0}}, {}, true, false},
        {"one of two removed", {{0, 34}, {1, 34}, {0, 0}}, {{1, kRed}}, true, false},
        {"overwritten by static glass", {{0, 34}, {0, 201}}, {}, true, true},
        {"a block only", {{0, 5}}, {}, false, false},
        {"static glass only", {{0, 201}}, {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        for (size_t i = 0; i < c.edits.size(); ++i)
            VoxelMap::SetBlock(c.edits[i].x, 0, 0, i + 1 == c.edits.size() ? kBlue : kRed, c.edits[i].type);
        // Must stop the test on a mismatch, since the loop below indexes the glass list by the
        // expected length.
        ASSERT_EQ(VoxelMap::DynamicGlassBlocks.size(), c.list.size());
        for (size_t i = 0; i < c.list.size(); ++i) {
            const auto& g = VoxelMap::DynamicGlassBlocks[i];
            EXPECT_EQ(g.Id, 34);
            EXPECT_EQ(g.X, c.list[i].x);
            EXPECT_EQ(g.Y, 0);
            EXPECT_EQ(g.Z, 0);
            EXPECT_EQ(g.Color, c.list[i].color);
        }
        EXPECT_EQ(VoxelMap::m_NeedRenderDynamicGlass, c.needDynamic);
        EXPECT_EQ(VoxelMap::m_NeedRenderStaticGlass, c.needStatic);
    }
}

// Edits go by the category table, not by the type numbers, so the same 34 and 201 add to count
// alone once the table calls them Standard. The mode has to change before NewWorld, which
// otherwise sets up the world with glass records.
TEST_F(VoxelMapTest, WithoutGlassSupportGlassTypesAreStandardBlocks) {
    UseMode(EngineMode::ClassicWithOptimization);
    EXPECT_EQ(VoxelAtlas::BlockCategories[34], BlockCategory::Standard);
    EXPECT_EQ(VoxelAtlas::BlockCategories[201], BlockCategory::Standard);
    NewWorld();
    VoxelMap::SetBlock(0, 0, 0, kRed, 34);
    VoxelMap::SetBlock(1, 0, 0, kRed, 201);
    EXPECT_TRUE(VoxelMap::DynamicGlassBlocks.empty());
    EXPECT_EQ(VoxelMap::chunks->Get(0, 0, 0)->StaticGlassCount, 0);
    EXPECT_EQ(VoxelMap::chunks->Get(0, 0, 0)->count, 2);
    EXPECT_FALSE(VoxelMap::m_NeedRenderDynamicGlass || VoxelMap::m_NeedRenderStaticGlass);
    EXPECT_FALSE(VoxelMap::StaticGlassChunk) << "no glass records without glass support";
}

// A block on a chunk's face affects the chunk on the other side. Per axis, a remainder of 0 by 8
// marks the lower neighbour and 7 the upper one, so a corner block such as (7, 7, 7) marks three
// chunks and no diagonal ones.
TEST_F(VoxelMapTest, NearDirtyMarksOnlyNeighboursAcrossTouchedFaces) {
    struct Case {
        Vector3Int block;
        std::vector<Vector3Int> dirty;
    } cases[] = {
        {{0, 0, 0}, {}},  // lower faces of chunk 0 have no neighbour; the own chunk is not marked
        {{3, 3, 3}, {}},
        {{7, 0, 0}, {{1, 0, 0}}},
        {{8, 3, 3}, {{0, 0, 0}}},
        {{7, 7, 7}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{15, 15, 15}, {}},  // upper faces of the last chunk
        {{8, 8, 8}, {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}},
        {{16, 0, 0}, {}},  // outside
    };
    NewWorld();  // 2 x 2 x 2 chunks
    // One block in each of the eight chunks makes them all exist, so the loops below can use the
    // result of Get without a null check.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 2; ++z) VoxelMap::SetBlock(x * 8, y * 8, z * 8, kRed, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.block.x << "," << c.block.y << "," << c.block.z);
        // The writes above and the previous row both leave marks, which would hide what this call
        // does.
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                for (int z = 0; z < 2; ++z) VoxelMap::chunks->Get(x, y, z)->dirty = false;
        VoxelMap::SetBlockNearDirtyUpdate(c.block.x, c.block.y, c.block.z);
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                for (int z = 0; z < 2; ++z) {
                    bool expected = false;
                    for (const auto& d : c.dirty) expected |= d.x == x && d.y == y && d.z == z;
                    EXPECT_EQ(VoxelMap::chunks->Get(x, y, z)->dirty, expected) << "chunk " << x << y << z;
                }
    }
    // SetDirty takes chunk coordinates, not blocks. The first two lie outside the 2 x 2 x 2 grid
    // and must do nothing. The last row of the table left every chunk unmarked, so the mark
    // checked below comes from the third call.
    VoxelMap::SetDirty(-1, 0, 0);
    VoxelMap::SetDirty(2, 0, 0);
    VoxelMap::SetDirty(1, 1, 1);
    EXPECT_TRUE(VoxelMap::chunks->Get(1, 1, 1)->dirty);
}

// An entity has a list position counted from 0 and an index counted from 1. GetEnt with a cell
// returns the position or -1; with a type it returns the first entity of that type or null.
TEST_F(VoxelMapTest, EntitiesAreNumberedFromOneAgainAfterClear) {
    NewWorld();
    VoxelMap::SetEnt(1, 2, 3, 90, 1);
    VoxelMap::SetEnt(4, 5, 6, 180, 2);
    VoxelMap::SetEnt(7, 8, 9, 0, 1);
    EXPECT_EQ(VoxelMap::mapent[2]->index, 3);
    EXPECT_EQ(VoxelMap::GetEnt(4, 5, 6), 1);
    EXPECT_EQ(VoxelMap::GetEnt(4, 5, 7), -1);
    EXPECT_EQ(VoxelMap::mapent[0]->GetPos(), Vector3(1, 2, 3));

    CMapEnt* spawn = VoxelMap::GetEnt(1);
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->index, 1);
    // The pointer is not used after this call, which takes its entity out of the list.
    VoxelMap::DelEnt(*spawn);
    // The remaining entities keep their indexes: this one is still 3 although only two are left.
    EXPECT_EQ(VoxelMap::GetEnt(1)->index, 3) << "the next entity of the type comes first now";
    EXPECT_EQ(VoxelMap::GetEnt(3), nullptr);
    // Numbers that match no entity are ignored, so the list keeps its two entries.
    VoxelMap::DelEnt(5);
    VoxelMap::DelEnt(-1);
    EXPECT_EQ(VoxelMap::mapent.size(), 2u);

    VoxelMap::Clear();
    EXPECT_TRUE(VoxelMap::mapent.empty());
    VoxelMap::SetEnt(0, 0, 0, 0, 0);
    EXPECT_EQ(VoxelMap::mapent[0]->index, 1);
}

// The objects are created by hand and attached to each kind of owner: a chunk, a glass record, an
// entity and the two static references. Clear must destroy them all, yet leave the glass records
// themselves in place.
TEST_F(VoxelMapTest, ClearDestroysTheWorldsObjectsAndKeepsTheGlassRecords) {
    NewWorld();
    ASSERT_TRUE(VoxelMap::StaticGlassChunk && VoxelMap::DynamicGlassChunk);
    VoxelMap::SetBlock(1, 1, 1, kRed, 1);
    VoxelMap::SetBlock(2, 2, 2, kRed, 34);
    VoxelMap::SetEnt(1, 1, 1, 0, 1);

    Ref<GameObject> chunkObject = GameObject::Create("chunk_0_0_0");
    Ref<GameObject> glassObject = GameObject::Create("glasschunk_static");
    Ref<GameObject> marker = GameObject::Create("mapent_1");
    VoxelMap::chunks->Get(0, 0, 0)->go = chunkObject;
    VoxelMap::StaticGlassChunk->go = glassObject;
    VoxelMap::mapent[0]->go = marker;
    VoxelMap::goMapWater = GameObject::Create("MapBackWater");
    VoxelMap::goMapPlatform = GameObject::Create("MapBackPlatform");
    // A second reference is needed because Clear may simply empty goMapWater. This one turns false
    // only if the object itself is gone.
    Ref<GameObject> water = VoxelMap::goMapWater;

    VoxelMap::Clear();
    // Lets a frame pass before the references are read, so destruction put off to the end of a
    // frame has been carried out.
    Step();
    EXPECT_FALSE(chunkObject);
    EXPECT_FALSE(glassObject);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(water);
    EXPECT_FALSE(VoxelMap::goMapPlatform);
    EXPECT_TRUE(VoxelMap::StaticGlassChunk && VoxelMap::DynamicGlassChunk);
    EXPECT_TRUE(VoxelMap::DynamicGlassBlocks.empty());
    EXPECT_FALSE(VoxelMap::chunks);
}

TEST_F(VoxelMapTest, CreatePicksTheContainerByMode) {
    // Loaded before the world is made, so that an object called Map is there when Create chooses
    // its container.
    LoadSceneJson(R"({"objects": [{"name": "Map"}]})");
    NewWorld();
    ASSERT_TRUE(VoxelMap::goMap);
    EXPECT_EQ(VoxelMap::goMap->name, "Map");

    EngineSettings::ApplyEngineMode(EngineMode::Battleroyale);
    VoxelMap::Clear();
    VoxelMap::Create(2, 1, 2, "bmap_a", Vector3Int(64, 0, -32));
    ASSERT_TRUE(VoxelMap::goMap);
    // The scene holds no object of this name, so Create made it, and placed it at the offset
    // passed in.
    EXPECT_EQ(VoxelMap::goMap->name, "bmap_a");
    EXPECT_EQ(VoxelMap::goMap->transform()->position(), Vector3(64, 0, -32));

    // Needed for the next Create to take effect, since an existing world would be kept along with
    // its container.
    VoxelMap::Clear();
    VoxelMap::Create(2, 1, 2, "", Vector3Int(0, 0, 0));
    EXPECT_FALSE(VoxelMap::goMap) << "an empty name leaves no container in battle-royale mode";
}

// Compares the heights from GenerateLight with a slow scan through GetBlock over all 64 x 64
// columns, which catches errors in stepping over missing or empty chunks.
TEST_F(VoxelMapTest, ColumnHeightsSkipMissingChunksAndMatchACellByCellScan) {
    // 64 x 32 x 64 blocks in 8-block chunks: most chunk columns stay without chunks, some have a
    // chunk only high up, one holds a chunk emptied again, and blocks sit on chunk borders.
    NewWorld(4, 2, 4);
    struct Block {
        int x, y, z, type;
    } blocks[] = {
        {0, 0, 0, 1},  {7, 31, 7, 1},   {8, 30, 8, 1},   {8, 3, 8, 1},    {63, 17, 63, 1}, {40, 24, 9, 1},
        {41, 8, 9, 1}, {20, 12, 20, 1}, {20, 12, 20, 0}, {33, 15, 50, 1}, {33, 16, 50, 1}, {33, 16, 50, 0},
    };
    // Order matters: rows of type 0 remove the block of an earlier row. At (33, 50) the block at y
    // = 16 goes again, leaving an empty chunk above, so the search must carry on into the chunk
    // below and find 15.
    for (const Block& b : blocks) VoxelMap::SetBlock(b.x, b.y, b.z, kRed, b.type);
    ASSERT_FALSE(VoxelMap::GetChunkByBlock(40, 8, 9) == nullptr);
    ASSERT_TRUE(VoxelMap::GetChunkByBlock(40, 0, 9) == nullptr) << "only the upper chunk exists";
    VoxelMapLight::GenerateLight();
    ASSERT_EQ(VoxelMapLight::dataSizeX, 64);
    ASSERT_EQ(VoxelMapLight::dataSizeZ, 64);
    for (int x = 0; x < 64; ++x)
        for (int z = 0; z < 64; ++z) {
            // An empty column gives 0, the same as a column whose only block is at y = 0.
            int top = 0;
            for (int y = 31; y >= 0; --y)
                if (VoxelMap::GetBlock(x, y, z) > 0) {
                    top = y;
                    break;
                }
            ASSERT_EQ(VoxelMapLight::GetData(x, z), top) << x << "," << z;
        }
    // Fixed answers for the hard columns, so an error shared by GetBlock and GenerateLight would
    // not pass unseen.
    EXPECT_EQ(VoxelMapLight::GetData(7, 7), 31);
    EXPECT_EQ(VoxelMapLight::GetData(41, 9), 8);
    EXPECT_EQ(VoxelMapLight::GetData(33, 50), 15);
    EXPECT_EQ(VoxelMapLight::GetHighBlock(40, 9), 24);
    EXPECT_EQ(VoxelMapLight::GetHighBlock(20, 20), 0);
}

TEST_F(VoxelMapTest, ColumnHeightsAndCellPositions) {
    NewWorld(1, 2, 1);
    VoxelMap::SetBlock(2, 5, 3, kRed, 1);
    VoxelMap::SetBlock(2, 27, 3, kRed, 1);
    VoxelMap::SetBlock(4, 0, 4, kRed, 1);
    VoxelMapLight::GenerateLight();
    EXPECT_EQ(VoxelMapLight::GetData(2, 3), 27);
    EXPECT_EQ(VoxelMapLight::GetData(4, 4), 0);
    EXPECT_EQ(VoxelMapLight::GetData(5, 5), 0);
    // Outside the data the answer is -1, unlike the 0 of an empty column inside it.
    EXPECT_EQ(VoxelMapLight::GetData(16, 0), -1);
    EXPECT_EQ(VoxelMapLight::GetData(0, -1), -1);
    // The picture: pixel (x, z), grey by height over the world's 32 blocks.
    const auto picture = VoxelMapLight::Picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 16);
    EXPECT_EQ(picture->height(), 16);
    EXPECT_EQ(picture->format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(picture->mipmapCount(), 1);
    // 27 / 32 is 0.84375, which 8 bits per channel can only hold as 215 / 255, about 0.8431; the
    // tolerance is one such step.
    EXPECT_NEAR(picture->GetPixel(2, 3).r, 27.0f / 32, 1.0f / 255);
    // The same coordinates swapped: black here shows that x and z are not exchanged in the
    // picture.
    EXPECT_EQ(picture->GetPixel(3, 2), Color(0, 0, 0, 1));
    VoxelMapLight::ClearData();
    EXPECT_FALSE(VoxelMapLight::tex);

    auto* item = GameObject::Create("item")->AddComponent<VoxelMapSceneItem>();
    item->transform()->SetPosition(Vector3(-7.9f, 3.2f, 100.5f));
    // Truncates toward zero instead of rounding down: -7.9 becomes -7, not -8.
    EXPECT_EQ(item->CellPosition(), Vector3Int(-7, 3, 100));
    EXPECT_EQ(item->Layer(), 16) << "the first layer the game leaves free";

    EXPECT_EQ(VoxelMapSceneItem::GlobalToCellPosition(Vector3(-1.5f, 2.7f, 3)), Vector3Int(-1, 2, 3));
    // A NaN coordinate gives cell 0, where a plain conversion to int would have no defined result.
    EXPECT_EQ(VoxelMapSceneItem::GlobalToCellPosition(Vector3(kNaN, 0, 0)), Vector3Int(0, 0, 0));
}

}  // namespace

// ForEach goes by x, then y, then z, whatever the order of making, and skips cells without a
// chunk.
TEST_F(VoxelMapTest, TheChunkWalkVisitsExactlyTheMadeChunksInGridOrder) {
    NewWorld(4, 2, 4);  // 8 x 4 x 8 chunks
    // Made out of order, several in one row along z, one twice; the rest of the grid stays empty.
    const Vector3Int made[] = {{7, 3, 7}, {0, 0, 5}, {0, 0, 1}, {3, 2, 0}, {0, 1, 1}, {0, 0, 5}};
    // Chunk (0, 0, 5) is requested twice but must appear once in the walk.
    for (const Vector3Int& c : made) VoxelMap::chunks->Make(c.x, c.y, c.z);
    auto walk = [] {
        std::vector<std::string> seen;
        VoxelMap::chunks->ForEach([&](CChunk& c) { seen.push_back(fmt::format("{},{},{}", c.x, c.y, c.z)); });
        return seen;
    };
    EXPECT_EQ(walk(), (std::vector<std::string>{"0,0,1", "0,0,5", "0,1,1", "3,2,0", "7,3,7"}));
    // Emptied, the grid walks nothing, and a chunk made again is found again.
    VoxelMap::chunks->RemoveAll();
    EXPECT_TRUE(walk().empty());
    EXPECT_EQ(VoxelMap::chunks->Get(0, 0, 5), nullptr);
    // The emptied grid stays usable without another Create. With 8-block chunks, cell (8, 0, 40)
    // belongs to chunk (8 / 8, 0, 40 / 8) = (1, 0, 5).
    ASSERT_TRUE(VoxelMap::SetBlock(8, 0, 40, kRed, 5));
    EXPECT_EQ(walk(), (std::vector<std::string>{"1,0,5"}));
}
