/*
 * Runs a TCP client socket against a scripted peer on the loopback address. The usual order is
 * Connect, then Accept on the peer, then StartReceive, whose reader thread hands data to a Reads
 * object while the test thread waits on its condition variable. Counting open descriptors before
 * and after a connect shows whether a failed one leaves anything behind. The other cases cover the
 * end of a stream from either side and a send that cannot finish.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/net/TcpSocket.h"
#include "tests/support/ScriptedTcpPeer.h"

using engine::TcpSocket;
using testsupport::ScriptedTcpPeer;

namespace {

// Counts the entries of /proc/self/fd, which exists on Linux. The iterator's own descriptor is in
// each count, so only the difference between two calls means anything.
int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// What the reader thread delivered, for the test thread to wait on.
struct Reads {
    // Guards bytes and ends, which the reader thread writes while the test thread waits.
    std::mutex m;
    std::condition_variable cv;
    std::vector<uint8_t> bytes;
    int ends = 0;  // calls with n <= 0

    TcpSocket::ReadHandler Handler() {
        return [this](const uint8_t* data, int n) {
            std::lock_guard<std::mutex> lock(m);
            if (n > 0) {
                bytes.insert(bytes.end(), data, data + n);
            } else {
                ++ends;
            }
            cv.notify_all();
            return true;
        };
    }
    template <typename Pred>
    bool Wait(Pred pred) {
        std::unique_lock<std::mutex> lock(m);
        // Returns the predicate's last value, so a time-out gives false. The predicate runs with
        // the lock held and may read the fields directly.
        return cv.wait_for(lock, std::chrono::seconds(3), pred);
    }
};

}  // namespace

TEST(TcpSocket, FailedConnectLeavesNoDescriptorOpen) {
    // Refused: nothing listens on the port.
    {
        // Listening and stopping again yields a port number that was just in use and now has no
        // listener.
        ScriptedTcpPeer closed;
        const int port = closed.Port();
        closed.StopListening();
        const int before = OpenDescriptors();
        TcpSocket s;
        EXPECT_FALSE(s.Connect("127.0.0.1", port, 500));
        EXPECT_FALSE(s.IsConnected());
        EXPECT_EQ(OpenDescriptors(), before);
    }
    // Timed out: a listener that never accepts has its queue full after a connection or two, and
    // later connects go unanswered.
    ScriptedTcpPeer full(0);
    // Keeps the sockets that got through open while later connects are tried.
    std::vector<std::unique_ptr<TcpSocket>> queued;
    bool timedOut = false;
    for (int i = 0; i < 8 && !timedOut; ++i) {
        auto s = std::make_unique<TcpSocket>();
        // Counted anew in each round, since every queued socket holds a descriptor of its own.
        const int before = OpenDescriptors();
        if (s->Connect("127.0.0.1", full.Port(), 200)) {
            queued.push_back(std::move(s));
        } else {
            timedOut = true;
            EXPECT_EQ(OpenDescriptors(), before);
        }
    }
    EXPECT_TRUE(timedOut);
}

TEST(TcpSocket, SendsAndReadsUntilThePeerEndsTheStream) {
    ScriptedTcpPeer peer;
    TcpSocket s;
    ASSERT_TRUE(s.Connect("127.0.0.1", peer.Port(), 1000));
    ASSERT_TRUE(peer.Accept());
    Reads reads;
    ASSERT_TRUE(s.StartReceive(16, reads.Handler()));

    const std::vector<uint8_t> out = {1, 2, 3, 4, 5};
    ASSERT_TRUE(s.Send(out));
    EXPECT_EQ(peer.Receive(out.size()), out);

    std::vector<uint8_t> in(100);
    // The values 0 to 99 all differ, so a lost, doubled or swapped byte shows in the comparison.
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i);
    peer.Send(in);
    peer.Close();
    // The peer closes right after sending, so the end must be reported once and only after all 100
    // bytes.
    ASSERT_TRUE(reads.Wait([&] { return reads.ends == 1; }));
    EXPECT_EQ(reads.bytes, in);
    EXPECT_FALSE(s.IsConnected());
}

TEST(TcpSocket, OwnCloseIsNotReportedAsAnEndOfStream) {
    ScriptedTcpPeer peer;
    // Declared outside the block so that it outlives the socket whose reader thread writes to it.
    Reads reads;
    {
        TcpSocket s;
        ASSERT_TRUE(s.Connect("127.0.0.1", peer.Port(), 1000));
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(s.StartReceive(16, reads.Handler()));
        s.Close();  // returns after the reader thread has finished
        EXPECT_FALSE(s.IsConnected());
        EXPECT_FALSE(s.Send(std::vector<uint8_t>{1}));
    }
    EXPECT_EQ(reads.ends, 0);
    EXPECT_TRUE(peer.WaitClosed());
}

TEST(TcpSocket, SendToAPeerThatStopsReadingFailsWithinTheTimeOut) {
    ScriptedTcpPeer peer;
    TcpSocket s;
    ASSERT_TRUE(s.Connect("127.0.0.1", peer.Port(), 1000));
    ASSERT_TRUE(peer.Accept());
    s.SetSendTimeout(200);
    // Far more than the system buffers of both ends hold: the peer never reads.
    const std::vector<uint8_t> flood(size_t{64} << 20, 0x5a);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.Send(flood));
    // The bound is far wider than the 200 ms time-out, to allow for a slow machine while still
    // catching a send that blocks.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(s.IsConnected()) << "a stream cut mid-frame counts as broken";
}
