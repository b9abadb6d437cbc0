/*
 * Keeps two UDP sockets bound to loopback ports for the whole life of the object. The main one
 * receives and answers; the second gives a test a sender whose port differs. Receive reports the
 * sender's port, which can be passed straight to SendTo for a reply.
 */
#include "tests/support/ScriptedUdpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

int BoundSocket() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Port 0 asks the system for a free port. Both sockets stay bound together, so their ports
    // differ.
    const sockaddr_in a = Loopback(0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0)
        throw std::runtime_error("cannot bind a UDP port on 127.0.0.1");
    return fd;
}

bool SendFrom(int fd, int port, std::span<const uint8_t> bytes) {
    const sockaddr_in a = Loopback(port);
    const ssize_t n =
        ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
    // True means the system took the whole datagram, not that anyone received it.
    return n == static_cast<ssize_t>(bytes.size());
}

}  // namespace

ScriptedUdpPeer::ScriptedUdpPeer() {
    m_fd = BoundSocket();
    m_stranger = BoundSocket();
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
}

ScriptedUdpPeer::~ScriptedUdpPeer() {
    ::close(m_fd);
    ::close(m_stranger);
}

std::optional<ScriptedUdpPeer::Datagram> ScriptedUdpPeer::Receive(int timeoutMs) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
    Datagram d;
    // Larger than the biggest UDP payload, so no datagram is cut short; the buffer is shrunk to
    // the received size afterwards.
    d.bytes.resize(65536);
    sockaddr_in from{};
    socklen_t len = sizeof(from);
    const ssize_t n =
        ::recvfrom(m_fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
    // A result of 0 is a valid empty datagram, so just negative values count as failure.
    if (n < 0) return std::nullopt;
    d.bytes.resize(static_cast<size_t>(n));
    d.fromPort = ntohs(from.sin_port);
    return d;
}

bool ScriptedUdpPeer::SendTo(int port, std::span<const uint8_t> bytes) {
    return SendFrom(m_fd, port, bytes);
}

bool ScriptedUdpPeer::SendFromStranger(int port, std::span<const uint8_t> bytes) {
    return SendFrom(m_stranger, port, bytes);
}

}  // namespace testsupport
