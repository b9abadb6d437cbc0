// Voxel map files and packed cubes: save and load round trips with their header rules, the two cube
// layouts, entities and yaw steps, the all-air world, hostile and cut files, a gzip bomb, the file
// name rule of the writer, and placing map files into a battle world.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "engine/io/Application.h"
#include "engine/net/Gzip.h"
#include "net/NET.h"
#include "tests/world/ChunkMeshFixture.h"
#include "world/VoxelBattleMap.h"
#include "world/VoxelMapData.h"
#include "world/VoxelPalette.h"

using namespace chunkmesh;
using Bytes = std::vector<uint8_t>;

namespace {

// Types and palette indices of every cell of the world.
struct Snapshot {
    std::vector<int> types;
    std::vector<int> colors;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    Snapshot s;
    for (int x = 0; x < VoxelMap::BLOCK_SIZE_X; ++x)
        for (int y = 0; y < VoxelMap::BLOCK_SIZE_Y; ++y)
            for (int z = 0; z < VoxelMap::BLOCK_SIZE_Z; ++z) {
                const int t = VoxelMap::GetBlock(x, y, z);
                s.types.push_back(t);
                s.colors.push_back(t > 0 ? VoxelPalette::GetColor(VoxelMap::GetLastColor()) : -1);
            }
    return s;
}

Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

int U16(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}
int32_t I32(const Bytes& b, size_t at) {
    int32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}
void PutI32(Bytes& b, size_t at, int32_t v) {
    std::memcpy(&b[at], &v, 4);
}

class VoxelMapFile : public ChunkMeshTest {
protected:
    void SetUp() override {
        ChunkMeshTest::SetUp();
        VoxelPalette::loaded = false;
        VoxelPalette::Init(false);
        ASSERT_TRUE(VoxelPalette::loaded);
    }
    static Color Pal(int i) { return VoxelPalette::GetColor(i); }

    // A small world with blocks in two cubes, glass of both kinds, a player-clip block, and
    // entities whose yaws test the 90-degree steps.
    static void BuildSample() {
        NewWorld(2, 1, 2);
        Fill(0, 0, 0, 15, 0, 15, Pal(3), 1);
        Fill(4, 1, 4, 6, 3, 5, Pal(7), 5);
        VoxelMap::SetBlock(8, 1, 8, Pal(9), 52);
        VoxelMap::SetBlock(9, 1, 8, Pal(11), VoxelAtlas::FlagGlassDynamic);
        VoxelMap::SetBlock(10, 1, 8, Pal(12), VoxelAtlas::FlagGlassStatic);
        VoxelMap::SetBlock(31, 15, 31, Pal(20), 2);  // the far corner, in the last cube
        VoxelMap::SetEnt(3, 4, 5, 270, 1);
        VoxelMap::SetEnt(6, 7, 8, 100, 2);
        VoxelMap::SetEnt(300, 1, 9, 0, 0);
        VoxelMap::sunpos = Vector3(1.5f, 2.5f, 3.5f);
    }
    Bytes Save(const std::string& name) {
        EXPECT_TRUE(VoxelMap::SaveBin(name));
        return ReadFile(Application::persistentDataPath() / "Maps" / name);
    }
    static void Load(const Bytes& file, const std::string& name = "not-built-in") {
        VoxelMap::LoadBin(name, "Map", engine::Vector3Int(0, 0, 0), &file, static_cast<int>(file.size()));
    }
    // A cube's bytes packed as the decoder expects them.
    static void SetZs(const Bytes& cube) { VoxelMap::zs = engine::Gzip::Compress(cube); }
};

TEST_F(VoxelMapFile, SaveThenLoadGivesTheSameWorldAndTheFileHasTheStatedLayout) {
    BuildSample();
    const Snapshot before = Take();
    const Bytes file = Save("sample");
    ASSERT_GT(file.size(), 40u);

    EXPECT_EQ(file[0], 10);
    EXPECT_EQ(file[1], 11);
    ASSERT_EQ(U16(file, 2), 34);
    EXPECT_EQ(file[4 + 5], 2);  // sizes, twice
    EXPECT_EQ(file[4 + 6], 1);
    EXPECT_EQ(file[4 + 7], 2);
    EXPECT_EQ(file[4 + 8], 2);
    EXPECT_EQ(I32(file, 4 + 11), 2);  // two cubes hold blocks
    EXPECT_EQ(I32(file, 4 + 15), 3);
    float sunx;
    std::memcpy(&sunx, &file[4 + 20], 4);
    EXPECT_EQ(sunx, 1.5f);
    // The first record is cube (0, 0, 0), the second (1, 0, 1): cz innermost.
    EXPECT_EQ(file[38], 0);
    const size_t second = 38 + 5 + U16(file, 38 + 3);
    EXPECT_EQ(file[second], 1);
    EXPECT_EQ(file[second + 2], 1);

    // A stray block and different entities are gone after the load: it replaces the world.
    VoxelMap::SetBlock(20, 5, 20, Pal(1), 1);
    VoxelMap::SetEnt(1, 1, 1, 90, 1);
    Load(file);
    ASSERT_TRUE(VoxelMap::chunks);
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_X, 32);
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_Y, 16);
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(VoxelMap::GetBlock(8, 1, 8), 52);  // the file path keeps player-clip blocks
    ASSERT_EQ(VoxelMap::mapent.size(), 3u);
    EXPECT_EQ(VoxelMap::mapent[0]->ry, 270);
    EXPECT_EQ(VoxelMap::mapent[1]->ry, 90);  // 100 is written as one step
    EXPECT_EQ(VoxelMap::mapent[2]->x, 300);
    EXPECT_EQ(VoxelMap::mapent[1]->type, 2);
    EXPECT_TRUE(VoxelMap::chunks->Get(0, 0, 0)->go);  // meshed at once
    EXPECT_TRUE(Logged("[ > ] loading map not-built-in"));
    EXPECT_TRUE(Logged("chunkcount 2"));
}

