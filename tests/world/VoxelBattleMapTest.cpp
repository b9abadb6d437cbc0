// Battle-map descriptions: saving the scene's arrangement (names, truncated positions, yaw), the
// file layout, loading it back into the fixed battle world with the built-in maps placed, and
// files that are missing, foreign, of another version, cut or lying about their count; the size
// limit of the writer and the file name rule of placed maps.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/io/Application.h"
#include "net/NET.h"
#include "tests/world/ChunkMeshFixture.h"
#include "world/VoxelBattleMap.h"
#include "world/VoxelMapData.h"
#include "world/VoxelPalette.h"

using namespace chunkmesh;
using Bytes = std::vector<uint8_t>;

namespace {

// A file that can't be opened reads as no bytes, so a failed save shows up as a wrong size in the
// comparison.
Bytes ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
// A stream does not create folders, so the folder is made first. The first write of a test is thus
// also what brings the maps folder into being.
void WriteFile(const std::string& p, const Bytes& b) {
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before a test calls Load.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

// A description file built by hand.
struct File {
    // Two header bytes, then two for the total length. The length stays 0 here, and Load accepts
    // such files, so it does not depend on that field.
    Bytes b{10, 11, 0, 0};
    // Adds the four bytes as they lie in memory, low byte first on a little-endian machine: 1
    // becomes 1, 0, 0, 0. Returning the object lets a file be written as one chain in the order of
    // its fields.
    File& I(int32_t v) {
        uint8_t raw[4];
        std::memcpy(raw, &v, 4);
        b.insert(b.end(), raw, raw + 4);
        return *this;
    }
    // Text ends with a zero byte and has no length in front, so an empty name still takes one
    // byte.
    File& Z(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return *this;
    }
    // One placed map: its name, its position and its yaw. "hills" takes 6 + 4 * 4 = 22 bytes.
    File& Item(std::string_view name, int x, int y, int z, int ry) { return Z(name).I(x).I(y).I(z).I(ry); }
};

class VoxelBattleMapTest : public ChunkMeshTest {
protected:
    void SetUp() override {
        ChunkMeshTest::SetUp();
        VoxelPalette::loaded = false;
        VoxelPalette::Init(false);
        battle = GameObject::Create("BattleMap")->AddComponent<VoxelBattleMap>();
        ASSERT_EQ(VoxelBattleMap::Instance, battle);
    }
    // A loaded map's container: the marker with its name, placed and turned.
    static GameObject* Placed(const std::string& name, Vector3 pos, float yaw, bool active = true) {
        GameObject* go = GameObject::Create("container_" + name);
        // Save takes the name from this component, not from the object, whose name has a prefix.
        go->AddComponent<VoxelMapSceneItem>()->MapName = name;
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(Vector3(0, yaw, 0));
        // Save also takes inactive containers: the house below is switched off and still ends up
        // in the file.
        go->SetActive(active);
        return go;
    }
    static std::string PathOf(const std::string& name) { return VoxelBattleMap::GetMapPath(name); }

    VoxelBattleMap* battle = nullptr;
};

TEST_F(VoxelBattleMapTest, SaveWritesTheSceneArrangementAndLoadBuildsItBack) {
    // Positions are cut towards zero, so -0.5 becomes 0, where rounding down would give -1; 2.7
    // becomes 2 and 100.9 becomes 100.
    Placed("hills", {-0.5f, 2.7f, 100.9f}, 90);
    Placed("", {5, 5, 5}, 0);  // no name: not saved
    Placed("house", {300, 0, 40}, 270, false);
    battle->NewEmpty("arena", 10, 2, 12);
    ASSERT_TRUE(battle->Loaded);
    ASSERT_TRUE(battle->Save("arena"));
    // Logged whatever the debug switch says.
    EXPECT_TRUE(Logged("Save Version 1 | Name arena"));
    EXPECT_TRUE(Logged("VoxelMap Name hills"));
    EXPECT_TRUE(Logged("VoxelMap Name house"));

    const Bytes expected = File()
                               .I(1)
                               .Z("arena")
                               .I(10)
                               .I(2)
                               .I(12)
                               .I(2)
                               .Item("hills", 0, 2, 100, 90)
                               .Item("house", 300, 0, 40, 270)
                               .b;
    const Bytes file = ReadFile(PathOf("arena"));
    // 4 header bytes, 4 for the version, 6 for the name, 12 for the sizes, 4 for the count and two
    // items of 22 make 74.
    ASSERT_EQ(file.size(), expected.size());
    EXPECT_EQ(file[2] | (file[3] << 8), static_cast<int>(file.size()));  // the total length
    // The comparison starts after the header, because the length bytes of the expected file are 0
    // while Save fills them in.
    EXPECT_TRUE(std::equal(file.begin() + 4, file.end(), expected.begin() + 4));
    EXPECT_TRUE(Logged(fmt::format("writepos {}", file.size())));

    // Dropped so that what is checked after Load can't be left over from the save.
    battle->Map.reset();
    // The description and the placed maps are read through the codec's cursor, which is given
    // back as it was.
    const Bytes frame{7, 8, 9};
    // An outer read is begun at position 1. If Load puts the cursor back, the next byte read is
    // frame[1], which is 8.
    NET::BEGIN_READ(frame, 3, 1);
    battle->Load("arena");
    EXPECT_EQ(NET::READ_BYTE(), 8);
    EXPECT_FALSE(NET::READ_ERROR());
    NET::BEGIN_READ({}, 0, 0);
    ASSERT_TRUE(battle->Loaded);
    ASSERT_TRUE(battle->Map);
    EXPECT_EQ(battle->Map->MapName, "arena");
    EXPECT_EQ(battle->Map->SizeZ, 12);
    ASSERT_EQ(battle->Map->VoxelMaps.size(), 2u);
    EXPECT_EQ(battle->Map->VoxelMaps[1].MapName, "house");
    EXPECT_EQ(battle->Map->VoxelMaps[1].RotationY, 270);
    // The fixed battle world, with the built-in maps at their offsets: each map's origin block (the
    // sand under the water) and a window of the house.
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_X, 4096);
    EXPECT_EQ(VoxelMap::GetBlock(0, 2, 100), 3);
    EXPECT_EQ(VoxelMap::GetBlock(300, 0, 40), 3);
    // This block lies 12, 4 and 10 blocks from the house's position of 300, 0, 40.
    EXPECT_EQ(VoxelMap::GetBlock(312, 4, 50), VoxelAtlas::FlagGlassStatic);
    EXPECT_EQ(VoxelMap::GetBlock(0, 0, 0), 0);
    EXPECT_TRUE(VoxelMap::m_NeedRenderStaticGlass);  // left for the first glass pass
}

TEST_F(VoxelBattleMapTest, AnEmptyDescriptionHasItsFixedSizeAndLoadsAnEmptyWorld) {
    battle->NewEmpty("e", 1, 1, 1);
    ASSERT_TRUE(battle->Save("e"));
    // Header, version, the one-letter name with its zero byte, three sizes and the count: 26
    // bytes.
    EXPECT_EQ(ReadFile(PathOf("e")).size(), 4u + 4 + 2 + 12 + 4);
    battle->Load("e");
    EXPECT_TRUE(battle->Loaded);
    ASSERT_TRUE(VoxelMap::chunks);
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_Y, 128);
    EXPECT_TRUE(battle->Map->VoxelMaps.empty());
}

