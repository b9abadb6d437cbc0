// Resource lookup: case-insensitive paths, extension order, and every path that must not leave the
// resources folder.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/io/Debug.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempDir.h"

using engine::Debug;
using engine::LogType;
using engine::Resources;
namespace fs = std::filesystem;

namespace {

// Gives each test a small resources tree in its own temporary folder and points the static
// Resources root at it. m_logs gathers the messages whose type is not plain Log, so a test can
// tell a look-up that stayed quiet from one that complained.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is shared by the whole process, so it has to be read before SetRoot replaces
        // it; TearDown puts it back for the next test.
        m_oldRoot = Resources::Root();
        m_root = m_dir.path() / "resources";
        Write("Res/res.txt", "res text");
        Write("prefabs/ui/Badge.json", "{\"name\": \"Badge\"}");
        Write("Res/local/local_en.txt", "hello");
        Write("Res/multi.txt", "txt");
        Write("Res/multi.json", "json");
        Write("Res/noext", "none");
        // Two names that differ only in case can live side by side only on a case-sensitive file
        // system. Elsewhere the second write would replace the first and the dup cases below would
        // fail.
        Write("Res/Dup.txt", "upper");
        Write("Res/dup.txt", "lower");
        Resources::SetRoot(m_root);
        // The handler captures this, so TearDown must unsubscribe it before the fixture object
        // goes away.
        m_token = Debug::Subscribe([this](const std::string& m, const std::string&, LogType t) {
            if (t != LogType::Log) m_logs.push_back(m);
        });
    }
    void TearDown() override {
        Debug::Unsubscribe(m_token);
        Resources::SetRoot(m_oldRoot);
    }
    void Write(const std::string& rel, std::string_view text) {
        fs::create_directories((m_root / rel).parent_path());
        // Binary mode keeps line ends as given. The stream is a temporary that closes at the end
        // of the statement, so the file is complete before a look-up reads it.
        std::ofstream(m_root / rel, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // Turns the result into text relative to the root, with forward slashes, so the tables can
    // hold plain strings. lexically_relative compares only the spelling of paths, so the root is
    // made canonical first; a temporary folder reached through a symlink would otherwise not
    // match.
    std::string Found(std::string_view path, std::initializer_list<std::string_view> exts) {
        auto p = Resources::Resolve(path, exts);
        return p ? p->lexically_relative(fs::canonical(m_root)).generic_string() : "<none>";
    }

    testsupport::TempDir m_dir;
    fs::path m_root, m_oldRoot;
    std::vector<std::string> m_logs;
    int m_token = 0;
};

TEST_F(ResourcesTest, DefaultRootIsTheBuiltInFolder) {
    EXPECT_EQ(m_oldRoot, fs::path(CLIENT_RESOURCES_DIR));
}

TEST_F(ResourcesTest, FoldersAndNamesMatchWithoutCaseAndExtensionsInOrder) {
    struct Case {
        const char* path;
        // The array behind the list lives as long as cases only because Case is an aggregate
        // filled with braces. With a constructor in between, the lists would dangle.
        std::initializer_list<std::string_view> exts;
        const char* want;
    };
    const Case cases[] = {
        {"Res/res", {".txt"}, "Res/res.txt"},
        {"res/RES", {".txt"}, "Res/res.txt"},
        {"PREFABS/Ui/badge", {".json"}, "prefabs/ui/Badge.json"},
        {"prefabs/ui/Badge", {".txt", ".JSON"}, "prefabs/ui/Badge.json"},
        {"Res/local/LOCAL_EN", {".txt"}, "Res/local/local_en.txt"},
        {"Res/multi", {".txt", ".json"}, "Res/multi.txt"},
        {"Res/multi", {".json", ".txt"}, "Res/multi.json"},
        {"Res/multi", {}, "Res/multi.json"},  // any extension: first by name
        {"Res/noext", {}, "Res/noext"},
        {"Res/noext", {".txt"}, "<none>"},
        {"Res/mult", {}, "<none>"},            // a prefix of the name is not the name
        {"Res/dup", {".txt"}, "Res/dup.txt"},  // exact case wins
        {"Res/Dup", {".txt"}, "Res/Dup.txt"},
        {"Res/DUP", {".txt"}, "Res/Dup.txt"},  // else the first in sorted order
        {"Res/res", {".json"}, "<none>"},
        {"Res/local", {".txt"}, "<none>"},  // a folder is not a file
        {"Nope/res", {".txt"}, "<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Found(c.path, c.exts), c.want) << c.path;
    // Even the misses in the table log nothing: a name that is not there is an ordinary answer.
    EXPECT_TRUE(m_logs.empty());

    // No extension is passed here, yet a .txt and a .json file are both found, and case is ignored
    // as in Resolve.
    EXPECT_EQ(Resources::LoadText("res/local/local_EN"), "hello");
    EXPECT_EQ(Resources::LoadText("Prefabs/UI/Badge"), "{\"name\": \"Badge\"}");
    EXPECT_EQ(Resources::LoadText("Res/missing"), std::nullopt);
}

TEST_F(ResourcesTest, LoadBytesKeepsEveryByte) {
    // The length must be given: the six bytes are a, NUL, b, 0xff, CR and LF, and without the 6
    // the string would end at the NUL.
    const std::string raw("a\0b\xff\r\n", 6);
    Write("Data/blob.bytes", raw);
    auto bytes = Resources::LoadBytes("data/BLOB");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), raw);
}

TEST_F(ResourcesTest, UnsafePathsFindNothingAndAreLogged) {
    struct Case {
        std::string path;
        std::string logged;  // how the path appears in the log line
    };
    // The entry with an embedded NUL counts 7 + 1 + 4 = 12 characters, so the text after the NUL
    // reaches the check. In the log the NUL must appear as the four visible characters \x00.
    const Case cases[] = {
        {"", "\"\""},
        {"/etc/passwd", "/etc/passwd"},
        {"../resources/Res/res", "../resources/Res/res"},
        {"Res/../Res/res", "Res/../Res/res"},
        {"Res/..", "Res/.."},
        {"./Res/res", "./Res/res"},
        {"Res/./res", "Res/./res"},
        {"Res//res", "Res//res"},
        {"Res/", "Res/"},
        {"Res\\res", "Res\\res"},
        {std::string("Res/res\0.txt", 12), "Res/res\\x00.txt"},
        {"C:/Res/res", "C:/Res/res"},
        {"c:res", "c:res"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // Emptied for each case, so that the count of three below belongs to this path's three
        // calls alone.
        m_logs.clear();
        EXPECT_FALSE(Resources::IsSafePath(c.path));
        EXPECT_EQ(Resources::Resolve(c.path, {".txt"}), std::nullopt);
        EXPECT_EQ(Resources::LoadText(c.path), std::nullopt);
        ASSERT_EQ(m_logs.size(), 3u);
        EXPECT_NE(m_logs[0].find(c.logged), std::string::npos) << m_logs[0];
    }
    // Names that only look odd are fine.
    for (const char* ok : {"Res/..res", "Res/.hidden", "Res/a:b", "Res/res"})
        EXPECT_TRUE(Resources::IsSafePath(ok)) << ok;
}

TEST_F(ResourcesTest, SymlinksMayNotLeadOutOfTheRoot) {
    std::ofstream(m_dir.path() / "secret.txt") << "secret";
    fs::create_directories(m_dir.path() / "outside");
    std::ofstream(m_dir.path() / "outside" / "x.txt") << "outside";
    fs::create_symlink(m_dir.path() / "secret.txt", m_root / "Res" / "leak.txt");
    fs::create_directory_symlink(m_dir.path() / "outside", m_root / "out");
    // A relative link target is taken from the link's own folder, so this one leads to
    // Res/res.txt.
    fs::create_symlink("res.txt", m_root / "Res" / "alias.txt");

    EXPECT_EQ(Resources::LoadText("Res/leak"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("out/x"), std::nullopt);
    // One message for each refused link, counted before the alias is looked up.
    EXPECT_EQ(m_logs.size(), 2u);
    EXPECT_EQ(Resources::LoadText("Res/alias"), "res text");  // staying inside is fine
}

TEST_F(ResourcesTest, OversizedFileIsRefused) {
    Write("Big/huge.bytes", "");
    // One byte more than 64 MiB, that is 67,108,865 bytes.
    fs::resize_file(m_root / "Big" / "huge.bytes", 64u * 1024u * 1024u + 1u);  // sparse
    EXPECT_EQ(Resources::LoadBytes("Big/huge"), std::nullopt);
    ASSERT_EQ(m_logs.size(), 1u);
    EXPECT_NE(m_logs[0].find("huge.bytes"), std::string::npos);
}

TEST_F(ResourcesTest, FilesAddedOrRemovedAfterALookUpAreSeenByTheNext) {
    // Folder listings are kept between look-ups; a change to the folder must not be missed.
    EXPECT_EQ(Found("Res/later", {".txt"}), "<none>");
    // The miss above has already made Resources look into Res, so this file appears after a
    // listing could have been kept. There is no pause before the next look-up, so the change has
    // to be noticed at once.
    Write("Res/later.txt", "new");
    EXPECT_EQ(Found("Res/later", {".txt"}), "Res/later.txt");
    fs::remove(m_root / "Res/later.txt");
    EXPECT_EQ(Found("Res/later", {".txt"}), "<none>");
    // The same folder name under another root is another folder.
    testsupport::TempDir other;
    // Res exists here but is empty. Finding res.txt in it could only come from the listing of the
    // first root's Res.
    fs::create_directories(other.path() / "Res");
    Resources::SetRoot(other.path());
    EXPECT_FALSE(Resources::Resolve("Res/res", {".txt"}));
}

}  // namespace
