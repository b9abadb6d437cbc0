// The TCP connection under every protocol client. The owner sets the address, subscribes to the
// events, calls Connect, and calls Update once per frame on the main thread. A reader thread cuts the
// byte stream into frames by the length field of the frame header and queues copies under a lock;
// Update hands them to the owner (`buffer`, `len`, then `onRecvPacket`). Sending writes the frame
// that NET built, blocking. An optional ping measures the round trip.
//
// Threads: only DoRead runs on the reader thread; it alone touches the read buffer, adds to the queue
// under the lock, and writes `Active` and `forcedisconnect` (atomic). Everything else, every event
// included, runs on the main thread.
//
// The real time used by the ping is the engine's real time since start-up, unless a test replaces it
// with SetRealTimeSource.
//
// Bounds: frames held back by SkipFrame wait in a queue of at most kMaxQueuedBytes (each frame
// counted with its bookkeeping); a stream that would pass it is refused like a stream with a bad
// frame length: the transport becomes inactive with a log line and no event, as after a server
// close. A send blocks for at most the socket's send time-out and then fails like any failed send.
//
// Only the game-server transport ends demo recording and playback when it drops: its owner sets
// `gameconnection`, so that a master or service connection dropping leaves a game demo alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/TcpSocket.h"

class BaseClient {
public:
    using MethodContainer = std::function<void()>;

    // Handlers called in the order they were added. A handler may add or remove handlers (itself
    // included) while the event is raised; the change applies from the next raise.
    class Event {
    public:
        int Add(MethodContainer handler);
        void Remove(int token);
        void Raise();

    private:
        std::vector<std::pair<int, MethodContainer>> m_handlers;
        int m_next = 1;
    };

    struct RecvData {
        std::vector<uint8_t> Buffer;  // exactly the frame
        int Len = 0;
        uint8_t cmd = 0;  // the protocol marker
    };

    static constexpr int kReadBufferSize = 102400;
    static constexpr int kConnectTimeoutMs = 2000;
    static constexpr size_t kMaxQueuedBytes = size_t{16} << 20;
    static constexpr size_t kQueuedFrameOverhead = 64;  // a record and its allocation, roughly

    int Rate = 30000;  // the most bytes asked of one socket read
    std::string IP = "127.0.0.1";
    int PORT = 8778;
    int rawIP = 0;         // the IPv4 octets in order, as a little-endian int
    uint16_t rawPort = 0;  // the port with its bytes swapped, to be sent big-endian
    std::atomic<bool> Active{false};
    bool gameconnection = false;  // the game-server transport: drop ends demo recording and playback
    int sendTimeoutMs = engine::TcpSocket::kDefaultSendTimeoutMs;  // taken by the next Connect

    std::vector<uint8_t> buffer;  // the frame being dispatched
    int len = 0;

    Event onRecvPacket;
    Event onConnect;
    Event onDisconnect;
    Event onError;  // for owners to subscribe to; never raised
    Event onPing;

    BaseClient();
    ~BaseClient();
    BaseClient(const BaseClient&) = delete;
    BaseClient& operator=(const BaseClient&) = delete;

    void SetAddr(const std::string& ip, int port);
    // Blocks for up to kConnectTimeoutMs. No event on failure; the owner looks at Active.
    void Connect();
    void Update();
    void cl_send();
    void drop(bool skipevent);
    void CloseClient();
    void SkipFrame();
    void SetCloseConnection();
    bool IsCloseExpected() const { return closeconnection; }
    // The failure path of a send, for an owner that learnt in another way that the connection is
    // gone: error 0 and no event after SetCloseConnection, else error 250 and onDisconnect.
    void ConnectionFailed();
    // True once after an Update that completed a close by the server or a refused stream; cleared
    // by Connect.
    bool TakeServerClose() { return std::exchange(serverclosed, false); }
    // The id of the next frame this Update dispatches after the current one (-1 when none, or when
    // it is no frame of this protocol).
    int NextQueuedId() const;
    // The bytes of frames queued and not yet dispatched (both lists).
    size_t QueuedBytes() const { return queuedBytes; }
    void SetPingThink(float interval, uint8_t cmd);
    int GetPingTime() const { return pingtime; }
    int GetErrorCode() const { return errorcode; }

    // The reader thread's completion of one socket read of n bytes (n == 0: the server closed the
    // stream; n < 0: the read failed). Returns whether reading goes on.
    bool DoRead(const uint8_t* data, int n);

    // The clock of the ping: real time since start-up in seconds. An empty function restores the
    // built-in clock.
    static void SetRealTimeSource(std::function<float()> source);
    static float RealTime();

private:
    void ProcessData();
    void UpdatePing();
    void send_ping();
    void recv_ping();
    bool CutFrames();
    void CloseSocket();

    std::unique_ptr<engine::TcpSocket> client;
    std::atomic<bool> forcedisconnect{false};
    bool closeconnection = false;
    std::mutex TlistLock;
    std::vector<RecvData> Tlist;
    std::deque<RecvData> TCopylist;  // dispatched from the front
    std::atomic<size_t> queuedBytes{0};
    bool serverclosed = false;
    int errorcode = 0;
    bool skipframe = false;
    int processcount = 0;

    std::vector<uint8_t> readBuffer;
    int SplitRead = 0;
    int BytesRead = 0;

    bool pingthink = false;
    uint8_t pingcmd = 101;
    uint8_t pingseq = 0;
    float pingnextsend = 0.0f;
    float pinginterval = 1.0f;
    int pingtime = 0;
};
