/*
 * Exercises the TCP frame transport from two sides: bytes pushed straight into DoRead without a
 * socket, and real connections to a scripted peer on the loopback address. Received bytes are cut
 * into frames and queued, and the owner gets them only when Update runs, so tests decide when
 * dispatch happens by calling Update or by letting WaitFor pump it. Owner records what the events
 * deliver. Outgoing frames are built in NET's static write buffer, so each must be finished there
 * before cl_send is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Debug.h"
#include "net/BaseClient.h"
#include "net/NET.h"
#include "tests/support/ScriptedTcpPeer.h"

using testsupport::MakeFrame;
using testsupport::ScriptedTcpPeer;

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// A frame with `n` payload bytes that tell it apart from its neighbours.
Bytes Frame(uint8_t id, size_t n, uint8_t marker = 245) {
    // Payload byte i is id + 7 * i cut to eight bits, so Frame(10, 2) carries 10 and 17. With the
    // four header bytes the whole frame is n + 4 bytes long.
    Bytes payload(n);
    for (size_t i = 0; i < n; ++i) payload[i] = static_cast<uint8_t>(id + i * 7);
    return MakeFrame(marker, id, payload);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// What the owner of a transport is handed.
struct Owner {
    // The handlers capture this, so an Owner has to stay where it was built for as long as the
    // client can raise events.
    explicit Owner(BaseClient& c) : cl(c) {
        // Copies the first len bytes, because the client's buffer is a single member that serves
        // one frame after another.
        cl.onRecvPacket.Add([this] { frames.emplace_back(cl.buffer.begin(), cl.buffer.begin() + cl.len); });
        cl.onConnect.Add([this] { ++connects; });
        cl.onDisconnect.Add([this] { ++disconnects; });
        cl.onPing.Add([this] { ++pings; });
    }
    BaseClient& cl;
    std::vector<Bytes> frames;
    int connects = 0;
    int disconnects = 0;
    int pings = 0;
};

// Polls for up to three seconds and returns false on time-out. Without a pump no Update runs,
// which lets a test watch what the reader does by itself; with one, Update runs after each failed
// check, so a condition that already holds triggers no dispatch.
template <typename Pred>
bool WaitFor(Pred pred, BaseClient* pump = nullptr) {
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (!pred()) {
        if (Clock::now() > deadline) return false;
        if (pump) pump->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Only fills NET's write buffer; nothing leaves until the caller runs cl_send.
void SendFrame(uint8_t id, size_t n) {
    NET::BEGIN_WRITE(245, id);
    for (size_t i = 0; i < n; ++i) NET::WRITE_BYTE(static_cast<int>(i));
    NET::END_WRITE();
}

class BaseClientTcp : public ::testing::Test {
protected:
    // The time source is static and shared by all clients, and the ping test installs a lambda
    // that refers to its own local variable, so it must not outlive that test.
    void TearDown() override { BaseClient::SetRealTimeSource(nullptr); }

    // Connect has finished by the time it returns, so Active is checked at once. The peer can
    // accept afterwards because the system completes the handshake for a listening socket.
    void ConnectToPeer() {
        cl.SetAddr("127.0.0.1", peer.Port());
        cl.Connect();
        ASSERT_TRUE(cl.Active);
        ASSERT_TRUE(peer.Accept());
    }

    // Declaration order matters: owner registers its handlers on cl while being constructed, so cl
    // must come first.
    ScriptedTcpPeer peer;
    BaseClient cl;
    Owner owner{cl};
};

}  // namespace

// --- cutting and dispatch, fed straight into the reader's completion (no socket)

TEST(BaseClient, CutsFramesAtEverySplitOfTheStream) {
    const std::vector<Bytes> frames = {Frame(10, 2), Frame(11, 0), Frame(12, 5)};
    const Bytes stream = Concat({frames[0], frames[1], frames[2]});
    const int n = static_cast<int>(stream.size());
    // Every way of delivering the stream in up to three reads, with a dispatch after each read.
    for (int k1 = 0; k1 <= n; ++k1) {
        for (int k2 = k1; k2 <= n; ++k2) {
            SCOPED_TRACE(testing::Message() << "reads end at " << k1 << ", " << k2 << ", " << n);
            BaseClient cl;
            Owner owner(cl);
            cl.Active = true;
            int from = 0;
            for (int to : {k1, k2, n}) {
                // Equal ends would mean an empty read. Skipping them makes the same loops cover
                // delivery in one and in two reads.
                if (to == from) continue;
                ASSERT_TRUE(cl.DoRead(stream.data() + from, to - from));
                from = to;
                cl.Update();
                // Exactly the frames wholly inside what arrived so far.
                size_t whole = 0;
                // Adds up frame sizes while they fit: with 12 bytes in, the ends at 6 and 10 count
                // and the one at 19 does not, so two frames are expected.
                for (int end = 0;
                     whole < frames.size() && end + static_cast<int>(frames[whole].size()) <= to;)
                    end += static_cast<int>(frames[whole++].size());
                ASSERT_EQ(owner.frames.size(), whole);
            }
            EXPECT_EQ(owner.frames, frames);
        }
    }
}

TEST(BaseClient, HandsOverOnlyTcpFramesWhileActive) {
    BaseClient cl;
    Owner owner(cl);
    const Bytes presence = Frame(1, 3, 244), game = Frame(2, 1);
    cl.DoRead(game.data(), static_cast<int>(game.size()));
    cl.Update();
    EXPECT_TRUE(owner.frames.empty()) << "queued while inactive: dropped at dispatch";

    cl.Active = true;
    // The presence frame goes first to show that a frame with marker 244 is passed over without
    // holding up the 245 frame behind it.
    const Bytes stream = Concat({presence, game});
    cl.DoRead(stream.data(), static_cast<int>(stream.size()));
    cl.Update();
    EXPECT_EQ(owner.frames, std::vector<Bytes>{game});
}

TEST(BaseClient, SkipFrameHoldsTheRestInFrontOfNewArrivals) {
    BaseClient cl;
    Owner owner(cl);
    cl.Active = true;
    bool skipFirst = true;
    // Registered after Owner's handler, so frame a is recorded before SkipFrame ends the dispatch.
    // The next Update must then deliver b and c ahead of the newly arrived d.
    cl.onRecvPacket.Add([&] {
        if (skipFirst) cl.SkipFrame();
        skipFirst = false;
    });
    const Bytes a = Frame(1, 1), b = Frame(2, 1), c = Frame(3, 1), d = Frame(4, 1);
    const Bytes first = Concat({a, b, c});
    cl.DoRead(first.data(), static_cast<int>(first.size()));
    cl.Update();
    EXPECT_EQ(owner.frames, std::vector<Bytes>{a});
    cl.DoRead(d.data(), static_cast<int>(d.size()));
    cl.Update();
    EXPECT_EQ(owner.frames, (std::vector<Bytes>{a, b, c, d}));
}

TEST(BaseClient, EventHandlersMayChangeTheListWhileRaised) {
    BaseClient::Event e;
    std::vector<int> calls;
    int self = 0;
    // The handler needs its own id to remove itself, and that id exists only once Add returns,
    // hence the capture by reference. A raise runs the list as it stood at its start: the first
    // gives 1, 2 and the second 2, 3.
    self = e.Add([&] {
        calls.push_back(1);
        e.Remove(self);
        e.Add([&] { calls.push_back(3); });
    });
    e.Add([&] { calls.push_back(2); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
}

TEST(BaseClient, SetAddrKeepsTheAddressForTheWire) {
    BaseClient cl;
    cl.SetAddr("10.1.2.3", 50000);
    EXPECT_EQ(cl.IP, "10.1.2.3");
    EXPECT_EQ(cl.PORT, 50000);
    NET::BEGIN_WRITE();
    // The address and port must come out in network order: 50000 is 0xC350, so C3 goes first,
    // unlike the length in a frame header, whose low byte leads. BEGIN_WRITE without arguments
    // adds no header, so exactly six bytes result.
    NET::WRITE_LONG(cl.rawIP);
    NET::WRITE_SHORT(cl.rawPort);
    const auto d = NET::WRITE_DATA();
    EXPECT_EQ(Bytes(d.begin(), d.begin() + NET::WRITE_LEN()), (Bytes{10, 1, 2, 3, 0xC3, 0x50}));
}

// --- over TCP against a scripted peer on 127.0.0.1

TEST_F(BaseClientTcp, ReceivesAStreamSplitAtEveryPoint) {
    ConnectToPeer();
    const std::vector<Bytes> frames = {Frame(20, 3), Frame(21, 0), Frame(22, 6)};
    const Bytes stream = Concat({frames[0], frames[1], frames[2]});
    peer.RunAsync([&](ScriptedTcpPeer& p) {
        for (size_t k = 1; k < stream.size(); ++k) {
            p.Send(std::span(stream).first(k));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // give the reader its own read
            p.Send(std::span(stream).subspan(k));
        }
    });
    // The stream is 7 + 4 + 10 = 21 bytes, split after byte 1 to 20, which makes 20 rounds of
    // three frames, or 60. The pause only makes separate reads likely; the expected frames are the
    // same if reads merge.
    const size_t expected = frames.size() * (stream.size() - 1);
    ASSERT_TRUE(WaitFor([&] { return owner.frames.size() >= expected; }, &cl));
    peer.Join();
    ASSERT_EQ(owner.frames.size(), expected);
    for (size_t i = 0; i < expected; ++i) ASSERT_EQ(owner.frames[i], frames[i % 3]) << "frame " << i;
}

TEST_F(BaseClientTcp, ReceivesManyFramesAndTheLargestFrameInOneWrite) {
    ConnectToPeer();
    std::vector<Bytes> frames;
    for (int i = 0; i < 100; ++i)
        frames.push_back(Frame(static_cast<uint8_t>(i), static_cast<size_t>(i % 9)));
    // The 16-bit length field counts the header too, so 65531 payload bytes give the largest
    // length, 65535. The small frame after it shows that cutting resumes at the right byte.
    frames.push_back(Frame(200, 65535 - 4));
    frames.push_back(Frame(201, 2));
    Bytes stream;
    for (const auto& f : frames) stream.insert(stream.end(), f.begin(), f.end());
    ASSERT_TRUE(peer.Send(stream));
    ASSERT_TRUE(WaitFor([&] { return owner.frames.size() >= frames.size(); }, &cl));
    EXPECT_EQ(owner.frames, frames);
    EXPECT_TRUE(cl.Active);
}

TEST_F(BaseClientTcp, ServerCloseMakesInactiveWithoutAnEvent) {
    ConnectToPeer();
    peer.Send(Concat({Frame(1, 2), Frame(2, 2)}));
    peer.EndStream();
    // No pump is passed on purpose: an Update before the close is noticed could hand over the two
    // queued frames.
    ASSERT_TRUE(WaitFor([&] { return !cl.Active; }));
    EXPECT_FALSE(peer.WaitClosed(50)) << "the socket stays until the next Update";
    cl.Update();
    EXPECT_TRUE(peer.WaitClosed());
    EXPECT_TRUE(owner.frames.empty()) << "frames queued before the close are not handed over";
    EXPECT_EQ(owner.disconnects, 0);
    EXPECT_EQ(cl.GetErrorCode(), 0);
    SendFrame(5, 1);
    cl.cl_send();  // inactive: dropped without a trace
    EXPECT_EQ(cl.GetErrorCode(), 0);
    EXPECT_EQ(owner.disconnects, 0);
}

TEST_F(BaseClientTcp, RefusesFrameLengthsBelowTheHeader) {
    // A length includes its own four header bytes, so 0 to 3 cannot be valid, and a length of 0
    // would never move the cutter forward.
    for (uint8_t badLen = 0; badLen < 4; ++badLen) {
        SCOPED_TRACE(testing::Message() << "length " << int(badLen));
        BaseClient c;
        Owner o(c);
        c.SetAddr("127.0.0.1", peer.Port());
        c.Connect();
        ASSERT_TRUE(c.Active);
        ASSERT_TRUE(peer.Accept());
        peer.Send(Concat({Frame(1, 1), Bytes{245, 9, badLen, 0, 1, 2, 3, 4}, Frame(2, 1)}));
        ASSERT_TRUE(WaitFor([&] { return !c.Active; })) << "the reader must not stall";
        c.Update();
        EXPECT_TRUE(o.frames.empty());
        EXPECT_EQ(o.disconnects, 0);
        EXPECT_TRUE(peer.WaitClosed()) << "the connection is closed as after a server close";
    }
}

TEST_F(BaseClientTcp, FailedSendReportsAndDrops) {
    struct Case {
        const char* name;
        bool expectClose;
        int errorcode;
        int disconnects;
    };
    const Case cases[] = {{"unexpected", false, 250, 1}, {"after SetCloseConnection", true, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseClient t;
        Owner o(t);
        t.SetAddr("127.0.0.1", peer.Port());
        t.Connect();
        ASSERT_TRUE(peer.Accept());
        // Announces that the connection is about to end, so it has to precede the reset. The same
        // failed send then still clears Active, but leaves the error code at 0 and raises no
        // event.
        if (c.expectClose) t.SetCloseConnection();
        peer.Reset();
        // The first send may still go out before the reset arrives; one of the next ones fails.
        for (int i = 0; i < 300 && t.Active; ++i) {
            SendFrame(3, 8);
            t.cl_send();
            if (t.Active) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(t.Active);
        EXPECT_EQ(t.GetErrorCode(), c.errorcode);
        EXPECT_EQ(o.disconnects, c.disconnects);
    }
}

TEST_F(BaseClientTcp, FrameTooLongForTheSendBufferIsNotSent) {
    ConnectToPeer();
    NET::BEGIN_WRITE(245, 30);
    // 9000 characters do not fit NET's send buffer, while the 8000-byte payloads used further down
    // do. The failure surfaces in cl_send, with the same code 250 and single event as a failed
    // send.
    NET::WRITE_STRING(std::string(9000, 't'));  // e.g. an oversized platform token
    NET::END_WRITE();
    cl.cl_send();
    EXPECT_EQ(cl.GetErrorCode(), 250);
    EXPECT_EQ(owner.disconnects, 1);
    EXPECT_FALSE(cl.Active);
    EXPECT_TRUE(peer.Receive(1).empty()) << "the stream ends without a byte of the frame";
}

TEST_F(BaseClientTcp, PingMeasuresTheRoundTrip) {
    // The clock reads this variable by reference, so assigning to it moves time for the client
    // without any waiting.
    float now = 10.0f;
    BaseClient::SetRealTimeSource([&] { return now; });
    cl.SetPingThink(1.0f, 101);
    ConnectToPeer();

    cl.Update();
    auto ping = peer.ReceiveFrame();
    ASSERT_TRUE(ping);
    NET::BEGIN_READ(*ping, static_cast<int>(ping->size()), 0);
    EXPECT_EQ(NET::READ_BYTE(), 245);
    EXPECT_EQ(NET::READ_BYTE(), 101);
    // Nine bytes: four of header, one sequence number and a four-byte float holding the time of
    // sending.
    EXPECT_EQ(NET::READ_SHORT(), 9);
    EXPECT_EQ(NET::READ_BYTE(), 1);
    EXPECT_EQ(NET::READ_FLOAT(), 10.0f);

    now = 10.25f;  // not yet time for the next ping
    peer.Send(*ping);
    ASSERT_TRUE(WaitFor([&] { return owner.pings == 1; }, &cl));
    // The answer carries 10.0 and arrives at 10.25, which makes 250 milliseconds.
    EXPECT_EQ(cl.GetPingTime(), 250);
    EXPECT_EQ(owner.frames.size(), 1u) << "the owner sees the answer too";

    now = 11.5f;
    cl.Update();
    auto second = peer.ReceiveFrame();
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)[4], 2);
    peer.Send(*ping);  // an answer to the older ping
    ASSERT_TRUE(WaitFor([&] { return owner.pings == 2; }, &cl));
    // The answer has sequence 1 while ping 2 is outstanding. It still raises onPing, but the
    // reported time is 999, not the 1500 milliseconds since that ping left.
    EXPECT_EQ(cl.GetPingTime(), 999);

    // The sequence runs 1..255 and starts again at 1.
    std::vector<int> seqs;
    for (int i = 0; i < 254; ++i) {
        // Each step is longer than the one-second interval, so every Update sends one ping.
        // Numbering goes on from 3, so index 252 holds 255 and index 253 holds 1, with 0 left out.
        now += 1.5f;
        cl.Update();
        auto f = peer.ReceiveFrame();
        ASSERT_TRUE(f);
        seqs.push_back((*f)[4]);
    }
    EXPECT_EQ(seqs[252], 255);
    EXPECT_EQ(seqs[253], 1);
}

TEST_F(BaseClientTcp, ConnectWhileConnectedDoesNothing) {
    ConnectToPeer();
    cl.Connect();
    EXPECT_TRUE(cl.Active);
    EXPECT_EQ(owner.connects, 1);
    EXPECT_FALSE(peer.Accept(100)) << "no second connection";
}

TEST_F(BaseClientTcp, ConnectRefusedStaysInactiveWithoutAnEvent) {
    cl.SetAddr("127.0.0.1", peer.Port());
    // The port was read while the peer still listened, so the client now dials a port that has
    // just been closed.
    peer.StopListening();
    cl.Connect();
    EXPECT_FALSE(cl.Active);
    EXPECT_EQ(owner.connects, 0);
    EXPECT_EQ(owner.disconnects, 0);
}

TEST_F(BaseClientTcp, ReconnectAfterDropStartsClean) {
    ConnectToPeer();
    cl.drop(false);
    EXPECT_FALSE(cl.Active);
    EXPECT_EQ(owner.disconnects, 1);
    EXPECT_TRUE(peer.WaitClosed());

    // What the old connection left behind: a whole frame not yet dispatched and half of the next one.
    const Bytes leftover = Concat({Frame(1, 2), Bytes{245, 2}});
    // Connect has to discard both parts. A kept whole frame would be handed over first, and the
    // kept 245, 2 would take the next bytes, 245 and 7, as a length of 2037 and wait for data that
    // never comes.
    cl.DoRead(leftover.data(), static_cast<int>(leftover.size()));

    cl.Connect();
    ASSERT_TRUE(cl.Active);
    EXPECT_EQ(owner.connects, 2);
    ASSERT_TRUE(peer.Accept());
    const Bytes fresh = Frame(7, 3);
    peer.Send(fresh);
    ASSERT_TRUE(WaitFor([&] { return !owner.frames.empty(); }, &cl));
    EXPECT_EQ(owner.frames, std::vector<Bytes>{fresh});
}

TEST_F(BaseClientTcp, ReconnectsAfterAServerCloseBeforeAnyUpdate) {
    ConnectToPeer();
    peer.Close();
    ASSERT_TRUE(WaitFor([&] { return !cl.Active; }));
    // No Update has run since the close, so Connect itself must deal with the old socket. The
    // later Update checks that no leftover close request is applied to the new one.
    cl.Connect();
    EXPECT_TRUE(cl.Active);
    EXPECT_EQ(owner.connects, 2);
    ASSERT_TRUE(peer.Accept());
    peer.Send(Frame(3, 1));
    ASSERT_TRUE(WaitFor([&] { return owner.frames.size() == 1; }, &cl));
    cl.Update();
    EXPECT_TRUE(cl.Active) << "the old close does not reach the new connection";
}

TEST_F(BaseClientTcp, FramesHeldBackWithoutEndAreRefusedAtTheQueueCap) {
    std::vector<std::string> lines;
    const int token = engine::Debug::Subscribe(
        [&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    // Like the game client's avatar messages: each holds the frames behind it back to the next Update.
    cl.onRecvPacket.Add([this] {
        // With this in place an Update hands over at most one of these frames, far fewer than the
        // peer can send meanwhile, so the queue grows.
        if (cl.buffer[1] == 2) cl.SkipFrame();
    });
    ConnectToPeer();
    peer.RunAsync([](ScriptedTcpPeer& p) {
        // Each frame is 1004 bytes and a burst 64,256. The 4096 bursts, about 263 MB, are just an
        // upper bound, as Send fails once the client has closed.
        const Bytes f = Frame(2, 1000);
        Bytes burst;
        for (int i = 0; i < 64; ++i) burst.insert(burst.end(), f.begin(), f.end());
        // Until the client closes the connection (far past the cap), or long past it.
        for (int i = 0; i < 4096 && p.Send(burst); ++i) {
        }
    });
    size_t most = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            most = std::max(most, cl.QueuedBytes());
            return !cl.Active;
        },
        &cl));
    // WaitFor returns without a last Update, and the socket is closed only in Update. Joining
    // first could wait on a peer still blocked in Send.
    cl.Update();
    peer.Join();
    engine::Debug::Unsubscribe(token);
    EXPECT_LE(most, BaseClient::kMaxQueuedBytes);
    EXPECT_GT(most, BaseClient::kMaxQueuedBytes / 2) << "the frames did pile up";
    EXPECT_EQ(owner.disconnects, 0) << "refused like a bad frame length: no event";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("bytes of frames waiting, closing the connection") != std::string::npos;
    }));
    // The refusal is reported through the same flag as a close by the server, although the client
    // ended the connection.
    EXPECT_TRUE(cl.TakeServerClose());
    const size_t handed = owner.frames.size();
    for (int i = 0; i < 5; ++i) cl.Update();
    EXPECT_EQ(owner.frames.size(), handed) << "nothing of the refused stream is handed over";
}

TEST_F(BaseClientTcp, SendToAServerThatStopsReadingFailsLikeAnyFailedSend) {
    // Shortens the wait for the one send that blocks, which keeps the test quick.
    cl.sendTimeoutMs = 200;
    ConnectToPeer();
    // The peer never reads: once the system buffers are full a send waits for the time-out.
    for (int i = 0; i < 20000 && cl.Active; ++i) {
        // Up to 20000 frames of 8004 bytes, about 160 MB, are offered so that the system's buffers
        // fill up and a send has to wait.
        SendFrame(3, 8000);
        cl.cl_send();
    }
    EXPECT_FALSE(cl.Active);
    EXPECT_EQ(cl.GetErrorCode(), 250);
    EXPECT_EQ(owner.disconnects, 1);
}
