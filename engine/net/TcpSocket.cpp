/*
 * Opens a TCP stream, sends on the caller's thread and reads on a second one. Connect leaves a
 * blocking descriptor behind, StartReceive gives that descriptor to the reader thread, and Close
 * ends both. The two threads share a State of two atomic flags: `connected` is cleared by
 * whichever side sees the stream break, and `closing` tells the reader that the end is our own
 * doing. The calls go Connect, then StartReceive, with Send possible from Connect onwards.
 */
#include "engine/net/TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "engine/net/LoopbackOnly.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for a non-blocking connect on fd until the deadline; true when it completed successfully.
bool WaitConnected(int fd, Clock::time_point deadline) {
    for (;;) {
        // The time left is worked out anew on each pass, so a poll cut short by a signal does not
        // stretch the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(left));
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return false;
        int err = 0;
        socklen_t errLen = sizeof(err);
        // A socket also turns writable when its connect failed; SO_ERROR tells the two outcomes
        // apart.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) != 0) return false;
        return err == 0;
    }
}

}  // namespace

TcpSocket::~TcpSocket() {
    Close();
}

bool TcpSocket::Connect(const std::string& host, int port, int timeoutMs, bool noDelay) {
    Close();
    // Close has set `closing` on the old State for good, and a detached reader may still hold it,
    // so each connection gets a fresh one. This must follow Close, which has to signal the old
    // reader.
    m_state = std::make_shared<State>();
    if (port < 0 || port > 65535) return false;

    // One deadline serves the lookup and all addresses together: with 3000 ms, a first address
    // that uses 2000 leaves at most 1000 for the rest.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    const bool loopbackOnly = LoopbackOnly::Enabled();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Under the loopback guard no name is looked up: a lookup alone would reach a name server.
    hints.ai_flags = AI_NUMERICSERV | (loopbackOnly ? AI_NUMERICHOST : 0);
    const std::string lookup = loopbackOnly && host == "localhost" ? std::string("127.0.0.1") : host;
    addrinfo* found = nullptr;
    if (::getaddrinfo(lookup.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        if (loopbackOnly) LoopbackOnly::LogRefusal("tcp", host, port);
        return false;
    }

    int fd = -1;
    bool refused = false;
    // The first address that connects ends the loop, as fd is then no longer negative; a failed
    // one is closed and fd reset to -1 so that the next gets its turn.
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        if (!LoopbackOnly::Allows(a->ai_addr)) {
            refused = true;
            continue;
        }
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        bool ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!ok && errno == EINPROGRESS) ok = WaitConnected(fd, deadline);
        if (!ok) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        if (refused) LoopbackOnly::LogRefusal("tcp", host, port);
        return false;
    }

    // The non-blocking mode was needed just for the timed connect. The reader relies on a recv
    // that blocks; with O_NONBLOCK left on, it would take EAGAIN for a failed read.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return false;
    }
    if (noDelay) {
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    }
    m_fd = fd;
    m_state->connected = true;
    return true;
}

bool TcpSocket::IsConnected() const {
    return m_fd >= 0 && m_state->connected;
}

// One send may take part of the data, so `done` moves on: if 6 of 10 bytes go out, the next call
// starts at offset 6 with 4 left. Empty data on an open socket returns true without a system call.
bool TcpSocket::Send(std::span<const uint8_t> data) {
    if (m_fd < 0) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_sendTimeoutMs);
    size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a broken stream into an error return instead of a SIGPIPE, and
        // MSG_DONTWAIT keeps this blocking socket from waiting past the deadline.
        const ssize_t n = ::send(m_fd, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The system's buffer is full: wait for room, but never past the deadline.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd p{m_fd, POLLOUT, 0};
            if (left > 0 && (::poll(&p, 1, static_cast<int>(left)) >= 0 || errno == EINTR)) continue;
            m_state->connected = false;
            return false;
        }
        if (n <= 0) {
            m_state->connected = false;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool TcpSocket::StartReceive(int maxRead, ReadHandler handler) {
    // A reader that has finished stays joinable until Close, so each connection can start one
    // reader at most. A maxRead of 0 would make recv return 0, which reads as the end of the
    // stream.
    if (m_fd < 0 || m_reader.joinable() || maxRead <= 0 || !handler) return false;
    const int fd = m_fd;
    try {
        // The thread gets copies of the State pointer and the descriptor, not `this`, so it can
        // outlive the socket object after a detach.
        m_reader = std::thread([state = m_state, fd, maxRead, handler = std::move(handler)] {
            std::vector<uint8_t> chunk(static_cast<size_t>(maxRead));
            try {
                for (;;) {
                    const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
                    if (n < 0 && errno == EINTR) continue;
                    // Tested before n, because our own shutdown makes recv return 0 just as a
                    // peer's close does.
                    if (state->closing) return;  // our own Close woke the read up
                    if (n <= 0) {
                        state->connected = false;
                        handler(nullptr, n == 0 ? 0 : -1);
                        return;
                    }
                    // The handler may have called Close, after which fd is closed and its number
                    // may belong to something else; `closing` stops another recv on it.
                    if (!handler(chunk.data(), static_cast<int>(n)) || state->closing) return;
                }
            } catch (...) {
                // A failing handler ends reading like a broken stream; nothing may escape the thread.
            }
        });
    } catch (...) {
        return false;
    }
    return true;
}

// The order matters: `closing` is set first so the woken reader knows why, shutdown ends a recv
// that is blocking, and the descriptor is closed after the join so that the reader cannot read
// from a reused number.
void TcpSocket::Close() {
    m_state->closing = true;
    if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
    if (m_reader.joinable()) {
        if (m_reader.get_id() == std::this_thread::get_id()) {
            m_reader.detach();  // closed from inside the callback: the thread ends on its own
        } else {
            m_reader.join();
        }
    }
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_state->connected = false;
}

}  // namespace engine