TEST_F(VoxelMapFile, HeaderLengthsOtherThan34AreSkippedOrReadAsIfFull) {
    BuildSample();
    const Snapshot before = Take();
    const Bytes file = Save("h");
    Bytes longer = file;
    longer[2] = 40;
    longer.insert(longer.begin() + 38, {9, 9, 9, 9, 9, 9});
    Bytes shorter = file;
    shorter[2] = 30;
    for (const Bytes* f : {&longer, &shorter}) {
        VoxelMap::Clear();
        Load(*f);
        ASSERT_TRUE(VoxelMap::chunks);
        EXPECT_TRUE(Take() == before) << "header length " << int((*f)[2]);
    }
}

TEST_F(VoxelMapFile, AnAllAirWorldWritesNoChunksAndAnEmptyEntityStream) {
    NewWorld(1, 1, 1);
    const Bytes file = Save("air");
    EXPECT_EQ(I32(file, 4 + 11), 0);
    EXPECT_EQ(I32(file, 4 + 15), 0);
    const int m = U16(file, 38);
    ASSERT_GT(m, 0);
    ASSERT_EQ(file.size(), 40u + m);
    Bytes out;
    EXPECT_EQ(engine::Gzip::Decompress(std::span(file).subspan(40), 64, out), engine::Gzip::Result::Complete);
    EXPECT_TRUE(out.empty());
    Load(file);
    ASSERT_TRUE(VoxelMap::chunks);
    EXPECT_EQ(VoxelMap::GetBlock(0, 0, 0), 0);
}

