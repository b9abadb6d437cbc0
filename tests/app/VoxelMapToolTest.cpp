// The voxel map generator run as a user would: --help, a folder that is not a resources folder,
// and a real run, whose maps must be the committed ones (the generator is deterministic).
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

class VoxelMapTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(tool)) GTEST_SKIP() << "make_voxel_maps is not built next to the tests";
    }
    const fs::path tool = testsupport::BuiltProgram("make_voxel_maps");
    testsupport::TempDir dir;
};

TEST_F(VoxelMapTool, HelpAndWrongFoldersWriteNothing) {
    std::string out;
    EXPECT_EQ(testsupport::RunProgram(tool, {"--help"}, out, {}, dir.path()), 0);
    EXPECT_EQ(out.rfind("usage: make_voxel_maps", 0), 0u) << out;
    EXPECT_EQ(testsupport::RunProgram(tool, {"--bogus"}, out, {}, dir.path()), 2);
    EXPECT_EQ(testsupport::RunProgram(tool, {}, out, {}, dir.path()), 2);
    fs::create_directory(dir.path() / "notresources");
    EXPECT_EQ(testsupport::RunProgram(tool, {"notresources"}, out, {}, dir.path()), 2);
    EXPECT_NE(out.find("notresources is not a resources folder"), std::string::npos) << out;
    // Only the folder made above: no "--help" folder, no Maps in the wrong one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(dir.path() / "notresources"));
}

TEST_F(VoxelMapTool, WritesTheCommittedMapsAndNamesThem) {
    const fs::path resources = CLIENT_RESOURCES_DIR;
    const fs::path copy = dir.path() / "resources";
    fs::create_directories(copy);
    for (const char* part : {"scenes", "Textures", "materials"})
        fs::copy(resources / part, copy / part, fs::copy_options::recursive);
    std::string out;
    ASSERT_EQ(testsupport::RunProgram(tool, {copy.string()}, out), 0) << out;
    for (const char* name : {"hills", "house"}) {
        const fs::path written = copy / "Maps" / (std::string(name) + ".bytes");
        EXPECT_NE(out.find("wrote " + written.string() + "\n"), std::string::npos) << out;
        EXPECT_EQ(ReadFile(written), ReadFile(resources / "Maps" / (std::string(name) + ".bytes"))) << name;
    }
    EXPECT_EQ(out.find(".map complete"), std::string::npos) << out;
}

}  // namespace
