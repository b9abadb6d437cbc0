/*
 * Checks the experience-to-level curve, the MD5 hex digest, the number read from a version text
 * and the presence test for stored login data against fixed expected values. The first three need
 * no shared state; the last works on the stored preferences, so it clears them before and after.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/DataUtil.h"
#include "engine/io/KeyStore.h"
#include "engine/io/Prefs.h"

// Level 2 starts at 80 and level 3 at 270, so 100 experience is level 2 with 100 - 80 = 20 gained
// out of a span of 270 - 80 = 190. The curve ends at level 100, even for INT_MAX, and negative
// experience stays on level 1.
TEST(DataUtil, LevelCurve) {
    struct Case {
        int exp, level;
    } cases[] = {{0, 1},        {79, 1},         {80, 2}, {269, 2},     {270, 3},
                 {9999999, 99}, {10000000, 100}, {-5, 1}, {INT_MIN, 1}, {INT_MAX, 100}};
    for (auto& c : cases) EXPECT_EQ(DataUtil::CalcLevel(c.exp), c.level) << c.exp;
    EXPECT_EQ(DataUtil::CalcExp(1), 0);
    EXPECT_EQ(DataUtil::CalcExp(-3), 0);
    EXPECT_EQ(DataUtil::CalcExp(2), 80);
    EXPECT_EQ(DataUtil::CalcNeedExp(0), 80);
    EXPECT_EQ(DataUtil::CalcCurrExp(0), 0);
    EXPECT_EQ(DataUtil::CalcNeedExp(100), 190);
    EXPECT_EQ(DataUtil::CalcCurrExp(100), 20);
    EXPECT_EQ(DataUtil::CalcNeedExp(10000000), 303010);
    EXPECT_EQ(DataUtil::CalcCurrExp(10000000), 0);
    // Level 1 starts at 0, so INT_MIN comes back unchanged instead of overflowing in the
    // subtraction.
    EXPECT_EQ(DataUtil::CalcCurrExp(INT_MIN), INT_MIN);
}

TEST(DataUtil, Md5OfUtf8Text) {
    EXPECT_EQ(DataUtil::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(DataUtil::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // "пароль" in UTF-8
    EXPECT_EQ(DataUtil::Md5Sum("\xd0\xbf\xd0\xb0\xd1\x80\xd0\xbe\xd0\xbb\xd1\x8c"),
              "e242f36f4f95f12966da8fa2efd59992");
    std::string h = DataUtil::Md5Sum("The quick brown fox jumps over the lazy dog");
    EXPECT_EQ(h, "9e107d9d372bb6826bd81d3542a419d6");
    for (char c : h) EXPECT_FALSE(c >= 'A' && c <= 'Z');
}

TEST(DataUtil, BundleIdFromVersionText) {
    // The digits before a capital F are joined, so "1.7.3F2" gives 173, while a lower-case f is
    // skipped like a dot and "1.2f3" gives 123. No digits, or a value above INT_MAX, gives 0.
    struct Case {
        const char* version;
        int id;
    } cases[] = {{"1.7.3F2", 173}, {"1.0.0", 100},     {"abc", 0},
                 {"F123", 0},      {"1.2f3", 123},     {"v2-5F", 25},
                 {"", 0},          {"99999999999", 0}, {"2147483647", 2147483647},
                 {"2147483648", 0}};
    for (auto& c : cases) EXPECT_EQ(DataUtil::BundleIdFromVersion(c.version), c.id) << c.version;
}

TEST(DataUtil, AuthDataNeedsBothKeys) {
    engine::Prefs::DeleteAll();
    EXPECT_FALSE(DataUtil::isAuthData());
    engine::Prefs::SetString("qvx_auth_id", "12");
    EXPECT_FALSE(DataUtil::isAuthData());
    engine::Prefs::SetString("qvx_auth_key", "secret");
    EXPECT_TRUE(DataUtil::isAuthData());
    engine::Prefs::DeleteKey("qvx_auth_id");
    EXPECT_FALSE(DataUtil::isAuthData());
    // A sealed key that does not open counts as none.
    engine::Prefs::SetString("qvx_auth_id", "12");
    engine::Prefs::SetString("qvx_auth_key", std::string(engine::KeyStore::kPrefix) + "00ff");
    EXPECT_FALSE(DataUtil::isAuthData());
    engine::Prefs::DeleteAll();
}
