// The console words that talk to a scripted game server on 127.0.0.1: "cmd" sends the words after
// it each with a trailing space, "ctest" a chat line, and both alone or in the wrong form send
// nothing; "netstatus" and the offline-only words see the open connection.
#include <gtest/gtest.h>

#include "core/Console.h"
#include "tests/net/GameClientTestUtil.h"

namespace {

class ConsoleNet : public gctest::GameClientFixture {
protected:
    // The next frame's id and its text field after `skip` bytes of other fields.
    static std::pair<int, std::string> IdAndText(const gctest::Bytes& f, size_t skip = 0) {
        std::string s;
        for (size_t i = 4 + skip; i < f.size() && f[i] != 0; ++i) s.push_back(static_cast<char>(f[i]));
        return {f[1], s};
    }
};

TEST_F(ConsoleNet, WordsThatSendToTheGameServer) {
    testsupport::ScriptedTcpPeer peer;
    ConnectTo(peer);
    ReceiveIds(peer);  // the join

    Console::Command("cmd");
    Console::Command("cmd kick 3");
    auto f = peer.ReceiveFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(IdAndText(*f), (std::pair<int, std::string>{11, "kick 3 "}));
    EXPECT_EQ(f->size(), 4u + 7u + 1u);

    Console::Command("ctest");
    f = peer.ReceiveFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[4], 0);  // to all
    EXPECT_EQ(IdAndText(*f, 1), (std::pair<int, std::string>{4, "<b>test</b> test test chat\n"}));

    Console::Command("netstatus");
    EXPECT_EQ(Console::loglist.back(), "NETWORK STATUS: True");
    Console::Command("clientstatus");
    EXPECT_EQ(Console::loglist.back(), "client status: isConnected True isOffline False");
    EXPECT_TRUE(ReceiveIds(peer).empty());
}

}  // namespace