TEST_F(VoxelMapFile, TheTwoCubeLayoutsPlaceTheSameBytesDifferently) {
    NewWorld(2, 1, 1);
    Bytes cube(VoxelMap::kCubeBytes, 0);
    // File layout: cell (1, 2, 3) at (x * 256 + z * 16 + y) * 2, type then palette index.
    const size_t at = (1 * 256 + 3 * 16 + 2) * 2;
    cube[at] = 7;
    cube[at + 1] = 4;
    cube[2 * (5 * 256 + 5 * 16 + 5)] = 52;  // a player-clip block at (5, 5, 5)
    SetZs(cube);
    VoxelMap::UncompressAndSetBlock(16, 0, 0, false);
    EXPECT_EQ(VoxelMap::GetBlock(17, 2, 3), 7);
    EXPECT_TRUE(VoxelMap::GetLastColor() == Pal(4));
    EXPECT_EQ(VoxelMap::GetBlock(21, 5, 5), 52);

    // Network layout: two planes, x * 256 + y * 16 + z. Byte 612 is cell (2, 6, 4), 613 is (2, 6, 5).
    VoxelMap::Clear();
    NewWorld(2, 1, 1);
    VoxelMap::skipplayerclip = true;
    VoxelMap::UncompressAndSetBlock(0, 0, 0, true);
    EXPECT_EQ(VoxelMap::GetBlock(2, 6, 4), 7);
    EXPECT_EQ(VoxelMap::GetBlock(2, 6, 5), 4);
    EXPECT_EQ(VoxelMap::GetBlock(1, 2, 3), 0);

    // Type 52 is left out only on the network path while the clip test is on.
    Bytes net(VoxelMap::kCubeBytes, 0);
    net[1 * 256 + 2 * 16 + 3] = 52;
    net[1 * 256 + 2 * 16 + 3 + 4096] = 6;
    SetZs(net);
    VoxelMap::UncompressAndSetBlock(0, 0, 0, true);
    EXPECT_EQ(VoxelMap::GetBlock(1, 2, 3), 0);
    VoxelMap::skipplayerclip = false;
    VoxelMap::UncompressAndSetBlock(0, 0, 0, true);
    EXPECT_EQ(VoxelMap::GetBlock(1, 2, 3), 52);
    EXPECT_TRUE(VoxelMap::GetLastColor() == Pal(6));
}

TEST_F(VoxelMapFile, ACubeOnlyAddsBlocksAndABadStreamAddsNothing) {
    NewWorld(1, 1, 1);
    VoxelMap::SetBlock(0, 0, 0, Pal(2), 3);
    Bytes net(VoxelMap::kCubeBytes, 0);
    net[1] = 9;  // (0, 0, 1)
    Bytes packed = engine::Gzip::Compress(net);

    struct Case {
        const char* what;
        Bytes zs;
        bool sets;
    };
    Bytes damaged = packed;
    damaged[packed.size() / 2] ^= 0xFF;
    damaged[packed.size() / 2 + 1] ^= 0x5A;
    const Case cases[] = {
        {"whole", packed, true},
        {"empty", {}, false},
        {"cut short", Bytes(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2)), false},
        {"not gzip", Bytes(100, 0x42), false},
        {"inflates short", engine::Gzip::Compress(Bytes(100, 9)), false},
    };
    for (const Case& c : cases) {
        VoxelMap::SetBlock(0, 0, 1, Pal(0), 0);
        log.clear();
        VoxelMap::zs = c.zs;
        VoxelMap::UncompressAndSetBlock(0, 0, 0, true);
        EXPECT_EQ(VoxelMap::GetBlock(0, 0, 1), c.sets ? 9 : 0) << c.what;
        EXPECT_EQ(VoxelMap::GetBlock(0, 0, 0), 3) << c.what;  // air never overwrites
        if (!c.sets) {
            EXPECT_TRUE(Logged("left as air")) << c.what;
        }
    }
    // A stream damaged after the cube's bytes (a bad check sum) still gives the whole cube.
    VoxelMap::SetBlock(0, 0, 1, Pal(0), 0);
    VoxelMap::zs = packed;
    VoxelMap::zs[packed.size() - 6] ^= 0xFF;
    VoxelMap::UncompressAndSetBlock(0, 0, 0, true);
    EXPECT_EQ(VoxelMap::GetBlock(0, 0, 1), 9);
}

