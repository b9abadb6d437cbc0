#include "net/BaseClient.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/io/Debug.h"
#include "engine/time/Time.h"
#include "net/DemoRec.h"
#include "net/NET.h"

namespace {

constexpr uint8_t kTcpMarker = 245;
constexpr int kHeaderSize = 4;
constexpr int kMaxFrame = 65535;  // a frame length is a u16

std::function<float()>& RealTimeSource() {
    static std::function<float()> source;
    return source;
}

}  // namespace

// --- events

int BaseClient::Event::Add(MethodContainer handler) {
    const int token = m_next++;
    m_handlers.emplace_back(token, std::move(handler));
    return token;
}

void BaseClient::Event::Remove(int token) {
    std::erase_if(m_handlers, [token](const auto& h) { return h.first == token; });
}

void BaseClient::Event::Raise() {
    if (m_handlers.empty()) return;
    const auto handlers = m_handlers;  // handlers may change the list while they run
    for (const auto& h : handlers) {
        if (h.second) h.second();
    }
}

// --- clock

void BaseClient::SetRealTimeSource(std::function<float()> source) {
    RealTimeSource() = std::move(source);
}

float BaseClient::RealTime() {
    if (const auto& source = RealTimeSource()) return source();
    return engine::Time::realtimeSinceStartup();
}

// --- owner side

BaseClient::BaseClient() : readBuffer(kReadBufferSize) {}

BaseClient::~BaseClient() {
    CloseSocket();
}

void BaseClient::SetAddr(const std::string& ip, int port) {
    IP = ip;
    PORT = port;
    in_addr a{};
    if (::inet_pton(AF_INET, ip.c_str(), &a) == 1) {
        const auto* o = reinterpret_cast<const uint8_t*>(&a.s_addr);  // network order: the octets in order
        rawIP = static_cast<int>(static_cast<uint32_t>(o[0]) | static_cast<uint32_t>(o[1]) << 8 |
                                 static_cast<uint32_t>(o[2]) << 16 | static_cast<uint32_t>(o[3]) << 24);
    } else {
        rawIP = 0;
    }
    rawPort = static_cast<uint16_t>((port & 0xFF) << 8 | (port >> 8 & 0xFF));
}

void BaseClient::Connect() {
    forcedisconnect = false;
    closeconnection = false;
    errorcode = 0;
    if (client && client->IsConnected()) return;

    // A socket the server closed, or whose stream broke, is still here until the next Update: close
    // it now (its reader has ended), so that nothing of the old connection reaches the new one.
    CloseSocket();
    forcedisconnect = false;
    {
        std::lock_guard<std::mutex> lock(TlistLock);
        Tlist.clear();
    }
    TCopylist.clear();
    queuedBytes = 0;
    serverclosed = false;
    SplitRead = 0;

    auto socket = std::make_unique<engine::TcpSocket>();
    socket->SetSendTimeout(sendTimeoutMs);
    if (!socket->Connect(IP, PORT, kConnectTimeoutMs, true)) {
        Active = false;
        return;
    }
    client = std::move(socket);
    // Active before the first read, so that a close seen at once by the reader is not overwritten.
    Active = true;
    // One read may add at most this much to what is left after cutting (less than one frame).
    const int readSize = std::clamp(Rate, 1, kReadBufferSize - kMaxFrame);
    if (!client->StartReceive(readSize, [this](const uint8_t* data, int n) { return DoRead(data, n); })) {
        CloseSocket();
        Active = false;
        return;
    }
    onConnect.Raise();
}

void BaseClient::Update() {
    if (pingthink) UpdatePing();
    {
        std::lock_guard<std::mutex> lock(TlistLock);
        TCopylist.insert(TCopylist.end(), std::make_move_iterator(Tlist.begin()),
                         std::make_move_iterator(Tlist.end()));
        Tlist.clear();
    }
    processcount = 0;
    // Each frame leaves the front before its handler runs: a handler may reconnect, which empties
    // the list, and frames held back by SkipFrame stay in front of the next arrivals.
    while (!TCopylist.empty()) {
        RecvData r = std::move(TCopylist.front());
        TCopylist.pop_front();
        queuedBytes -= std::min(queuedBytes.load(), r.Buffer.size() + kQueuedFrameOverhead);
        buffer = std::move(r.Buffer);
        len = r.Len;
        ProcessData();
        ++processcount;
        if (skipframe) break;
    }
    skipframe = false;
    if (forcedisconnect.exchange(false)) {
        CloseSocket();
        serverclosed = true;
    }
}

void BaseClient::ProcessData() {
    if (len < 2 || buffer.size() < static_cast<size_t>(len) || buffer[0] != kTcpMarker || !Active) return;
    if (pingthink && buffer[1] == pingcmd) recv_ping();
    onRecvPacket.Raise();
}

void BaseClient::cl_send() {
    if (!Active) return;
    bool sent = false;
    if (NET::WRITE_ERROR()) {
        // The frame did not fit in the send buffer and was abandoned: nothing of it goes out.
        engine::Debug::LogErrorf("tcp {}:{}: frame {} too long for the send buffer, not sent", IP, PORT,
                                 NET::sendbuffer[1]);
    } else if (client) {
        sent = client->Send(NET::WRITE_DATA().first(static_cast<size_t>(NET::WRITE_LEN())));
    }
    if (sent) return;
    ConnectionFailed();
}