TEST_F(VoxelBattleMapTest, AFailedLoadChangesNothing) {
    battle->m_Debug = true;
    battle->NewEmpty("kept", 3, 3, 3);
    NewWorld(1, 1, 1);
    // A single known block in a tiny world, so that a failed load which had already begun to
    // rebuild the world would be seen.
    VoxelMap::SetBlock(1, 1, 1, Color::white(), 4);
    // Kept just to compare addresses; battle->Map still owns the object.
    VoxelBattleMapData* before = battle->Map.get();

    struct Case {
        const char* what;
        const char* file;  // null: not written
        Bytes bytes;
        const char* error;
    };
    Bytes magic = File().I(1).Z("x").I(1).I(1).I(1).I(0).b;
    magic[1] = 12;
    // The order matters. The first case needs the maps folder not to exist yet, and the files
    // written for the next two create it, so the fourth meets a folder without the file and gets
    // another message.
    const Case cases[] = {
        {"no folder", nullptr, {}, "Error loading map. Directory no exists: "},
        {"wrong magic", "magic", magic, "Error loading header. Incorrect header: 10|12"},
        {"wrong version", "version", File().I(2).Z("x").I(1).I(1).I(1).I(0).b,
         "Error! Can't find file version: 2"},
        {"no such file", nullptr, {}, "Error loading map. File no exists: "},
        {"not a plain name", nullptr, {}, "File no exists"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a message from the case before can't satisfy the check.
        log.clear();
        std::string name =
            c.file ? c.file : (std::string(c.what) == "not a plain name" ? "../kept" : "nothing");
        if (c.file) WriteFile(PathOf(c.file), c.bytes);
        // Set to true first, so that false afterwards is the doing of this Load.
        battle->Loaded = true;
        battle->Load(name);
        EXPECT_FALSE(battle->Loaded) << c.what;
        EXPECT_EQ(battle->Map.get(), before) << c.what;
        EXPECT_EQ(battle->Map->MapName, "kept") << c.what;
        EXPECT_EQ(VoxelMap::GetBlock(1, 1, 1), 4) << c.what;  // the world as it was
        EXPECT_TRUE(Logged(c.error)) << c.what;
    }
    // Without the debug switch the failures are silent.
    battle->m_Debug = false;
    log.clear();
    // The file with the wrong header is still there from the loop, so the same failure happens
    // again, now without a message.
    battle->Load("magic");
    EXPECT_FALSE(Logged("Incorrect header"));
}

TEST_F(VoxelBattleMapTest, TheCountIsBoundedByTheBytesLeftAndCutFilesReadZeros) {
    WriteFile(PathOf("liar"), File()
                                  .I(1)
                                  .Z("liar")
                                  .I(1)
                                  .I(1)
                                  .I(1)
                                  .I(std::numeric_limits<int32_t>::max())
                                  .Item("hills", 16, 0, 16, 0)
                                  .b);
    battle->Load("liar");
    ASSERT_TRUE(battle->Loaded);
    // The count claims over two thousand million items, but the 22 bytes after it hold one, and
    // reading stops there instead of making room for them all.
    ASSERT_EQ(battle->Map->VoxelMaps.size(), 1u);
    EXPECT_EQ(VoxelMap::GetBlock(16, 0, 16), 3);

    // The file stops after the first size. What can't be read counts as 0, so SizeX is 7, SizeY is
    // 0 and a count of 0 places no maps. The load still succeeds.
    Bytes cut = File().I(1).Z("cut").I(7).b;  // ends inside the sizes
    WriteFile(PathOf("cut"), cut);
    battle->Load("cut");
    ASSERT_TRUE(battle->Loaded);
    EXPECT_EQ(battle->Map->SizeX, 7);
    EXPECT_EQ(battle->Map->SizeY, 0);
    EXPECT_TRUE(battle->Map->VoxelMaps.empty());
}

TEST_F(VoxelBattleMapTest, PlacedNamesMustBePlainFileNames) {
    WriteFile(PathOf("paths"), File()
                                   .I(1)
                                   .Z("paths")
                                   .I(1)
                                   .I(1)
                                   .I(1)
                                   .I(3)
                                   .Item("../Maps/hills", 0, 0, 0, 0)
                                   .Item("sub/hills", 100, 0, 0, 0)
                                   .Item("hills", 200, 0, 0, 0)
                                   .b);
    battle->Load("paths");
    ASSERT_TRUE(battle->Loaded);
    // An item with a path in its name is left out, and the items after it are still placed. Had
    // these two been accepted, sand would lie at their positions, as it does at 200.
    EXPECT_EQ(VoxelMap::GetBlock(0, 0, 0), 0);
    EXPECT_EQ(VoxelMap::GetBlock(100, 0, 0), 0);
    EXPECT_EQ(VoxelMap::GetBlock(200, 0, 0), 3);
    EXPECT_TRUE(Logged("'../Maps/hills' is not a plain file name"));
    // Saving follows the same rule for its own name, and an empty name is refused too.
    EXPECT_FALSE(battle->Save("../escape"));
    EXPECT_FALSE(battle->Save(""));
}

TEST_F(VoxelBattleMapTest, SaveRefusesWhatDoesNotFitTheBufferAndOtherVersions) {
    battle->NewEmpty("big", 1, 1, 1);
    ASSERT_TRUE(battle->Save("big"));
    const Bytes small = ReadFile(PathOf("big"));
    // Each item takes 31 characters, a zero byte and 16 bytes of numbers, 48 in all, so 400 of
    // them need 19200 bytes, more than the writer's buffer holds.
    for (int i = 0; i < 400; ++i) Placed(fmt::format("map_with_a_rather_long_name_{:03}", i), {0, 0, 0}, 0);
    EXPECT_FALSE(battle->Save("big"));
    EXPECT_TRUE(ReadFile(PathOf("big")) == small);  // the earlier file stays

    battle->NewEmpty("v", 1, 1, 1);
    // The version is checked before a file is made, so the refusal leaves nothing on disk.
    battle->Map->Version = 2;
    EXPECT_FALSE(battle->Save("v"));
    EXPECT_TRUE(Logged("Error find file version - 2"));
    EXPECT_FALSE(std::filesystem::exists(PathOf("v")));
}

TEST_F(VoxelBattleMapTest, AWriteThatCannotFinishKeepsTheEarlierFile) {
    battle->NewEmpty("kept", 1, 1, 1);
    ASSERT_TRUE(battle->Save("kept"));
    const Bytes earlier = ReadFile(PathOf("kept"));
    // Other sizes than before, so that the two saves differ in their bytes and the comparisons can
    // tell which one is on disk.
    battle->NewEmpty("kept", 2, 2, 2);
    // Save writes to a file with this name before it replaces the real one. A folder in its place
    // makes that first step fail while the earlier file is still untouched.
    std::filesystem::create_directory(PathOf("kept") + ".tmp");
    EXPECT_FALSE(battle->Save("kept"));
    EXPECT_TRUE(ReadFile(PathOf("kept")) == earlier);
    std::filesystem::remove(PathOf("kept") + ".tmp");
    ASSERT_TRUE(battle->Save("kept"));
    EXPECT_FALSE(ReadFile(PathOf("kept")) == earlier);
    // A save that succeeds leaves no temporary file beside the map.
    EXPECT_FALSE(std::filesystem::exists(PathOf("kept") + ".tmp"));
}

}  // namespace
