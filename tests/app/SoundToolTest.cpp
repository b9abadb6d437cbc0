// The stand-in sound generator run as a user would: --help, a folder that is not a resources
// folder, one without an item catalogue, and a real run, whose sounds (the fire sounds of the
// catalogue's weapons among them) must be the committed ones (the generator is deterministic).
#include <string>

#include "tests/app/ToolFixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

class SoundTool : public testsupport::ToolFixture {
protected:
    SoundTool() : ToolFixture("make_sounds") {}
};

TEST_F(SoundTool, HelpAndWrongFoldersWriteNothing) {
    ExpectUsage();
    ExpectRefusesFolderWithoutBuildList();
}

TEST_F(SoundTool, WritesTheCommittedSounds) {
    fs::create_directories(copy / "scenes");
    fs::copy_file(resources / "scenes" / "build.txt", copy / "scenes" / "build.txt");
    std::string out;
    // The fire sounds come from the catalogue: without one nothing is written.
    EXPECT_NE(testsupport::RunProgram(tool, {copy.string()}, out), 0) << out;
    EXPECT_FALSE(fs::exists(copy / "sounds"));
    fs::create_directories(copy / "Res");
    fs::copy_file(resources / "Res" / "res.txt", copy / "Res" / "res.txt");
    ASSERT_EQ(testsupport::RunProgram(tool, {copy.string()}, out), 0) << out;
    int written = 0;
    for (const auto& e : fs::recursive_directory_iterator(copy)) {
        if (e.path().extension() != ".wav") continue;
        ++written;
        const fs::path rel = fs::relative(e.path(), copy);
        EXPECT_NE(out.find("wrote " + e.path().string() + "\n"), std::string::npos) << out;
        EXPECT_EQ(ReadFile(e.path()), ReadFile(resources / rel)) << rel << " differs from the committed file";
    }
    EXPECT_GE(written, 11 + 2 * 99);
}

}  // namespace
