// The preferences store: typed round trips through the file, deletion, and the start-up paths for
// damaged and half-written files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/io/Debug.h"
#include "engine/io/Prefs.h"
#include "tests/support/TempDir.h"

using engine::Debug;
using engine::LogType;
using engine::Prefs;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as stored, with no newline translation. A file that can't be opened
// reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes by length rather than up to a null byte, so text with embedded nulls arrives whole. An
// existing file is replaced.
void WriteFile(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = m_dir.path() / "prefs.json";
        // Keeps every message above plain Log, so an empty m_logs means that no warning or error
        // was raised. The callback captures this and must be unsubscribed before the fixture goes
        // away.
        m_token = Debug::Subscribe([this](const std::string& m, const std::string&, LogType t) {
            if (t != LogType::Log) m_logs.push_back(m);
        });
    }
    void TearDown() override {
        // Unsubscribing first keeps anything Close logs out of m_logs, and closing here ends the
        // store's use of the file while m_dir still exists.
        Debug::Unsubscribe(m_token);
        Prefs::Close();
    }
    // Goes back to m_file whichever file was open before. What the store returns afterwards has
    // been through the disk.
    void Reopen() {
        Prefs::Close();
        Prefs::Open(m_file);
    }

    testsupport::TempDir m_dir;
    fs::path m_file;
    std::vector<std::string> m_logs;
    int m_token = 0;
};

