// Weapon progress texts: levels, counts and rewards, lines skipped for their shape, a missing file
// emptying the table, and the writer's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "devtools/GUIDevProgress.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Feeds small progress texts through a real file to LoadWeaponData and checks the static level
// table, the line count and the text written back. The fixture points the resource root at a
// temporary directory and registers one weapon, id 5, for rewards to refer to. Both are global, so
// TearDown undoes them. Load may be called repeatedly in a test, since a new text replaces the
// file and the load starts the table afresh.
class GUIDevProgressTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_oldRoot = Resources::Root();
        fs::create_directories(m_res.path() / "Res" / "pdata");
        Resources::SetRoot(m_res.path());
        Items::iteminfo[5] = std::make_shared<GameClass::WeaponInfo>(5, 0, "FIVE");
    }
    void TearDown() override {
        Items::iteminfo[5].reset();
        Resources::SetRoot(m_oldRoot);
        EngineFixture::TearDown();
    }
    void Load(const std::string& text) {
        // The temporary stream truncates the old file and closes at the end of the statement,
        // before the loader opens it.
        std::ofstream(m_res.path() / "Res" / "pdata" / "progress_TEST.txt", std::ios::binary) << text;
        GUIDevProgress::LoadWeaponData("progress", "TEST");
    }

    testsupport::TempDir m_res;
    fs::path m_oldRoot;
};

TEST_F(GUIDevProgressTest, LevelsCountsAndRewards) {
    // The first line ends in CRLF and its last field must still read as 2. The third has extra
    // tokens after the eighth, which are ignored.
    Load(
        "content 0 1 100 0 0 5 2\r\n"
        "content 1 2 3 5 1 0 0\n"
        "content 2 0 50 200 4 0 0 extra tokens\n");
    EXPECT_EQ(GUIDevProgress::wpcount, 3);
    const auto& wp = GUIDevProgress::wp;
    ASSERT_TRUE(wp[0] && wp[1] && wp[2]);
    EXPECT_FALSE(wp[3]);
    EXPECT_EQ(wp[0]->id, 0);
    EXPECT_EQ(wp[0]->require_type, 1);
    EXPECT_EQ(wp[0]->require_count, 100);
    // A reward whose id and type are 0 0 gives a null pointer, not an empty reward.
    EXPECT_FALSE(wp[0]->pc);
    ASSERT_TRUE(wp[0]->fc);
    EXPECT_EQ(wp[0]->fc->unlock_id, 5);
    EXPECT_EQ(wp[0]->fc->unlock_type, 2);
    // The reward shares the catalogue's own object, as the pointers are equal.
    EXPECT_EQ(wp[0]->fc->unlock_item, Items::iteminfo[5]);
    ASSERT_TRUE(wp[1]->pc);
    EXPECT_FALSE(wp[1]->fc);
    // A reward naming no catalogue item keeps the reward without an item.
    ASSERT_TRUE(wp[2]->pc);
    EXPECT_EQ(wp[2]->pc->unlock_id, 200);
    EXPECT_FALSE(wp[2]->pc->unlock_item);

    // Written back with " 0 0" for a missing reward, in level order.
    EXPECT_EQ(GUIDevProgress::TableText(),
              "content 0 1 100 0 0 5 2\ncontent 1 2 3 5 1 0 0\ncontent 2 0 50 200 4 0 0\n");
}

TEST_F(GUIDevProgressTest, SkippedLines) {
    struct Case {
        const char* what;
        std::string line;
    };
    const Case cases[] = {
        {"capitalised keyword", "Content 0 0 1 0 0 0 0"},
        {"other keyword", "level 0 0 1 0 0 0 0"},
        {"a number that does not parse", "content 0 0 x 0 0 0 0"},
        {"a decimal point", "content 0 0 1.5 0 0 0 0"},
        {"two tokens", "content 0"},
        {"seven tokens", "content 0 0 1 0 0 0"},
        {"a level below the table", "content -1 0 1 0 0 0 0"},
        {"a level past the table", "content 100 0 1 0 0 0 0"},
        {"an empty token from two spaces", "content  0 0 1 0 0 0 0"},
        {"a single token", "content"},
    };
    // A good line for level 5 follows each bad one. A count of 1 with level 5 alone in the table
    // shows that the bad line was neither stored nor counted, and that reading went on after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.line + "\ncontent 5 0 7 0 0 0 0\n");
        EXPECT_EQ(GUIDevProgress::wpcount, 1);
        for (int i = 0; i < GUIDevProgress::kLevels; ++i)
            EXPECT_EQ(static_cast<bool>(GUIDevProgress::wp[i]), i == 5);
    }
}

TEST_F(GUIDevProgressTest, RepeatedLevelKeepsTheLaterLineAndCountsBoth) {
    Load("content 0 0 1 0 0 0 0\ncontent 0 0 2 0 0 0 0\n");
    // The count is of accepted lines, not of filled levels, so it can be larger than the number of
    // records.
    EXPECT_EQ(GUIDevProgress::wpcount, 2);
    EXPECT_EQ(GUIDevProgress::wp[0]->require_count, 2);
}

TEST_F(GUIDevProgressTest, MissingFileEmptiesTheTable) {
    // The table is filled first, so that the failed load has something to empty.
    Load("content 0 0 1 0 0 0 0\n");
    ASSERT_EQ(GUIDevProgress::wpcount, 1);
    GUIDevProgress::LoadWeaponData("progress", "NOSUCH");
    EXPECT_EQ(GUIDevProgress::wpcount, 0);
    for (const auto& p : GUIDevProgress::wp) EXPECT_FALSE(p);
}

TEST_F(GUIDevProgressTest, SaveWritesTheTableUnderTheWorkingDirectory) {
    // Level 1 stands before level 0 here, so the expected text shows that the writer goes by level
    // and not by input order.
    Load("content 1 0 9 0 0 0 0\ncontent 0 2 3 5 1 0 0\n");
    const fs::path cwd = fs::current_path();
    fs::create_directories(m_res.path() / "out" / "Res" / "pdata");
    // The resource root stays one directory up, so finding the file under "out" proves that saving
    // follows the working directory.
    fs::current_path(m_res.path() / "out");
    const bool saved = GUIDevProgress().SaveWeaponData("progress", "test");
    // The old working directory is restored before the assertion, so that a failure cannot leave
    // later tests in the temporary one.
    fs::current_path(cwd);
    ASSERT_TRUE(saved);
    std::ifstream in(m_res.path() / "out" / "Res" / "pdata" / "progress_test.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "content 0 2 3 5 1 0 0\ncontent 1 0 9 0 0 0 0\n");
}

}  // namespace
