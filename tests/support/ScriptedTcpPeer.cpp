/*
 * Runs one listening socket and at most one client connection with blocking calls, each read
 * preceded by a poll against a fixed deadline. Accept installs the connection that the sending,
 * receiving and closing calls then use; without one they report failure or do nothing.
 * ReceiveFrame may read past the frame it returns, so the surplus waits in m_pending, which
 * Receive drains before it touches the socket. No lock guards these members, so a script started
 * with RunAsync has the peer to itself until Join.
 */
#include "tests/support/ScriptedTcpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative time-out as "wait for ever". A deadline already
// passed gives 0, which still checks the socket once.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is readable; false on time-out.
bool WaitReadable(int fd, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, MsLeft(deadline));
        // A signal can interrupt the poll. The retry computes the time left anew, so interruptions
        // don't extend the wait.
        if (rc < 0 && errno == EINTR) continue;
        // End of stream and socket errors also make poll return above 0; the recv or accept that
        // follows tells them apart.
        return rc > 0;
    }
}

}  // namespace

std::vector<uint8_t> MakeFrame(uint8_t marker, uint8_t id, std::span<const uint8_t> payload) {
    // The length counts the 4 header bytes. A 300-byte payload gives 304 = 0x0130, stored as 0x30,
    // 0x01. The two length bytes hold up to 65535, so a payload may have up to 65531 bytes.
    const size_t len = 4 + payload.size();
    std::vector<uint8_t> f(len);
    f[0] = marker;
    f[1] = id;
    f[2] = static_cast<uint8_t>(len);
    f[3] = static_cast<uint8_t>(len >> 8);
    std::copy(payload.begin(), payload.end(), f.begin() + 4);
    return f;
}

ScriptedTcpPeer::ScriptedTcpPeer(int backlog) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) throw std::runtime_error("peer: socket failed");
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    a.sin_port = 0;
    socklen_t alen = sizeof(a);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        ::listen(m_listen, backlog) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &alen) != 0) {
        ::close(m_listen);
        // The destructor doesn't run when a constructor throws, so the socket is closed by hand
        // before this.
        throw std::runtime_error("peer: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(a.sin_port);
}

ScriptedTcpPeer::~ScriptedTcpPeer() {
    // The script thread uses this object, so it must have finished before the sockets are closed.
    Join();
    if (m_conn >= 0) ::close(m_conn);
    StopListening();
}

void ScriptedTcpPeer::StopListening() {
    if (m_listen >= 0) ::close(m_listen);
    m_listen = -1;
}

bool ScriptedTcpPeer::Accept(int timeoutMs) {
    if (m_listen < 0 || !WaitReadable(m_listen, Clock::now() + std::chrono::milliseconds(timeoutMs)))
        return false;
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return false;
    // The old connection is dropped once a new one is in hand; a time-out leaves it usable. Its
    // unread bytes go too, or they would be parsed as the start of the new client's first frame.
    if (m_conn >= 0) ::close(m_conn);
    m_conn = fd;
    m_pending.clear();
    return true;
}

bool ScriptedTcpPeer::Send(std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (m_conn >= 0 && done < bytes.size()) {
        // send may take part of the bytes, so the loop goes on from done. MSG_NOSIGNAL turns a
        // write to a broken connection into an error instead of a SIGPIPE that would end the test
        // process.
        const ssize_t n = ::send(m_conn, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return m_conn >= 0;
}

std::vector<uint8_t> ScriptedTcpPeer::Receive(size_t count, int timeoutMs) {
    // Bytes left over from ReceiveFrame came first in the stream, so they go out first. With 6
    // kept and count 10, the loop below asks the socket for 4 and leaves anything later unread.
    const size_t kept = std::min(count, m_pending.size());
    std::vector<uint8_t> got(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(kept));
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(kept));
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t chunk[4096];
    while (m_conn >= 0 && got.size() < count && WaitReadable(m_conn, deadline)) {
        const size_t want = std::min(sizeof(chunk), count - got.size());
        const ssize_t n = ::recv(m_conn, chunk, want, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.insert(got.end(), chunk, chunk + n);
    }
    return got;
}

std::optional<std::vector<uint8_t>> ScriptedTcpPeer::ReceiveFrame(int timeoutMs) {
    // One deadline covers the whole frame, however many pieces it arrives in.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t chunk[4096];
    for (;;) {
        if (m_pending.size() >= 4) {
            // Low byte first, as MakeFrame writes it: 0x30, 0x01 gives 48 | 256 = 304.
            const size_t len = m_pending[2] | m_pending[3] << 8;
            // A length shorter than the header gives no place where the next frame could start, so
            // everything buffered is dropped.
            if (len < 4) {
                m_pending.clear();
                return std::nullopt;
            }
            if (m_pending.size() >= len) {
                std::vector<uint8_t> frame(m_pending.begin(),
                                           m_pending.begin() + static_cast<std::ptrdiff_t>(len));
                m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(len));
                return frame;
            }
        }
        if (m_conn < 0 || !WaitReadable(m_conn, deadline)) return std::nullopt;
        const ssize_t n = ::recv(m_conn, chunk, sizeof(chunk), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        m_pending.insert(m_pending.end(), chunk, chunk + n);
    }
}

bool ScriptedTcpPeer::WaitClosed(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t chunk[4096];
    while (m_conn >= 0 && WaitReadable(m_conn, deadline)) {
        const ssize_t n = ::recv(m_conn, chunk, sizeof(chunk), 0);
        if (n < 0 && errno == EINTR) continue;
        // An error such as a reset counts as closed, just like an orderly end.
        if (n <= 0) return true;
    }
    return false;
}

void ScriptedTcpPeer::Close() {
    if (m_conn >= 0) ::close(m_conn);
    // Later calls see -1 and don't touch a closed descriptor. m_pending stays, so frames already
    // received can still be taken.
    m_conn = -1;
}

void ScriptedTcpPeer::EndStream() {
    if (m_conn >= 0) ::shutdown(m_conn, SHUT_WR);
}

void ScriptedTcpPeer::Reset() {
    if (m_conn < 0) return;
    const linger l{1, 0};  // close with a reset instead of an orderly end
    ::setsockopt(m_conn, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
    Close();
}

void ScriptedTcpPeer::RunAsync(std::function<void(ScriptedTcpPeer&)> script) {
    // Assigning to a thread that is still joinable would terminate the program. For the same
    // reason of waiting on itself, a script must not call RunAsync or Join on its own peer.
    Join();
    m_script = std::thread([this, script = std::move(script)] { script(*this); });
}

void ScriptedTcpPeer::Join() {
    if (m_script.joinable()) m_script.join();
}

}  // namespace testsupport