TEST_F(PrefsTest, ValuesKeepTheirTypeAcrossCloseAndOpen) {
    const std::string unicode = "Привет, 世界 🎯 \"q\" \\ \n tab\t";
    Prefs::Open(m_file);
    Prefs::SetInt("int", -123456);
    Prefs::SetInt("intMax", std::numeric_limits<int>::max());
    Prefs::SetFloat("float", 0.1f);
    Prefs::SetFloat("wholeFloat", 2.0f);  // must not come back as an int
    // JSON has no literal for infinity or NaN, so these two need a form of their own in the file.
    Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetString("str", unicode);
    Prefs::SetString("ключ", "value under a unicode key");
    Prefs::SetString("empty", "");
    Reopen();  // Close must save: nothing called Save

    EXPECT_EQ(Prefs::GetInt("int"), -123456);
    EXPECT_EQ(Prefs::GetInt("intMax"), std::numeric_limits<int>::max());
    // Compared exactly: the saved text must carry enough digits to give back the same float.
    EXPECT_EQ(Prefs::GetFloat("float"), 0.1f);
    // The default differs from the stored value, so a key that came back with another type would
    // show as -1.
    EXPECT_EQ(Prefs::GetFloat("wholeFloat", -1.0f), 2.0f);
    EXPECT_EQ(Prefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetString("str"), unicode);
    EXPECT_EQ(Prefs::GetString("ключ"), "value under a unicode key");
    // An empty string is a stored value, not a missing key, so the default must not take its
    // place.
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_EQ(Prefs::GetString("empty", "dflt"), "");

    // A key of another type reads as the default.
    EXPECT_EQ(Prefs::GetInt("wholeFloat", 7), 7);
    EXPECT_EQ(Prefs::GetInt("str", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("int", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("int", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("missing", 9), 9);

    // Setting another type replaces the key.
    Prefs::SetString("int", "now text");
    Reopen();
    // The old integer must be gone from the file too, not just hidden by the string, hence the
    // default 5.
    EXPECT_EQ(Prefs::GetInt("int", 5), 5);
    EXPECT_EQ(Prefs::GetString("int"), "now text");
    EXPECT_TRUE(m_logs.empty());
}

TEST_F(PrefsTest, DeletionsAreSaved) {
    Prefs::Open(m_file);
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetString("c", "3");
    Reopen();
    EXPECT_TRUE(Prefs::HasKey("a"));
    Prefs::DeleteKey("a");
    // Deleting an absent key must leave the others alone: "b" still reads 2 after the reopen.
    Prefs::DeleteKey("never there");
    EXPECT_FALSE(Prefs::HasKey("a"));
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The binary sample passes its length, 4, because it starts with a null byte, where a plain C
    // string would end.
    const std::vector<std::string> damaged = {
        "{\"a\": {\"i\": 1}",  // cut short
        "[1, 2, 3]",           // not an object
        "",                    // empty
        std::string("\x00\xff\xfe{", 4),
        "{\"a\": {\"i\": 1}} trailing",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(testing::PrintToString(text));
        m_logs.clear();
        WriteFile(m_file, text);
        Prefs::Open(m_file);
        // The first and last samples contain a readable "a" of 1, so this also shows that nothing
        // is salvaged from a damaged file.
        EXPECT_FALSE(Prefs::HasKey("a"));
        EXPECT_EQ(Prefs::GetInt("a", 42), 42);
        // The suffix is added to a temporary copy of the path, so m_file itself stays unchanged.
        // From the second pass on, the previous .damaged file is still there and must be replaced.
        EXPECT_EQ(ReadFile(fs::path(m_file) += ".damaged"), text);
        EXPECT_FALSE(fs::exists(m_file));
        // An assertion that stops the test, since the next line indexes the first message.
        ASSERT_EQ(m_logs.size(), 1u);
        EXPECT_NE(m_logs[0].find(m_file.string()), std::string::npos) << m_logs[0];

        // The game goes on and its next save is a good file.
        Prefs::SetInt("a", 5);
        Reopen();
        EXPECT_EQ(Prefs::GetInt("a"), 5);
        // Closed before the removal, so the store can't write the file back and the next sample
        // starts afresh.
        Prefs::Close();
        fs::remove(m_file);
    }
}

// An entry is an object with one type tag, i, f or s. Here "big" is beyond a 32-bit int, "odd" is
// no object, "two" has two tags and "s" holds a number under the string tag: four entries dropped,
// four messages.
TEST_F(PrefsTest, EntriesOfUnknownFormAreDroppedAndTheRestKept) {
    WriteFile(m_file, R"({"good": {"i": 3}, "big": {"i": 99999999999}, "odd": 5, "two": {"i": 1, "s": "x"},
                         "f": {"f": 1}, "s": {"s": 2}})");
    Prefs::Open(m_file);
    EXPECT_EQ(Prefs::GetInt("good"), 3);
    EXPECT_EQ(Prefs::GetFloat("f"), 1.0f);  // a whole number is a fine float
    for (const char* key : {"big", "odd", "two", "s"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(m_logs.size(), 4u);
    // The file as a whole parses, so it stays in place.
    EXPECT_FALSE(fs::exists(fs::path(m_file) += ".damaged"));
}

TEST_F(PrefsTest, StaleTemporaryFileDoesNotReplaceTheSavedOne) {
    Prefs::Open(m_file);
    Prefs::SetString("name", "kept");
    Prefs::Close();
    // What a crash after writing the temporary file and before the rename leaves behind.
    const fs::path tmp = fs::path(m_file) += ".tmp";
    // Cut off inside the string, so reading this file in place of the saved one could not give
    // "kept".
    WriteFile(tmp, "{\"name\": {\"s\": \"half");

    Prefs::Open(m_file);
    EXPECT_EQ(Prefs::GetString("name"), "kept");
    Prefs::SetString("name", "next");
    EXPECT_TRUE(Prefs::Save());
    // The leftover sits at the path that saving uses for its own temporary file, so a good save
    // must overwrite it and then move it away.
    EXPECT_FALSE(fs::exists(tmp));
    Reopen();
    EXPECT_EQ(Prefs::GetString("name"), "next");
    EXPECT_TRUE(m_logs.empty());
}

TEST_F(PrefsTest, SaveFailureIsReportedAndKeepsTheValues) {
    // A regular file stands where the path needs a folder, so nothing can be created beneath it,
    // whatever the user's permissions.
    WriteFile(m_dir.path() / "notafolder", "x");
    Prefs::Open(m_dir.path() / "notafolder" / "prefs.json");
    Prefs::SetInt("a", 1);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_FALSE(m_logs.empty());
}

TEST_F(PrefsTest, WithoutAFileValuesLiveInMemory) {
    Prefs::Close();
    EXPECT_TRUE(Prefs::FilePath().empty());
    Prefs::SetInt("a", 1);
    // With no file open there is nothing to write, and that counts as success.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, OpeningAnotherFileSavesTheCurrentOne) {
    Prefs::Open(m_file);
    Prefs::SetInt("a", 1);
    // There is no Close in between: Open itself must save "a" to the first file and then drop it,
    // so that it does not leak into the second.
    Prefs::Open(m_dir.path() / "other.json");
    EXPECT_FALSE(Prefs::HasKey("a"));
    Reopen();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

}  // namespace
