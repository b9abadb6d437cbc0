// The platform sign-in: the token split of the master login.
#include <gtest/gtest.h>

#include "social/PlatformAuth.h"

// The cut falls after exactly 1000 characters: 1001 gives 1000 and 1, while 1000 leaves the second
// part empty. Both parts joined must equal the token, so no character is lost or doubled.
TEST(PlatformAuth, TokenSplitsAtOneThousandCharacters) {
    struct Case {
        size_t length;
        size_t first, rest;
    };
    for (auto c :
         std::vector<Case>{{0, 0, 0}, {999, 999, 0}, {1000, 1000, 0}, {1001, 1000, 1}, {2500, 1000, 1500}}) {
        std::string token;
        for (size_t i = 0; i < c.length; ++i) token.push_back(static_cast<char>('a' + i % 26));
        auto [first, rest] = PlatformAuth::SplitToken(token);
        EXPECT_EQ(first.size(), c.first) << c.length;
        EXPECT_EQ(rest.size(), c.rest) << c.length;
        EXPECT_EQ(first + rest, token);
    }
}
