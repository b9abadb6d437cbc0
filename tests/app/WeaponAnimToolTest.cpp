// The animation generator run as a user would: usage, a folder without a catalogue, and a real run
// over a copy of the catalogue, whose animation texts must be the committed ones byte for byte.
#include <string>

#include "tests/app/ToolFixture.h"

namespace {

namespace fs = std::filesystem;

class WeaponAnimTool : public testsupport::ToolFixture {
protected:
    WeaponAnimTool() : ToolFixture("make_weapon_anims") {}
};

TEST_F(WeaponAnimTool, UsageAndFolderWithoutCatalogue) {
    ExpectUsage();
    std::string out;
    EXPECT_EQ(Run({dir.path().string()}, out), 2);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(WeaponAnimTool, WritesTheCommittedAnimations) {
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
    EXPECT_GT(ExpectSameFiles("Res/adata/f"), 500);
}

}  // namespace