namespace {

// The whole state SetBlock leaves behind: cells, chunk flags and counts, the dynamic glass list in
// its order, and the glass rebuild flags.
struct WorldState {
    std::vector<std::string> chunks;
    std::vector<std::string> glass;
    bool needStatic = false, needDynamic = false;
    bool operator==(const WorldState&) const = default;
};

WorldState State() {
    WorldState w;
    for (int x = 0; x < VoxelMap::MAP_SIZE_X; ++x)
        for (int y = 0; y < VoxelMap::MAP_SIZE_Y; ++y)
            for (int z = 0; z < VoxelMap::MAP_SIZE_Z; ++z) {
                const CChunk* c = VoxelMap::chunks->Get(x, y, z);
                if (!c) continue;
                std::string s = fmt::format("{},{},{} dirty {} count {} glass {}:", x, y, z, c->dirty,
                                            c->count, c->StaticGlassCount);
                for (size_t i = 0; i < c->block.size(); ++i)
                    s += fmt::format(" {}/{}/{}/{}/{}", c->block[i], c->color[i].r, c->color[i].g,
                                     c->color[i].b, c->color[i].a);
                w.chunks.push_back(s);
            }
    for (const auto& g : VoxelMap::DynamicGlassBlocks)
        w.glass.push_back(fmt::format("{} {},{},{} {}", g.Id, g.X, g.Y, g.Z, g.Color.r));
    w.needStatic = VoxelMap::m_NeedRenderStaticGlass;
    w.needDynamic = VoxelMap::m_NeedRenderDynamicGlass;
    return w;
}

}  // namespace

