// The word filter: masking, the protected words, what counts as bad, and matching that no locale
// can change.
#include <gtest/gtest.h>

#include <clocale>

#include "core/AM.h"

namespace {

struct Case {
    const char* in;
    const char* out;
    bool bad;
};

const Case kCases[] = {
    {"", "", false},
    {"hello world", "hello world", false},
    {"you ASS", "you ***", true},
    {"classic", "cl***ic", true},    // found inside longer words
    {"cockfoam", "********", true},  // the longer word first
    {"asshole", "*******", true},
    {"подстрахуй", "подстрахуй", false},  // protected words contain masked ones
    {"рубля", "рубля", false},
    {"ПОДСТРАХУЙ Рубля", "ПОДСТРАХУЙ Рубля", false},
    {"podstrahui rublya", "podstrahui rublya", false},
    {"подстрахуйбля", "подстрахуй***", true},  // protection covers only the protected word
    {"rublyasuka", "rublya****", true},
    {"Сука", "****", true},
    {"HUI", "***", true},  // "I" is always "i"
    {"HUİ", "***", true},
    {"***", "***", true},  // typed "*" counts as masked
    {"a*b", "a*b", false},
    {"ok ** x", "ok ** x", false},
    {"_strah_ ass", "_strah_ ***", true},  // the placeholders of protection are just text
    {"_en^rub_ shit", "_en^rub_ ****", true},
    {"\xFF"
     "ass\xFE",
     "\xFF***\xFE", true},  // bytes that are no UTF-8 are kept
    {"ё fuck ж", "ё **** ж", true},
};

TEST(AM, MasksTheTableAndJudgesTheText) {
    for (const Case& c : kCases) {
        int before = AM::GetBadCount();
        EXPECT_EQ(AM::Validate(c.in), c.out) << c.in;
        EXPECT_EQ(AM::isBadMessage(), c.bad) << c.in;
        EXPECT_EQ(AM::GetBadCount(), before + (c.bad ? 1 : 0)) << c.in;
    }
}

TEST(AM, BadCountOnlyGrows) {
    int start = AM::GetBadCount();
    AM::Validate("shit");
    AM::Validate("fine");
    EXPECT_FALSE(AM::isBad);
    AM::Validate("bitch");
    EXPECT_EQ(AM::GetBadCount(), start + 2);
}

TEST(AM, LowerCaseTableIgnoresTheLocale) {
    // Where the machine has a Turkish locale, it is in force for the checks below.
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    struct Pair {
        char32_t upper, lower;
    } pairs[] = {
        {U'I', U'i'}, {U'İ', U'i'}, {U'ı', U'ı'}, {U'Z', U'z'}, {U'Ä', U'ä'}, {U'×', U'×'},
        {U'А', U'а'}, {U'Я', U'я'}, {U'Ё', U'ё'}, {U'Ї', U'ї'}, {U'*', U'*'}, {U'ж', U'ж'},
    };
    for (const auto& p : pairs) EXPECT_EQ(AM::ToLower(p.upper), p.lower) << static_cast<uint32_t>(p.upper);
    EXPECT_EQ(AM::Validate("PIDOR"), "*****");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
