/*
 * Holds one process-wide atomic switch and judges socket addresses by it: while it is off every
 * address passes, while it is on just the loopback ones do.
 */
#include "engine/net/LoopbackOnly.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>

#include "engine/io/Debug.h"

namespace engine {

namespace {

std::atomic<bool> g_loopbackOnly{false};

}  // namespace

void LoopbackOnly::Enable(bool on) {
    g_loopbackOnly = on;
}

bool LoopbackOnly::Enabled() {
    return g_loopbackOnly;
}

bool LoopbackOnly::AllowsIPv4(uint32_t address) {
    return !g_loopbackOnly || (address >> 24) == 127;
}

bool LoopbackOnly::Allows(const sockaddr* address) {
    if (!g_loopbackOnly) return true;
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(address);
        return AllowsIPv4(ntohl(a->sin_addr.s_addr));
    }
    if (address->sa_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(address);
        if (IN6_IS_ADDR_LOOPBACK(&a->sin6_addr)) return true;
        if (IN6_IS_ADDR_V4MAPPED(&a->sin6_addr)) return a->sin6_addr.s6_addr[12] == 127;
    }
    return false;
}

void LoopbackOnly::LogRefusal(std::string_view what, std::string_view host, int port) {
    Debug::LogWarningf("{}: {}:{} refused, only loopback peers are allowed here", what, host, port);
}

}  // namespace engine
