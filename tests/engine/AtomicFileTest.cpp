// Replacing a file through a temporary one: the new bytes arrive whole, nothing is left beside the
// file, and a write or a rename that fails keeps the old file and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/AtomicFile.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(AtomicFile, ReplacesWholeAndKeepsTheOldFileWhenItCannot) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "data.bin";
    const fs::path tmp = dir.path() / "data.bin.tmp";

    std::string why;
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("first"), &why)) << why;
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("second, longer"), &why)) << why;
    EXPECT_EQ(Read(file), "second, longer");
    EXPECT_FALSE(fs::exists(tmp));
    ASSERT_TRUE(engine::WriteFileAtomically(file, {}, &why)) << why;
    EXPECT_EQ(Read(file), "");
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("kept"), &why)) << why;

    // The temporary file cannot be made: nothing changes.
    fs::create_directory(tmp);
    why.clear();
    EXPECT_FALSE(engine::WriteFileAtomically(file, Bytes("lost"), &why));
    EXPECT_NE(why.find("data.bin.tmp"), std::string::npos) << why;
    EXPECT_EQ(Read(file), "kept");
    fs::remove(tmp);

    // The rename fails (a folder holds the name): the temporary file goes again.
    const fs::path folder = dir.path() / "taken";
    fs::create_directories(folder / "inside");
    EXPECT_FALSE(engine::WriteFileAtomically(folder, Bytes("x")));
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_FALSE(fs::exists(dir.path() / "taken.tmp"));

    // A folder that does not exist.
    EXPECT_FALSE(engine::WriteFileAtomically(dir.path() / "no" / "such" / "file", Bytes("x")));
}

}  // namespace
