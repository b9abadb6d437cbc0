// The animation generator run as a user would: usage, a folder without a catalogue, and a real run
// over a copy of the catalogue, whose animation texts must be the committed ones byte for byte.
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

class WeaponAnimTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(tool)) GTEST_SKIP() << "make_weapon_anims is not built next to the tests";
    }
    const fs::path tool = testsupport::BuiltProgram("make_weapon_anims");
    testsupport::TempDir dir;
};

TEST_F(WeaponAnimTool, UsageAndFolderWithoutCatalogue) {
    std::string out;
    EXPECT_EQ(testsupport::RunProgram(tool, {"--help"}, out, {}, dir.path()), 0);
    EXPECT_EQ(out.rfind("usage: make_weapon_anims", 0), 0u) << out;
    EXPECT_EQ(testsupport::RunProgram(tool, {}, out, {}, dir.path()), 2);
    EXPECT_EQ(testsupport::RunProgram(tool, {dir.path().string()}, out, {}, dir.path()), 2);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(WeaponAnimTool, WritesTheCommittedAnimations) {
    const fs::path resources = CLIENT_RESOURCES_DIR;
    const fs::path copy = dir.path() / "resources";
    // The catalogue with its model textures, the templates of the models not made from textures and
    // the weapons' placement texts, without the animations.
    fs::create_directories(copy / "Res");
    fs::copy(resources / "prefabs", copy / "prefabs", fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(resources / "Res")) {
        if (e.path().filename() == "adata") continue;
        fs::copy(e.path(), copy / "Res" / e.path().filename(), fs::copy_options::recursive);
    }
    std::string out;
    ASSERT_EQ(testsupport::RunProgram(tool, {copy.string()}, out), 0) << out;
    const fs::path folder = "Res/adata/f";
    int files = 0;
    for (const auto& f : fs::directory_iterator(resources / folder)) {
        ++files;
        const fs::path written = copy / folder / f.path().filename();
        ASSERT_TRUE(fs::exists(written)) << written;
        EXPECT_EQ(ReadFile(written), ReadFile(f.path())) << written;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(copy / folder), fs::directory_iterator()), files);
    EXPECT_GT(files, 500);
}

}  // namespace
