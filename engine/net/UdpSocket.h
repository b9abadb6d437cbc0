// A UDP socket bound to one peer (Linux). Sending never blocks: a datagram is handed to the system
// or lost. Receiving is armed one datagram at a time: each ArmReceive lets the background thread
// take exactly one more datagram and hand it to the callback; datagrams that arrive while nothing is
// armed wait in the system's queue for the next arming. An armed receipt that sees nothing within
// the time-out lapses, so a silent peer never piles up receipts.
//
// The socket is connected to its peer, so the system delivers only datagrams from that address and
// port; anyone else's are discarded. Close (also run by the destructor) wakes and joins the thread:
// once it returns the callback is never called again. Under LoopbackOnly a peer outside 127.0.0.0/8
// is refused (Open and Connect fail with a log line, Send sends nothing).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace engine {

// An IPv4 address and port, both in host order.
struct UdpEndPoint {
    uint32_t address = 0;
    uint16_t port = 0;
    bool operator==(const UdpEndPoint&) const = default;
};

class UdpSocket {
public:
    // Runs on the receiving thread with one whole datagram (n may be 0: an empty datagram).
    using ReceiveHandler = std::function<void(const uint8_t* data, int n)>;

    static constexpr int kMaxDatagram = 65536;

    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // A dotted IPv4 address ("127.0.0.1"); nullopt for anything else (no name lookup).
    static std::optional<uint32_t> ParseAddress(const std::string& text);

    // Makes a non-blocking socket with send and receive time-outs of timeoutMs, connects it to the
    // peer and starts the receiving thread. False (and nothing open) when any step fails.
    bool Open(const UdpEndPoint& peer, int timeoutMs, ReceiveHandler handler);
    bool IsOpen() const { return m_fd >= 0; }
    // Points an open socket at another peer.
    bool Connect(const UdpEndPoint& peer);
    const UdpEndPoint& Peer() const { return m_peer; }
    // The local port the system chose (0 when not open).
    int LocalPort() const;

    // One datagram to the peer; false when the system did not take it whole.
    bool Send(std::span<const uint8_t> data);
    // Lets the receiving thread take one more datagram.
    void ArmReceive();
    // Receipts armed and not yet used or lapsed.
    int PendingReceives() const;

    void Close();

private:
    void Run();

    int m_fd = -1;
    int m_wake = -1;  // eventfd: wakes the thread on arming and on close
    int m_timeoutMs = 5000;
    UdpEndPoint m_peer;
    ReceiveHandler m_handler;
    std::thread m_thread;
    std::atomic<bool> m_closing{false};
    mutable std::mutex m_lock;
    std::deque<std::chrono::steady_clock::time_point> m_armed;  // deadlines, oldest first
};

}  // namespace engine
