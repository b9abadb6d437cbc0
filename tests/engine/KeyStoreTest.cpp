// The key store: sealed values at rest (never in clear in the preferences file), the key file's mode
// whatever the umask, the one-time sealing of a value left in clear, and damaged or foreign values.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/io/KeyStore.h"
#include "engine/io/Prefs.h"
#include "tests/support/EngineFixture.h"

using engine::KeyStore;
using engine::Prefs;
namespace fs = std::filesystem;

namespace {

// The name takes part in the sealing: a value sealed under another name does not open under this
// one.
constexpr const char* kPref = "qvx_auth_key";
constexpr const char* kSecret = "9f3c-secret-account-key";

// Reads in binary so the search sees the exact bytes. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

class KeyStoreTest : public testsupport::EngineFixture {
protected:
    // Scans the captured log before the base teardown. Where a test clears the log between cases,
    // only the lines after the last clear are checked here.
    void TearDown() override {
        for (auto& l : log) EXPECT_EQ(l.message.find(kSecret), std::string::npos) << l.message;
        EngineFixture::TearDown();
    }
    std::string PrefsFile() { return ReadFile(Prefs::FilePath()); }
};

}  // namespace

TEST_F(KeyStoreTest, SealedAtRestWithAnOwnerOnlyKeyFileWhateverTheUmask) {
    // The umask can only take bits away from a creation mode: 0600 created under 0277 ends up as
    // 0400. So the expected mode has to hold both for a mask that strips nothing and for one that
    // strips the owner's write bit.
    for (mode_t mask : {mode_t(0), mode_t(022), mode_t(077), mode_t(0277)}) {
        // Each turn must create a fresh key file, or the mode left by the first mask would be
        // checked four times.
        fs::remove(KeyStore::KeyFilePath());
        mode_t old = ::umask(mask);
        // The umask belongs to the whole process, and a failed ASSERT returns from the test at
        // once. The result is therefore kept and checked only after the old mask is back.
        bool stored = KeyStore::SetProtectedString(kPref, kSecret);
        ::umask(old);
        ASSERT_TRUE(stored) << "umask " << mask;

        struct stat st {};
        ASSERT_EQ(::stat(KeyStore::KeyFilePath().c_str(), &st), 0);
        // Masking with 0777 drops the file type bits that st_mode also carries.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "umask " << mask;
        EXPECT_EQ(st.st_size, static_cast<off_t>(KeyStore::kKeySize));

        EXPECT_TRUE(KeyStore::IsProtected(Prefs::GetString(kPref)));
        EXPECT_EQ(PrefsFile().find(kSecret), std::string::npos)
            << "the preferences file holds the key in clear";
        EXPECT_EQ(KeyStore::GetProtectedString(kPref), kSecret);
    }

    // Each sealing has its own nonce; the key outlives the run.
    auto a = KeyStore::Protect(kSecret, kPref), b = KeyStore::Protect(kSecret, kPref);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    StartEngine();
    EXPECT_EQ(KeyStore::GetProtectedString(kPref), kSecret);
}

TEST_F(KeyStoreTest, AValueLeftInClearIsReadOnceAndSealed) {
    Prefs::SetString(kPref, kSecret);
    ASSERT_TRUE(Prefs::Save());
    // Shows that the clear value really is in the file; without this, the later search that must
    // find nothing would prove nothing.
    ASSERT_NE(PrefsFile().find(kSecret), std::string::npos);

    // The first read has a side effect: it returns the clear value and also seals it in the
    // preferences and in their file, with no Save() by the caller. The second read below goes
    // through the sealed form.
    EXPECT_EQ(KeyStore::GetProtectedString(kPref), kSecret);
    EXPECT_TRUE(KeyStore::IsProtected(Prefs::GetString(kPref)));
    EXPECT_EQ(PrefsFile().find(kSecret), std::string::npos);
    EXPECT_EQ(KeyStore::GetProtectedString(kPref), kSecret);
    EXPECT_FALSE(KeyStore::GetProtectedString("absent").has_value());
}

TEST_F(KeyStoreTest, DamagedOrForeignValuesReadAsNone) {
    auto sealed = KeyStore::Protect(kSecret, kPref);
    ASSERT_TRUE(sealed);
    std::string flipped = *sealed;
    // Swaps the last digit for one that is sure to differ but is still hex, so length and alphabet
    // stay valid and only the content is wrong.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    auto otherName = KeyStore::Protect(kSecret, "qvx_auth_id");
    ASSERT_TRUE(otherName);

    struct Case {
        const char* what;
        std::string stored;
    };
    std::vector<Case> cases = {
        {"one digit changed", flipped},
        {"cut short", sealed->substr(0, sealed->size() - 10)},
        {"odd length", sealed->substr(0, sealed->size() - 1)},
        {"not hex", std::string(KeyStore::kPrefix) + std::string(80, 'z')},
        {"prefix only", std::string(KeyStore::kPrefix)},
        {"sealed under another name", *otherName},
    };
    for (const auto& c : cases) {
        // Without the clear, FindLog could return the line of an earlier case.
        log.clear();
        Prefs::SetString(kPref, c.stored);
        EXPECT_FALSE(KeyStore::GetProtectedString(kPref).has_value()) << c.what;
        const auto* line = FindLog("cannot be opened");
        ASSERT_NE(line, nullptr) << c.what;
        EXPECT_EQ(line->message.find(c.stored), std::string::npos) << "the value reached the log: " << c.what;
    }

    // A value brought from another installation: another key file.
    Prefs::SetString(kPref, *sealed);
    // The file has the right size, so the read fails because the key differs and not because the
    // file looks damaged.
    WriteFile(KeyStore::KeyFilePath(), std::string(KeyStore::kKeySize, 'k'));
    EXPECT_FALSE(KeyStore::GetProtectedString(kPref).has_value());
}

TEST_F(KeyStoreTest, ADamagedKeyFileIsReplacedOnTheNextStore) {
    ASSERT_TRUE(KeyStore::SetProtectedString(kPref, kSecret));
    WriteFile(KeyStore::KeyFilePath(), "short");
    EXPECT_FALSE(KeyStore::GetProtectedString(kPref).has_value());

    ASSERT_TRUE(KeyStore::SetProtectedString(kPref, "new-key"));
    // += appends to the file name itself, where /= would add a path component, so the old key file
    // is looked for beside the new one.
    fs::path aside = KeyStore::KeyFilePath();
    aside += ".damaged";
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_EQ(KeyStore::GetProtectedString(kPref), "new-key");
}
