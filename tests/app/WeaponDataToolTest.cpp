// The weapon data generator run as a user would: usage, a folder without a catalogue, and a real
// run, whose texts and cache must be the committed ones byte for byte.
#include <string>

#include "tests/app/ToolFixture.h"

namespace {

namespace fs = std::filesystem;

class WeaponDataTool : public testsupport::ToolFixture {
protected:
    WeaponDataTool() : ToolFixture("make_weapon_data") {}
};

TEST_F(WeaponDataTool, UsageAndFolderWithoutCatalogue) {
    ExpectUsage();
    std::string out;
    EXPECT_EQ(Run({dir.path().string()}, out), 2);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(WeaponDataTool, WritesTheCommittedData) {
    fs::create_directories(copy / "Res");
    fs::copy_file(resources / "Res" / "res.txt", copy / "Res" / "res.txt");
    std::string out;
    ASSERT_EQ(testsupport::RunProgram(tool, {copy.string()}, out), 0) << out;
    int files = 0;
    for (const char* folder : {"Res/wdata", "Res/pdata"}) files += ExpectSameFiles(folder);
    EXPECT_GT(files, 200);
    // The item cache folder also holds the model tool's bones cache; this tool writes the data cache.
    EXPECT_EQ(testsupport::ReadFile(copy / "itemscache" / "wdatacache.txt"),
              testsupport::ReadFile(resources / "itemscache" / "wdatacache.txt"));
}

}  // namespace
