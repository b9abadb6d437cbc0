// A content tool (tools/make_*.cpp) run as a user would, from a fresh folder: the tool built next to
// the tests (the test is skipped when it is not), its usage and refusals, and reading what it wrote
// to hold against the committed resources.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace testsupport {

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ToolFixture : public ::testing::Test {
protected:
    explicit ToolFixture(std::string name) : name(std::move(name)), tool(BuiltProgram(this->name)) {}

    void SetUp() override {
        if (!std::filesystem::exists(tool)) GTEST_SKIP() << name << " is not built next to the tests";
    }

    // Runs the tool with `args` in `dir`; its exit code.
    int Run(const std::vector<std::string>& args, std::string& out) {
        return RunProgram(tool, args, out, {}, dir.path());
    }

    // --help prints the usage and ends with 0; no argument or an unknown option ends with 2.
    void ExpectUsage() {
        std::string out;
        EXPECT_EQ(Run({"--help"}, out), 0);
        EXPECT_EQ(out.rfind("usage: " + name, 0), 0u) << out;
        EXPECT_EQ(Run({"--bogus"}, out), 2);
        EXPECT_EQ(Run({}, out), 2);
    }

    // A folder without scenes/build.txt ends with 2, says so, and nothing is written into it.
    void ExpectRefusesFolderWithoutBuildList() {
        std::string out;
        std::filesystem::create_directory(dir.path() / "notresources");
        EXPECT_EQ(Run({"notresources"}, out), 2);
        EXPECT_NE(out.find("notresources is not a resources folder"), std::string::npos) << out;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "notresources"));
    }

    // Every committed file of `folder` (under resources/) has the same bytes in the copy, which holds
    // no others; the number of files.
    int ExpectSameFiles(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        if (!fs::is_directory(copy / folder)) {
            ADD_FAILURE() << "nothing written to " << folder;
            return 0;
        }
        int files = 0;
        for (const auto& f : fs::directory_iterator(resources / folder)) {
            ++files;
            const fs::path written = copy / folder / f.path().filename();
            if (!fs::exists(written)) {
                ADD_FAILURE() << written << " is missing";
                continue;
            }
            EXPECT_EQ(ReadFile(written), ReadFile(f.path())) << written;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(copy / folder), fs::directory_iterator()), files)
            << folder;
        return files;
    }

    const std::string name;
    const std::filesystem::path tool;
    const std::filesystem::path resources = CLIENT_RESOURCES_DIR;  // the committed ones
    TempDir dir;
    const std::filesystem::path copy = dir.path() / "resources";  // where a real run writes
};

}  // namespace testsupport
