/*
 * Sends datagrams straight from the caller's thread and receives them on a background thread, one
 * for each armed receipt. ArmReceive queues a deadline in m_armed under m_lock and writes to the
 * eventfd; Run wakes, polls the socket while a deadline is pending, hands the datagram to the
 * handler and then removes the deadline. Open starts the thread last, once all it reads is set,
 * and Close joins it before releasing anything. Close must therefore be called from a thread other
 * than the receiving one.
 */
#include "engine/net/UdpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "engine/net/LoopbackOnly.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in ToSockAddr(const UdpEndPoint& e) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(e.address);
    a.sin_port = htons(e.port);
    return a;
}

// Wakes add up in the eventfd's counter, so several may be taken by one read. The write's result
// can be ignored: it would block just when the counter is full, and then the descriptor is
// readable anyway.
void Wake(int fd) {
    if (fd < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(fd, &one, sizeof(one));
}

}  // namespace

UdpSocket::~UdpSocket() {
    Close();
}

std::optional<uint32_t> UdpSocket::ParseAddress(const std::string& text) {
    in_addr a{};
    if (::inet_pton(AF_INET, text.c_str(), &a) != 1) return std::nullopt;
    return ntohl(a.s_addr);
}

bool UdpSocket::Open(const UdpEndPoint& peer, int timeoutMs, ReceiveHandler handler) {
    Close();
    // Close has just set this; left true, Run would end at once.
    m_closing = false;
    m_timeoutMs = timeoutMs > 0 ? timeoutMs : 0;
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_fd < 0 || m_wake < 0) {
        Close();
        return false;
    }
    timeval tv{};
    // Splits the milliseconds into seconds and microseconds: 2500 gives 2 and 500000.
    tv.tv_sec = m_timeoutMs / 1000;
    tv.tv_usec = (m_timeoutMs % 1000) * 1000;
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
    if (!Connect(peer)) {
        Close();
        return false;
    }
    // Run reads the handler without a lock, so it is stored before the thread starts.
    m_handler = std::move(handler);
    m_thread = std::thread([this] { Run(); });
    return true;
}

bool UdpSocket::Connect(const UdpEndPoint& peer) {
    if (m_fd < 0) return false;
    if (!LoopbackOnly::AllowsIPv4(peer.address)) {
        in_addr a{};
        a.s_addr = htonl(peer.address);
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &a, text, sizeof(text));
        LoopbackOnly::LogRefusal("udp", text, peer.port);
        return false;
    }
    const sockaddr_in a = ToSockAddr(peer);
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) return false;
    // Stored after the system took the new peer, so a failed call leaves m_peer as it was.
    m_peer = peer;
    return true;
}

int UdpSocket::LocalPort() const {
    if (m_fd < 0) return 0;
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
    return ntohs(a.sin_port);
}

bool UdpSocket::Send(std::span<const uint8_t> data) {
    // The guard may have been turned on after this socket was pointed at its peer.
    if (m_fd < 0 || !LoopbackOnly::AllowsIPv4(m_peer.address)) return false;
    const ssize_t n = ::send(m_fd, data.data(), data.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    return n >= 0 && static_cast<size_t>(n) == data.size();
}

void UdpSocket::ArmReceive() {
    if (m_fd < 0) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The clock is read under the lock and the time-out stays the same while open, so the
        // deadlines queue up in rising order and the front one is the first to lapse.
        m_armed.push_back(Clock::now() + std::chrono::milliseconds(m_timeoutMs));
    }
    Wake(m_wake);
}

int UdpSocket::PendingReceives() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_armed.size());
}

void UdpSocket::Close() {
    // Set before the wake, so that the woken thread sees it and leaves its loop. The descriptors
    // are closed after the join, as Run still polls them until then.
    m_closing = true;
    Wake(m_wake);
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
    if (m_wake >= 0) ::close(m_wake);
    m_fd = -1;
    m_wake = -1;
    m_handler = nullptr;
    std::lock_guard<std::mutex> lock(m_lock);
    m_armed.clear();
}

void UdpSocket::Run() {
    std::vector<uint8_t> buf(kMaxDatagram);
    while (!m_closing) {
        // With nothing armed the poll waits without limit, until Wake ends it.
        int timeout = -1;
        bool armed = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const auto now = Clock::now();
            while (!m_armed.empty() && m_armed.front() <= now) m_armed.pop_front();  // lapsed
            if (!m_armed.empty()) {
                armed = true;
                const auto ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(m_armed.front() - now).count();
                // The cast cuts off the fraction, so one is added: with 2.7 ms left the poll waits
                // 3. Waiting 2 would wake it before the deadline and make it spin.
                timeout = static_cast<int>(ms) + 1;
            }
        }
        // Unarmed, the socket is left out altogether: a pending error (a refused port) would wake
        // the poll at once and keep waking it.
        pollfd p[2] = {{m_wake, POLLIN, 0}, {armed ? m_fd : -1, POLLIN, 0}};
        const int rc = ::poll(p, 2, timeout);
        if (rc < 0 && errno != EINTR) break;
        if (rc <= 0) continue;
        if (p[0].revents & POLLIN) {
            uint64_t v = 0;
            // Reading resets the counter; otherwise each later poll would return at once.
            [[maybe_unused]] const auto n = ::read(m_wake, &v, sizeof(v));
        }
        if (!armed || !(p[1].revents & (POLLIN | POLLERR))) continue;
        const ssize_t n = ::recv(m_fd, buf.data(), buf.size(), MSG_DONTWAIT);
        // No datagram was there after all, so the receipt stays armed.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        // A failed receipt (the peer's port refused, say) is used up and hands nothing over. The
        // receipt counts as pending until its datagram was handed over.
        if (n >= 0 && m_handler) m_handler(buf.data(), static_cast<int>(n));
        // The lock is taken after the handler has run, so the handler may call ArmReceive itself.
        // New deadlines go to the back and just this thread takes from the front, so the one
        // removed is the one used.
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_armed.empty()) m_armed.pop_front();
    }
}

}  // namespace engine
