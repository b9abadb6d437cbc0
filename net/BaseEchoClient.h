// The UDP request-and-answer transport of the small services (presence). Each cl_send sends the
// frame NET built as one datagram and arms the receipt of one answer; answers are queued by the
// socket's thread and handed to the owner by Update on the main thread (`buffer`, `len`, then
// `onRecvPacket`). No connection state, no ping, no error report: a lost datagram is simply lost and
// the owner sends again on its own schedule.
//
// The socket is made by the first send and kept for the transport's life. It is connected to the
// peer set by Set, so only datagrams from that address and port are taken.
//
// Threads: only OnRecv runs on the socket's thread; it adds to `Tlist` under its lock and sets the
// atomic `gotdata`. Everything else, the event included, runs on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/UdpSocket.h"
#include "net/BaseClient.h"

class BaseEchoClient {
public:
    using MethodContainer = BaseClient::MethodContainer;
    using Event = BaseClient::Event;

    static constexpr uint8_t kMarker = 244;
    static constexpr int kTimeoutMs = 5000;

    struct RecvData {
        std::vector<uint8_t> Buffer;  // exactly the datagram
        int Len = 0;
        uint8_t cmd = 0;  // the message id (byte 1)
    };

    std::string IP = "127.0.0.1";
    int PORT = 40000;
    std::unique_ptr<engine::UdpSocket> client;  // made by the first send
    std::optional<uint32_t> IpAddr;             // IP parsed by Set; none when it is no IPv4 address
    engine::UdpEndPoint endPoint;

    std::vector<uint8_t> buffer;  // the datagram being dispatched
    int len = 0;

    Event onRecvPacket;

    std::atomic<bool> gotdata{false};

    BaseEchoClient();
    ~BaseEchoClient();
    BaseEchoClient(const BaseEchoClient&) = delete;
    BaseEchoClient& operator=(const BaseEchoClient&) = delete;

    void Set(const std::string& ip, int port);
    // Sends the frame in NET's send buffer as one datagram and arms one receipt.
    void cl_send();
    // Hands the queued answers to the owner; one flag test when nothing came.
    void Update();

private:
    void OnRecv(const uint8_t* data, int n);
    void ProcessData();

    std::mutex TlistLock;
    std::vector<RecvData> Tlist;
    std::vector<RecvData> TCopylist;
};
