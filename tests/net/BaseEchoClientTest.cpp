// The UDP request-and-answer transport against a scripted peer on 127.0.0.1: one receipt per send,
// the size and marker filters, the socket made once, and datagrams from strangers refused.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "net/BaseEchoClient.h"
#include "net/NET.h"
#include "tests/support/ScriptedUdpPeer.h"

using testsupport::ScriptedUdpPeer;
using Bytes = std::vector<uint8_t>;

namespace {

class EchoClient : public ::testing::Test {
protected:
    void SetUp() override {
        echo.Set("127.0.0.1", peer.Port());
        echo.onRecvPacket.Add(
            [this] { received.emplace_back(echo.buffer.begin(), echo.buffer.begin() + echo.len); });
    }

    // Builds a presence frame in NET's send buffer and sends it.
    void Send(int id) {
        NET::BEGIN_WRITE(BaseEchoClient::kMarker, static_cast<uint8_t>(id));
        NET::WRITE_LONG(77);
        NET::END_WRITE();
        echo.cl_send();
    }

    // The peer takes the client's next datagram; its source port is where answers go.
    int TakeRequest() {
        auto d = peer.Receive();
        EXPECT_TRUE(d);
        return d ? d->fromPort : 0;
    }

    // Runs Update until `count` datagrams reached the owner or `ms` passed.
    void PumpUntil(size_t count, int ms = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (received.size() < count && std::chrono::steady_clock::now() < deadline) {
            echo.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Waits until the socket's thread used up every armed receipt (or ms passed).
    bool WaitReceiptsUsed(int ms = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (echo.client && echo.client->PendingReceives() > 0) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    ScriptedUdpPeer peer;
    BaseEchoClient echo;
    std::vector<Bytes> received;
};

TEST_F(EchoClient, AnswersAreFilteredBySizeOnReceiptAndByMarkerOnHandOver) {
    struct Case {
        const char* what;
        Bytes answer;
        bool queued;     // reached the queue (gotdata set)
        bool delivered;  // reached the owner
    };
    const Case cases[] = {
        {"3 bytes", {244, 9, 3}, false, false},
        {"4 bytes, marker 244", {244, 9, 4, 0}, true, true},
        {"marker 245", {245, 9, 5, 0, 1}, true, false},
        {"empty", {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        Send(3);
        const int port = TakeRequest();
        ASSERT_TRUE(peer.SendTo(port, c.answer));
        ASSERT_TRUE(WaitReceiptsUsed());
        EXPECT_EQ(echo.gotdata.load(), c.queued);
        echo.Update();
        EXPECT_FALSE(echo.gotdata.load());
        ASSERT_EQ(received.size(), c.delivered ? 1u : 0u);
        if (c.delivered) {
            EXPECT_EQ(received[0], c.answer);
        }
    }
}

TEST_F(EchoClient, EachSendArmsExactlyOneReceipt) {
    Send(1);
    Send(2);
    const int port = TakeRequest();
    EXPECT_EQ(TakeRequest(), port) << "the second send reuses the first socket";
    const Bytes a{244, 1, 4, 0}, b{244, 2, 4, 0}, c{244, 3, 4, 0};
    for (const auto* answer : {&a, &b, &c}) ASSERT_TRUE(peer.SendTo(port, *answer));

    PumpUntil(2);
    ASSERT_EQ(received, (std::vector<Bytes>{a, b}));
    // The third answer waits in the system until a send arms another receipt.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    echo.Update();
    EXPECT_EQ(received.size(), 2u);

    Send(4);
    EXPECT_EQ(TakeRequest(), port);
    PumpUntil(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2], c);
}

TEST_F(EchoClient, FirstSendMakesTheSocketAndSendsTheFrameWhole) {
    EXPECT_EQ(echo.client, nullptr);
    echo.Update();  // nothing came: nothing happens
    EXPECT_TRUE(received.empty());

    Send(7);
    ASSERT_NE(echo.client, nullptr);
    const auto* socket = echo.client.get();
    auto d = peer.Receive();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->bytes, (Bytes{244, 7, 8, 0, 77, 0, 0, 0}));
    EXPECT_EQ(d->fromPort, echo.client->LocalPort());
    Send(7);
    EXPECT_EQ(echo.client.get(), socket);
    EXPECT_TRUE(peer.Receive());
}

TEST_F(EchoClient, DatagramsFromAnotherPortAreNotTaken) {
    Send(5);
    const int port = TakeRequest();
    const Bytes stranger{244, 66, 4, 0}, answer{244, 5, 4, 0};
    ASSERT_TRUE(peer.SendFromStranger(port, stranger));
    ASSERT_TRUE(peer.SendTo(port, answer));
    PumpUntil(1);
    ASSERT_EQ(received, std::vector<Bytes>{answer});
}

TEST_F(EchoClient, AbandonedFrameOrUnparsedAddressSendsNothing) {
    // A frame too long for the send buffer is abandoned by the codec.
    NET::BEGIN_WRITE(BaseEchoClient::kMarker, 1);
    for (int i = 0; i < NET::SENDBUFFER_SIZE; ++i) NET::WRITE_BYTE(i);
    NET::END_WRITE();
    echo.cl_send();
    EXPECT_FALSE(peer.Receive(100));

    echo.Set("not an address", peer.Port());
    EXPECT_FALSE(echo.IpAddr);
    Send(1);
    EXPECT_FALSE(peer.Receive(100));
}

TEST_F(EchoClient, ARefusedPortUsesUpItsReceiptAndANewPeerIsAnsweredOnTheSameSocket) {
    int closedPort = 0;
    {
        ScriptedUdpPeer gone;
        closedPort = gone.Port();
    }
    echo.Set("127.0.0.1", closedPort);
    Send(1);
    ASSERT_NE(echo.client, nullptr);
    EXPECT_TRUE(WaitReceiptsUsed()) << "the refusal ends the receipt";
    echo.Update();
    EXPECT_TRUE(received.empty());

    const auto* socket = echo.client.get();
    echo.Set("127.0.0.1", peer.Port());
    Send(2);
    EXPECT_EQ(echo.client.get(), socket);
    const int port = TakeRequest();
    const Bytes answer{244, 2, 4, 0};
    ASSERT_TRUE(peer.SendTo(port, answer));
    PumpUntil(1);
    EXPECT_EQ(received, std::vector<Bytes>{answer});
}

}  // namespace
