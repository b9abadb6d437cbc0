// The loopback guard of the engine's sockets: every test runs with it on (the test main turns it on),
// so a peer outside 127.0.0.0/8 is refused before anything leaves, with a log line; loopback peers
// work as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Debug.h"
#include "engine/net/LoopbackOnly.h"
#include "engine/net/TcpSocket.h"
#include "engine/net/UdpSocket.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "tests/support/ScriptedUdpPeer.h"

namespace {

// Collects the engine's log messages while a test runs, so that a refusal can be told from an
// ordinary failed connection, which also returns false.
class LoopbackGuard : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test here tries an
        // outside address with the guard off.
        ASSERT_TRUE(engine::LoopbackOnly::Enabled()) << "the test main turns the guard on";
        m_token = engine::Debug::Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    }
    // The subscribed lambda holds this, so it has to be removed before the fixture object is
    // destroyed.
    void TearDown() override { engine::Debug::Unsubscribe(m_token); }
    bool Refused(const std::string& target) const {
        for (const auto& l : lines)
            if (l.find(target + " refused, only loopback peers") != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int m_token = 0;
};

}  // namespace

TEST_F(LoopbackGuard, TcpRefusesEveryOtherAddressWithoutTrying) {
    // Covers forms that a plain prefix check could miss: the unspecified address, an IPv4 address
    // mapped into IPv6, and a host name. The log line is expected to show the host as the caller
    // wrote it.
    for (const char* host :
         {"10.0.0.1", "192.168.1.20", "0.0.0.0", "::ffff:10.0.0.1", "2001:db8::1", "server.example"}) {
        SCOPED_TRACE(host);
        lines.clear();
        engine::TcpSocket s;
        EXPECT_FALSE(s.Connect(host, 30001, 2000));
        EXPECT_FALSE(s.IsConnected());
        EXPECT_TRUE(Refused(std::string(host) + ":30001"));
    }
}

TEST_F(LoopbackGuard, TcpStillReachesLoopbackPeers) {
    testsupport::ScriptedTcpPeer peer;
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        engine::TcpSocket s;
        ASSERT_TRUE(s.Connect(host, peer.Port(), 2000));
        EXPECT_TRUE(peer.Accept());
        const uint8_t b[] = {1, 2, 3};
        EXPECT_TRUE(s.Send(b));
        EXPECT_EQ(peer.Receive(3), std::vector<uint8_t>(b, b + 3));
    }
    // Neither connection may log anything, so a loopback peer causes no false refusal.
    EXPECT_TRUE(lines.empty());
}

TEST_F(LoopbackGuard, UdpRefusesOtherPeersAndKeepsLoopbackOnes) {
    const auto far = engine::UdpSocket::ParseAddress("10.0.0.1");
    ASSERT_TRUE(far);
    engine::UdpSocket s;
    EXPECT_FALSE(s.Open({*far, 40000}, 100, [](const uint8_t*, int) {}));
    EXPECT_FALSE(s.IsOpen());
    EXPECT_TRUE(Refused("10.0.0.1:40000"));

    testsupport::ScriptedUdpPeer peer;
    const auto home = engine::UdpSocket::ParseAddress("127.0.0.1");
    // The same socket object opens here after its refused Open, so a refusal must leave it usable.
    ASSERT_TRUE(s.Open({*home, static_cast<uint16_t>(peer.Port())}, 100, [](const uint8_t*, int) {}));
    // The refusal above has the same target text and would satisfy the next check by itself.
    lines.clear();
    EXPECT_FALSE(s.Connect({*far, 40000})) << "an open socket cannot be pointed away either";
    EXPECT_TRUE(Refused("10.0.0.1:40000"));
    const uint8_t b[] = {7};
    // After the refused Connect the socket must still send to its first peer, which the receive
    // below confirms.
    EXPECT_TRUE(s.Send(b));
    ASSERT_TRUE(peer.Receive());
}
