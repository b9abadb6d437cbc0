// A UDP socket on 127.0.0.1 (ephemeral port) that datagram tests script step by step: wait for a
// datagram, answer the address it came from, or send from a second socket of its own (a stranger
// on another port). Every wait is bounded by a time-out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace testsupport {

class ScriptedUdpPeer {
public:
    struct Datagram {
        std::vector<uint8_t> bytes;
        int fromPort = 0;
    };

    ScriptedUdpPeer();
    ~ScriptedUdpPeer();
    ScriptedUdpPeer(const ScriptedUdpPeer&) = delete;
    ScriptedUdpPeer& operator=(const ScriptedUdpPeer&) = delete;

    int Port() const { return m_port; }
    std::optional<Datagram> Receive(int timeoutMs = 2000);
    // Sends to 127.0.0.1:port from the peer's port.
    bool SendTo(int port, std::span<const uint8_t> bytes);
    // Sends to 127.0.0.1:port from another port than the peer's.
    bool SendFromStranger(int port, std::span<const uint8_t> bytes);

private:
    int m_fd = -1;
    int m_stranger = -1;
    int m_port = 0;
};

}  // namespace testsupport
