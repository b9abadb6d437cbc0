/*
 * Keeps a loopback TCP port bound without listening on it, so connections to it are refused while
 * the object lives.
 */
#include "tests/support/RefusingPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

RefusingPort::RefusingPort() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port is 0 and the system picks a free one, which getsockname reads back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t alen = sizeof(a);
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &alen) != 0) {
        // The destructor does not run after a throwing constructor.
        if (m_fd >= 0) ::close(m_fd);
        throw std::runtime_error("cannot bind a port on 127.0.0.1");
    }
    m_port = ntohs(a.sin_port);
}

RefusingPort::~RefusingPort() {
    ::close(m_fd);
}

}  // namespace testsupport