void BaseClient::ConnectionFailed() {
    if (closeconnection) {
        errorcode = 0;
        drop(true);
    } else {
        errorcode = 250;
        drop(false);
    }
}

void BaseClient::drop(bool skipevent) {
    if (gameconnection) {
        DemoRec::StopRecord();
        DemoRec::StopDemo();
    }
    CloseSocket();
    // A server close the reader saw just before is part of this drop, not a later loss.
    forcedisconnect = false;
    Active = false;
    if (!skipevent) onDisconnect.Raise();
}

void BaseClient::CloseClient() {
    CloseSocket();
}

void BaseClient::CloseSocket() {
    if (!client) return;
    client->Close();  // waits for the reader thread to finish
    client.reset();
}

int BaseClient::NextQueuedId() const {
    if (skipframe || TCopylist.empty()) return -1;
    const RecvData& r = TCopylist.front();
    if (r.Len < 2 || r.Buffer.size() < static_cast<size_t>(r.Len) || r.Buffer[0] != kTcpMarker) return -1;
    return r.Buffer[1];
}

void BaseClient::SkipFrame() {
    skipframe = true;
}

void BaseClient::SetCloseConnection() {
    closeconnection = true;
}

void BaseClient::SetPingThink(float interval, uint8_t cmd) {
    pingthink = true;
    pinginterval = interval;
    pingcmd = cmd;
}

// --- ping

void BaseClient::UpdatePing() {
    if (!Active) return;
    const float now = RealTime();
    if (now <= pingnextsend) return;
    pingnextsend = now + pinginterval;
    if (pingseq == 255) pingseq = 0;
    ++pingseq;
    send_ping();
}

void BaseClient::send_ping() {
    NET::BEGIN_WRITE(kTcpMarker, pingcmd);
    NET::WRITE_BYTE(pingseq);
    NET::WRITE_FLOAT(RealTime());
    NET::END_WRITE();
    cl_send();
}

void BaseClient::recv_ping() {
    NET::BEGIN_READ(buffer, len, kHeaderSize);
    const int seq = NET::READ_BYTE();
    const float sent = NET::READ_FLOAT();
    pingtime = 999;
    if (seq == pingseq) {
        // The server echoes the time back; a value that makes no sense reads as no answer.
        const float ms = (RealTime() - sent) * 1000.0f;
        if (std::isfinite(ms) && ms > -2.0e9f && ms < 2.0e9f) pingtime = static_cast<int>(ms);
    }
    onPing.Raise();
}

// --- reader thread

bool BaseClient::DoRead(const uint8_t* data, int n) {
    if (n < 0) return false;  // a broken stream ends reading quietly
    if (n == 0) {
        Active = false;
        forcedisconnect = true;
        return false;
    }
    BytesRead = n;
    while (n > 0) {
        const int take = std::min(n, kReadBufferSize - SplitRead);
        std::memcpy(readBuffer.data() + SplitRead, data, static_cast<size_t>(take));
        SplitRead += take;
        data += take;
        n -= take;
        if (!CutFrames()) return false;
    }
    return true;
}

// Cuts every whole frame from the front of the read buffer, queues them in one go and moves the rest
// to the front. Afterwards less than one frame remains. A length below the header size cannot be
// cut (it would never advance, or cut frames shorter than their header): the stream is refused and
// treated as closed by the server.
bool BaseClient::CutFrames() {
    std::vector<RecvData> cut;
    int pos = 0;
    bool refused = false;
    while (SplitRead - pos >= kHeaderSize) {
        const int L = NET::DecodeShort(readBuffer, pos + 2);
        if (L < kHeaderSize) {
            engine::Debug::LogWarningf("tcp: frame length {} in the stream, closing the connection", L);
            refused = true;
            break;
        }
        if (SplitRead - pos < L) break;
        RecvData r;
        r.Buffer.assign(readBuffer.begin() + pos, readBuffer.begin() + pos + L);
        r.Len = L;
        r.cmd = readBuffer[pos];
        cut.push_back(std::move(r));
        pos += L;
    }
    if (pos > 0) {
        std::memmove(readBuffer.data(), readBuffer.data() + pos, static_cast<size_t>(SplitRead - pos));
        SplitRead -= pos;
    }
    if (!cut.empty() && !refused) {
        size_t bytes = 0;
        for (const RecvData& r : cut) bytes += r.Buffer.size() + kQueuedFrameOverhead;
        // Frames the owner holds back pile up while the server keeps sending: past the cap the
        // stream is refused rather than kept in memory.
        if (queuedBytes + bytes > kMaxQueuedBytes) {
            engine::Debug::LogWarningf("tcp: {} bytes of frames waiting, closing the connection",
                                       queuedBytes + bytes);
            refused = true;
        } else {
            std::lock_guard<std::mutex> lock(TlistLock);
            Tlist.insert(Tlist.end(), std::make_move_iterator(cut.begin()),
                         std::make_move_iterator(cut.end()));
            queuedBytes += bytes;
        }
    }
    if (refused) {
        SplitRead = 0;
        Active = false;
        forcedisconnect = true;
        return false;
    }
    return true;
}
