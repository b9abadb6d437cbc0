// The stand-in sound generator run as a user would: --help, a folder that is not a resources
// folder, and a real run, whose sounds must be the committed ones (the generator is deterministic).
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

class SoundTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(tool)) GTEST_SKIP() << "make_sounds is not built next to the tests";
    }
    const fs::path tool = testsupport::BuiltProgram("make_sounds");
    testsupport::TempDir dir;
};

TEST_F(SoundTool, HelpAndWrongFoldersWriteNothing) {
    std::string out;
    EXPECT_EQ(testsupport::RunProgram(tool, {"--help"}, out, {}, dir.path()), 0);
    EXPECT_EQ(out.rfind("usage: make_sounds", 0), 0u) << out;
    EXPECT_EQ(testsupport::RunProgram(tool, {"--bogus"}, out, {}, dir.path()), 2);
    EXPECT_EQ(testsupport::RunProgram(tool, {}, out, {}, dir.path()), 2);
    fs::create_directory(dir.path() / "notresources");
    EXPECT_EQ(testsupport::RunProgram(tool, {"notresources"}, out, {}, dir.path()), 2);
    EXPECT_NE(out.find("notresources is not a resources folder"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_empty(dir.path() / "notresources"));
}

TEST_F(SoundTool, WritesTheCommittedSounds) {
    const fs::path resources = CLIENT_RESOURCES_DIR;
    const fs::path copy = dir.path() / "resources";
    fs::create_directories(copy / "scenes");
    fs::copy_file(resources / "scenes" / "build.txt", copy / "scenes" / "build.txt");
    std::string out;
    ASSERT_EQ(testsupport::RunProgram(tool, {copy.string()}, out), 0) << out;
    int written = 0;
    for (const auto& e : fs::recursive_directory_iterator(copy)) {
        if (e.path().extension() != ".wav") continue;
        ++written;
        const fs::path rel = fs::relative(e.path(), copy);
        EXPECT_NE(out.find("wrote " + e.path().string() + "\n"), std::string::npos) << out;
        EXPECT_EQ(ReadFile(e.path()), ReadFile(resources / rel)) << rel << " differs from the committed file";
    }
    EXPECT_GE(written, 11);
}

}  // namespace
