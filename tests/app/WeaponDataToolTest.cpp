// The weapon data generator run as a user would: usage, a folder without a catalogue, and a real
// run, whose texts and cache must be the committed ones byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class WeaponDataTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(tool)) GTEST_SKIP() << "make_weapon_data is not built next to the tests";
    }
    const fs::path tool = testsupport::BuiltProgram("make_weapon_data");
    testsupport::TempDir dir;
};

TEST_F(WeaponDataTool, UsageAndFolderWithoutCatalogue) {
    std::string out;
    EXPECT_EQ(testsupport::RunProgram(tool, {"--help"}, out, {}, dir.path()), 0);
    EXPECT_EQ(out.rfind("usage: make_weapon_data", 0), 0u) << out;
    EXPECT_EQ(testsupport::RunProgram(tool, {}, out, {}, dir.path()), 2);
    EXPECT_EQ(testsupport::RunProgram(tool, {dir.path().string()}, out, {}, dir.path()), 2);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(WeaponDataTool, WritesTheCommittedData) {
    const fs::path resources = CLIENT_RESOURCES_DIR;
    const fs::path copy = dir.path() / "resources";
    fs::create_directories(copy / "Res");
    fs::copy_file(resources / "Res" / "res.txt", copy / "Res" / "res.txt");
    std::string out;
    ASSERT_EQ(testsupport::RunProgram(tool, {copy.string()}, out), 0) << out;
    int files = 0;
    for (const char* folder : {"Res/wdata", "Res/pdata", "itemscache"}) {
        for (const auto& f : fs::directory_iterator(resources / folder)) {
            ++files;
            const fs::path written = copy / folder / f.path().filename();
            ASSERT_TRUE(fs::exists(written)) << written;
            EXPECT_EQ(ReadFile(written), ReadFile(f.path())) << written;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(copy / folder), fs::directory_iterator()),
                  std::distance(fs::directory_iterator(resources / folder), fs::directory_iterator()))
            << folder;
    }
    EXPECT_GT(files, 200);
}

}  // namespace
