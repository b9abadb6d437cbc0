// A process-wide guard for tests, fuzz targets and benchmarks: once enabled, TcpSocket and UdpSocket
// refuse every peer outside 127.0.0.0/8 (and ::1) at once, with a log line, whatever address the
// input named. Off by default; the client itself never turns it on.
#pragma once

#include <cstdint>
#include <string_view>

struct sockaddr;

namespace engine {

class LoopbackOnly {
public:
    static void Enable(bool on = true);
    static bool Enabled();
    // True when the switch is off or the address is a loopback one.
    static bool Allows(const sockaddr* address);
    // An IPv4 address in host order.
    static bool AllowsIPv4(uint32_t address);
    // Writes the refusal's log line; `what` names the socket kind ("tcp", "udp").
    static void LogRefusal(std::string_view what, std::string_view host, int port);
};

}  // namespace engine