TEST_F(VoxelMapFile, ACubeStoresWhatSettingItsBlocksOneByOneWould) {
    // A cube of every kind of cell: air, blocks, both glass kinds, player clip, and palette indices
    // beyond the palette.
    Bytes file(VoxelMap::kCubeBytes), net(VoxelMap::kCubeBytes);
    const int kinds[] = {0, 0, 0, 1, 5, 12, VoxelAtlas::FlagGlassStatic, VoxelAtlas::FlagGlassDynamic, 52};
    uint32_t h = 12345;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            for (int z = 0; z < 16; ++z) {
                h = h * 1664525u + 1013904223u;
                const uint8_t t = static_cast<uint8_t>(kinds[(h >> 8) % 9]);
                const uint8_t c = static_cast<uint8_t>((h >> 20) % 120);
                file[2 * ((x * 16 + z) * 16 + y)] = t;
                file[2 * ((x * 16 + z) * 16 + y) + 1] = c;
                net[(x * 16 + y) * 16 + z] = t;
                net[(x * 16 + y) * 16 + z + 4096] = c;
            }
    // Blocks the cube overwrites or leaves alone, glass of both kinds among them (or only the
    // emptied chunks, so that the cube meets chunks that are missing or all air).
    auto before = [](bool withBlocks) {
        for (int i = 0; i < (withBlocks ? 60 : 0); ++i) {
            const int x = (i * 7) % 40, y = (i * 5) % 32, z = (i * 11) % 40;
            const int t = i % 3 == 0   ? VoxelAtlas::FlagGlassDynamic
                          : i % 3 == 1 ? VoxelAtlas::FlagGlassStatic
                                       : 3;
            VoxelMap::SetBlock(x, y, z, Pal(i % 10), t);
        }
        // Chunks emptied again before the cube comes: all air, with the colour of the removals.
        for (int i = 0; i < 8; ++i)
            for (const int ox : {16, 8}) {
                const int x = ox + 1 + i % 4, y = 2 + i / 4, z = ox == 16 ? 25 : 3;
                VoxelMap::SetBlock(x, y, z, Pal(4), 3);
                VoxelMap::SetBlock(x, y, z, Color::white(), 0);
            }
        for (int x = 0; x < VoxelMap::MAP_SIZE_X; ++x)
            for (int y = 0; y < VoxelMap::MAP_SIZE_Y; ++y)
                for (int z = 0; z < VoxelMap::MAP_SIZE_Z; ++z)
                    if (CChunk* c = VoxelMap::chunks->Get(x, y, z)) c->dirty = false;
        VoxelMap::m_NeedRenderStaticGlass = VoxelMap::m_NeedRenderDynamicGlass = false;
    };
    struct Case {
        const char* name;
        EngineMode mode;
        bool netversion, clip;
        int ox, oy, oz;
        bool withBlocks = true;
    };
    const Case cases[] = {
        {"file layout on chunk borders", EngineMode::ClassicWithOptimizationAndGlass, false, false, 16, 0,
         16},
        {"network layout, clip kept out", EngineMode::ClassicWithOptimizationAndGlass, true, true, 16, 16, 0},
        {"network layout, clip kept", EngineMode::ClassicWithOptimizationAndGlass, true, false, 0, 0, 0},
        {"off the chunk grid", EngineMode::ClassicWithOptimizationAndGlass, false, false, 3, 5, 21},
        {"half outside the world", EngineMode::ClassicWithOptimizationAndGlass, true, false, 40, 20, -4},
        {"16-block chunks, no glass", EngineMode::Battleroyale, false, false, 5, 16, 16},
        {"file layout into missing and emptied chunks", EngineMode::ClassicWithOptimizationAndGlass, false,
         false, 16, 0, 16, false},
        {"network layout into missing and emptied chunks, clip kept out",
         EngineMode::ClassicWithOptimizationAndGlass, true, true, 0, 0, 0, false},
        {"network layout into missing chunks, clip kept", EngineMode::ClassicWithOptimizationAndGlass, true,
         false, 32, 16, 32, false},
        {"16-block chunks into missing ones, file layout", EngineMode::Battleroyale, false, false, 16, 16, 0,
         false},
        {"16-block chunks into missing ones, network layout", EngineMode::Battleroyale, true, true, 0, 0, 16,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes& cube = c.netversion ? net : file;
        UseMode(c.mode);
        NewWorld(3, 2, 3);
        before(c.withBlocks);
        VoxelMap::skipplayerclip = c.clip;
        for (int x = 0; x < 16; ++x)
            for (int a = 0; a < 16; ++a)
                for (int b = 0; b < 16; ++b) {
                    const int y = c.netversion ? a : b, z = c.netversion ? b : a;
                    const size_t o = c.netversion ? static_cast<size_t>((x * 16 + y) * 16 + z)
                                                  : static_cast<size_t>(2 * ((x * 16 + z) * 16 + y));
                    const int t = cube[o];
                    if (t == 0 || (c.netversion && c.clip && t == 52)) continue;
                    VoxelMap::SetBlock(c.ox + x, c.oy + y, c.oz + z, Pal(cube[o + (c.netversion ? 4096 : 1)]),
                                       t);
                }
        const WorldState want = State();

        NewWorld(3, 2, 3);
        before(c.withBlocks);
        VoxelMap::UncompressAndSetBlock(engine::Gzip::Compress(cube), c.ox, c.oy, c.oz, c.netversion);
        EXPECT_TRUE(State() == want);
        VoxelMap::skipplayerclip = false;
    }
}

TEST_F(VoxelMapFile, AGzipBombStopsAtOneCubeWithoutInflatingTheRest) {
    // 1 GiB of zeros, deflated into about a megabyte.
    Bytes bomb(2 << 20);
    z_stream s{};
    ASSERT_EQ(deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    static const Bytes zeros(1 << 20, 0);
    for (int i = 0; i < 1024; ++i) {
        s.next_in = const_cast<Bytef*>(zeros.data());
        s.avail_in = static_cast<uInt>(zeros.size());
        s.next_out = bomb.data() + s.total_out;
        s.avail_out = static_cast<uInt>(bomb.size() - s.total_out);
        ASSERT_NE(deflate(&s, i == 1023 ? Z_FINISH : Z_NO_FLUSH), Z_STREAM_ERROR);
        ASSERT_EQ(s.avail_in, 0u) << "the bomb outgrew its buffer";
    }
    bomb.resize(s.total_out);
    deflateEnd(&s);
    ASSERT_LT(bomb.size(), 1200000u);

    Bytes out;
    EXPECT_EQ(engine::Gzip::Decompress(bomb, VoxelMap::kCubeBytes, out), engine::Gzip::Result::CapReached);
    EXPECT_EQ(out.size(), static_cast<size_t>(VoxelMap::kCubeBytes));
    EXPECT_LE(out.capacity(), static_cast<size_t>(VoxelMap::kCubeBytes));

    NewWorld(1, 1, 1);
    VoxelMap::zs = bomb;
    VoxelMap::UncompressAndSetBlock(0, 0, 0, true);  // zeros: all air, and done
    EXPECT_EQ(VoxelMap::GetBlock(0, 0, 0), 0);
}

TEST_F(VoxelMapFile, CutAndHostileFilesEndAtTheirData) {
    BuildSample();
    const Bytes file = Save("cut");
    // Every cut length loads without running past the data; a cut inside the header still clears.
    for (size_t len = 0; len < file.size(); len += (len < 60 ? 1 : 97)) {
        VoxelMap::SetBlock(1, 1, 1, Pal(1), 1);
        Bytes part(file.begin(), file.begin() + static_cast<long>(len));
        Load(part);
        if (len < 4) {
            EXPECT_EQ(VoxelMap::GetBlock(1, 1, 1), 1) << len;  // untouched
            EXPECT_TRUE(Logged("LoadBin.ERROR maplen==0"));
        }
    }

    struct Case {
        const char* what;
        int32_t chunks;
        int32_t ents;
        const char* logged;
    };
    const Case cases[] = {
        {"chunk count far beyond the data", std::numeric_limits<int32_t>::max(), 3, "chunk record"},
        {"negative chunk count", -5, 3, nullptr},
        {"entity count beyond the block", 2, std::numeric_limits<int32_t>::max(), "entity"},
    };
    for (const Case& c : cases) {
        Bytes f = file;
        PutI32(f, 4 + 11, c.chunks);
        PutI32(f, 4 + 15, c.ents);
        log.clear();
        const auto start = std::chrono::steady_clock::now();
        Load(f);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.what;
        ASSERT_TRUE(VoxelMap::chunks) << c.what;
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.what;
        }
        if (c.chunks > 0) {
            EXPECT_EQ(VoxelMap::GetBlock(31, 15, 31), 2) << c.what;
        }
    }

    // A wrong magic, a header longer than the file, or a world taller than the server's bound (the
    // byte-wide sizes cannot pass the other axes' bound) leaves the world cleared.
    Bytes magic = file;
    magic[1] = 12;
    Bytes header = file;
    header[2] = 0xFF;
    header[3] = 0xFF;
    Bytes tall = file;
    tall[4 + 6] = VoxelMap::kMaxFileUnitsY + 1;
    for (const Bytes* f : {&magic, &header, &tall}) {
        NewWorld(1, 1, 1);
        log.clear();
        Load(*f);
        EXPECT_FALSE(VoxelMap::chunks);
    }
    EXPECT_TRUE(Logged("map size 2,9,2 refused"));
    // A world as tall as the bound is still made.
    Bytes tallest = file;
    tallest[4 + 6] = VoxelMap::kMaxFileUnitsY;
    Load(tallest);
    ASSERT_TRUE(VoxelMap::chunks);
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_Y, 8 * 16);
    EXPECT_EQ(VoxelMap::GetBlock(31, 15, 31), 2);
}

