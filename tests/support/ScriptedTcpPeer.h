// A TCP server on 127.0.0.1 (ephemeral port) that transport tests script step by step: accept a
// client, send bytes, receive bytes or whole frames, end the stream in order or abort it. One client
// connection at a time. Every wait is bounded by a time-out. A script can also run on the peer's own
// thread (RunAsync/Join) while the test thread pumps the client.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace testsupport {

// A frame: marker, id, total length (u16 little-endian), payload.
std::vector<uint8_t> MakeFrame(uint8_t marker, uint8_t id, std::span<const uint8_t> payload = {});

class ScriptedTcpPeer {
public:
    // backlog 0 lets a single connection wait unaccepted; further connects then go unanswered.
    explicit ScriptedTcpPeer(int backlog = 8);
    ~ScriptedTcpPeer();
    ScriptedTcpPeer(const ScriptedTcpPeer&) = delete;
    ScriptedTcpPeer& operator=(const ScriptedTcpPeer&) = delete;

    int Port() const { return m_port; }
    // Stops listening: connects to the port are refused from then on.
    void StopListening();

    // Takes the next client connection (closing the previous one); false on time-out.
    bool Accept(int timeoutMs = 2000);
    bool Send(std::span<const uint8_t> bytes);
    // Up to `count` bytes: fewer when the client ends the stream or the time-out passes.
    std::vector<uint8_t> Receive(size_t count, int timeoutMs = 2000);
    // One whole frame by its length field; none on time-out, end of stream or a length below 4. Bytes
    // of a frame not yet complete at the time-out are kept for the next call, so a slow sender
    // never shifts the frames that follow.
    std::optional<std::vector<uint8_t>> ReceiveFrame(int timeoutMs = 2000);
    // True when the client ends the stream within the time-out (bytes before the end are skipped).
    bool WaitClosed(int timeoutMs = 2000);
    // Ends the stream in order: the client reads an end of stream.
    void Close();
    // Ends only this side's stream: the client reads an end of stream, and WaitClosed still sees
    // when the client closes.
    void EndStream();
    // Aborts the connection (reset): the client's reads and sends fail.
    void Reset();

    void RunAsync(std::function<void(ScriptedTcpPeer&)> script);
    void Join();

private:
    int m_listen = -1;
    int m_conn = -1;
    int m_port = 0;
    std::vector<uint8_t> m_pending;  // received, not yet handed out
    std::thread m_script;
};

}  // namespace testsupport
