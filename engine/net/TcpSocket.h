// A TCP client connection on POSIX sockets (Linux): connect with a time-out, blocking send of whole
// buffers, and reading on a background thread that hands every read to a callback.
//
// Connect resolves the host (numeric addresses need no lookup; a name lookup is not bounded by the
// time-out), tries each address with a non-blocking connect until the time-out is used up, and
// leaves no descriptor open when it fails. Sends block the caller's thread for at most the send
// time-out: a peer that stops reading cannot hold the caller for ever, the send then fails and the
// stream counts as broken. The reader thread only reads. Under LoopbackOnly a host that is not a
// loopback address is refused before any packet leaves (names other than "localhost" are not looked
// up then). Close (also run by the destructor) shuts the stream down, waits for the
// reader thread to finish and closes the descriptor: once it returns the callback is never called
// again, so the callback may touch its owner freely until then. A close by this side is never
// reported to the callback as an end of stream.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>

namespace engine {

class TcpSocket {
public:
    // Runs on the reader thread. n > 0: n bytes arrived; n == 0: the peer ended the stream; n < 0: the
    // read failed (reset, broken stream). Reading stops after 0 or a failure, or when it returns false.
    using ReadHandler = std::function<bool(const uint8_t* data, int n)>;

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Closes whatever this socket held, then connects. Blocks for at most about timeoutMs.
    bool Connect(const std::string& host, int port, int timeoutMs, bool noDelay = true);
    // Connected, and neither an end of stream nor a failed read or send has been seen since.
    bool IsConnected() const;
    // Writes every byte, blocking for at most the send time-out in all; false when the stream is
    // broken, not connected or the time-out passed (the stream is then broken: part of the data may
    // have gone out).
    bool Send(std::span<const uint8_t> data);
    static constexpr int kDefaultSendTimeoutMs = 5000;
    void SetSendTimeout(int ms) { m_sendTimeoutMs = ms > 0 ? ms : 1; }
    // Starts the reader thread: reads of at most maxRead bytes each, handed to `handler`.
    bool StartReceive(int maxRead, ReadHandler handler);
    void Close();

private:
    // Shared with the reader thread, so that a thread left to finish on its own never touches a
    // socket object that is gone.
    struct State {
        std::atomic<bool> connected{false};
        std::atomic<bool> closing{false};
    };

    int m_fd = -1;
    int m_sendTimeoutMs = kDefaultSendTimeoutMs;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::thread m_reader;
};

}  // namespace engine