TEST_F(VoxelMapFile, SaveRefusesNamesThatAreNotPlainFileNames) {
    NewWorld(1, 1, 1);
    VoxelMap::SetBlock(0, 0, 0, Pal(1), 1);
    for (const char* name : {"", ".", "..", "a/b", "../up", "a\\b", "/abs"}) {
        EXPECT_FALSE(VoxelMap::SaveBin(name)) << name;
    }
    EXPECT_FALSE(VoxelMap::SaveBin(std::string("a\0b", 3)));
    EXPECT_FALSE(std::filesystem::exists(Application::persistentDataPath() / "up"));
    EXPECT_TRUE(VoxelMap::SaveBin("ok.map"));
    EXPECT_TRUE(std::filesystem::exists(Application::persistentDataPath() / "Maps" / "ok.map"));
    EXPECT_TRUE(Logged("save map ok.map.map complete"));
}

TEST_F(VoxelMapFile, MapReadersGiveTheCodecsReadCursorBackAsItWas) {
    BuildSample();
    const Bytes file = Save("sample");
    ASSERT_GT(VoxelMap::mapent.size(), 0u);
    VoxelBattleMapData battle(1, "battle", 1, 1, 1);
    struct Case {
        const char* name;
        std::function<void()> load;  // each reads bytes that are gone when it returns
        bool entities;
    } cases[] = {
        {"a caller's file", [&] { Load(Bytes(file)); }, true},
        {"a built-in map", [] { VoxelMap::LoadBin("hills", "Map", engine::Vector3Int(0, 0, 0), nullptr, 0); },
         true},
        {"a placed map",
         [&] {
             VoxelMap::LoadBinPrepare(battle);
             const Bytes copy = file;
             VoxelMap::LoadBinAdditional(VoxelMapData("piece", {16, 0, 16}, 0), &copy,
                                         static_cast<int>(copy.size()));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A message handler halfway through its frame reads on where it was.
        const Bytes frame{1, 2, 3, 4, 5, 6};
        NET::BEGIN_READ(frame, 6, 0);
        EXPECT_EQ(NET::READ_SHORT(), 0x0201);
        c.load();
        ASSERT_TRUE(VoxelMap::chunks);
        EXPECT_EQ(!VoxelMap::mapent.empty(), c.entities);
        EXPECT_EQ(NET::READ_POS(), 2);
        EXPECT_EQ(NET::READ_BYTE(), 3);
        EXPECT_FALSE(NET::READ_ERROR());

        // An idle cursor stays idle: reads give nothing and touch none of the map's bytes.
        NET::BEGIN_READ({}, 0, 0);
        c.load();
        EXPECT_EQ(NET::READ_LONG(), 0);
        EXPECT_EQ(NET::READ_STRING(), "");
        EXPECT_TRUE(NET::READ_ERROR());
    }
}

TEST_F(VoxelMapFile, BattleReadersPlaceMapFilesIntoTheFixedWorld) {
    NewWorld(1, 1, 1);
    VoxelMap::SetBlock(0, 0, 0, Pal(3), 4);
    VoxelMap::SetBlock(15, 2, 15, Pal(5), 6);
    VoxelMap::SetEnt(1, 1, 1, 90, 1);
    const Bytes file = Save("piece");

    VoxelBattleMapData data(1, "battle", 10, 1, 10);
    VoxelMap::LoadBinPrepare(data);
    ASSERT_TRUE(VoxelMap::chunks);
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_X, 4096);
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_Y, 128);
    EXPECT_TRUE(Logged("Map created 4096,128,4096"));
    VoxelMap::LoadBinAdditional(VoxelMapData("piece", engine::Vector3Int(100, 3, 200), 90), &file,
                                static_cast<int>(file.size()));
    VoxelMap::LoadBinAdditional(VoxelMapData("piece", engine::Vector3Int(0, 0, 0), 0), &file,
                                static_cast<int>(file.size()));
    VoxelMap::LoadBinComplete();
    EXPECT_EQ(VoxelMap::GetBlock(100, 3, 200), 4);
    EXPECT_EQ(VoxelMap::GetBlock(115, 5, 215), 6);
    EXPECT_EQ(VoxelMap::GetBlock(15, 2, 15), 6);
    EXPECT_TRUE(VoxelMap::mapent.empty());  // placed maps bring no entities
    EXPECT_TRUE(Logged("[ > ] loading map piece, size 1,1,1, chunkcount 1, offset 100,3,200"));
    EXPECT_TRUE(Logged("Render all. Map size 512,16,512"));

    // Names that are not plain file names and offsets no world has are refused.
    for (const VoxelMapData& bad :
         {VoxelMapData("../piece", {0, 20, 0}, 0), VoxelMapData("a/piece", {0, 20, 0}, 0),
          VoxelMapData("piece", {std::numeric_limits<int>::min(), 0, 0}, 0)}) {
        VoxelMap::LoadBinAdditional(bad, &file, static_cast<int>(file.size()));
    }
    EXPECT_EQ(VoxelMap::GetBlock(0, 20, 0), 0);
}

}  // namespace
