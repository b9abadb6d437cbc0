// The model cache builder run as a user would: usage, a folder that is not a resources folder, and a
// real run on a copy of the resources, whose caches must be the committed ones byte for byte (a
// stale record left in the copy goes).
#include <string>

#include "tests/app/ToolFixture.h"

namespace {

namespace fs = std::filesystem;

class ModelCacheTool : public testsupport::ToolFixture {
protected:
    ModelCacheTool() : ToolFixture("make_model_caches") {}
};

TEST_F(ModelCacheTool, UsageAndFolderWithoutBuildList) {
    ExpectUsage();
    ExpectRefusesFolderWithoutBuildList();
}

TEST_F(ModelCacheTool, WritesTheCommittedCaches) {
    fs::copy(resources, copy, fs::copy_options::recursive);
    std::ofstream(copy / "meshcache" / "m999_gone.txt") << "a model no longer built";
    std::string out;
    ASSERT_EQ(testsupport::RunProgram(tool, {copy.string()}, out), 0) << out;
    EXPECT_GT(ExpectSameFiles("meshcache"), 100);
    EXPECT_EQ(testsupport::ReadFile(copy / "itemscache" / "wbonescache.txt"),
              testsupport::ReadFile(resources / "itemscache" / "wbonescache.txt"));
}

}  // namespace
