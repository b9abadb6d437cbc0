// The voxel map generator run as a user would: --help, a folder that is not a resources folder,
// and a real run, whose maps must be the committed ones (the generator is deterministic).
#include <iterator>
#include <string>

#include "tests/app/ToolFixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

class VoxelMapTool : public testsupport::ToolFixture {
protected:
    VoxelMapTool() : ToolFixture("make_voxel_maps") {}
};

TEST_F(VoxelMapTool, HelpAndWrongFoldersWriteNothing) {
    ExpectUsage();
    ExpectRefusesFolderWithoutBuildList();
    // Only the folder made above: no "--help" folder, no Maps in the wrong one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(VoxelMapTool, WritesTheCommittedMapsAndNamesThem) {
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
