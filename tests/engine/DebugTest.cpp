/*
 * Checks that a log subscriber gets each line with its formatted text and type until its token is
 * unsubscribed, and that it may unsubscribe from inside its own callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/Debug.h"

using engine::Debug;
using engine::LogType;

TEST(Debug, SubscribersSeeEveryLineWithItsTypeUntilUnsubscribed) {
    std::vector<std::pair<std::string, LogType>> seen;
    int token = Debug::Subscribe(
        [&](const std::string& m, const std::string&, LogType t) { seen.emplace_back(m, t); });
    Debug::Log("plain");
    Debug::LogWarningf("warn {}", 7);
    Debug::LogError("bad");
    Debug::Unsubscribe(token);
    Debug::Log("after");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("plain"), LogType::Log));
    EXPECT_EQ(seen[1], std::make_pair(std::string("warn 7"), LogType::Warning));
    EXPECT_EQ(seen[2], std::make_pair(std::string("bad"), LogType::Error));
}

TEST(Debug, SubscriberMayUnsubscribeItselfWhileCalled) {
    int calls = 0;
    int token = 0;
    token = Debug::Subscribe([&](const std::string&, const std::string&, LogType) {
        // The token is captured by reference: Subscribe's result is assigned after the lambda is
        // made, and the callback reads it when called.
        ++calls;
        Debug::Unsubscribe(token);
    });
    Debug::Log("one");
    Debug::Log("two");
    EXPECT_EQ(calls, 1);
}
