#include "net/BaseEchoClient.h"

#include <iterator>

#include "net/NET.h"

BaseEchoClient::BaseEchoClient() {
    Set(IP, PORT);
}

BaseEchoClient::~BaseEchoClient() {
    // The socket's thread calls OnRecv: it is stopped before anything it touches goes.
    client.reset();
}

void BaseEchoClient::Set(const std::string& ip, int port) {
    IP = ip;
    PORT = port;
    IpAddr = engine::UdpSocket::ParseAddress(ip);
    endPoint = {IpAddr.value_or(0), static_cast<uint16_t>(port >= 0 && port <= 65535 ? port : 0)};
}

void BaseEchoClient::cl_send() {
    // A frame that did not fit was abandoned by the codec: nothing of it goes out.
    const int n = NET::WRITE_LEN();
    if (NET::WRITE_ERROR() || n <= 0 || !IpAddr || endPoint.port == 0) return;
    const auto data = NET::WRITE_DATA().first(static_cast<size_t>(n));
    const std::vector<uint8_t> copy(data.begin(), data.end());

    if (!client) {
        auto socket = std::make_unique<engine::UdpSocket>();
        if (!socket->Open(endPoint, kTimeoutMs, [this](const uint8_t* d, int k) { OnRecv(d, k); })) return;
        client = std::move(socket);
    } else if (client->Peer() != endPoint && !client->Connect(endPoint)) {
        return;
    }
    // One send arms exactly one receipt; a send the system refused arms none.
    if (client->Send(copy)) client->ArmReceive();
}

void BaseEchoClient::OnRecv(const uint8_t* data, int n) {
    if (n < 4) return;
    RecvData r;
    r.Buffer.assign(data, data + n);
    r.Len = n;
    r.cmd = data[1];
    {
        std::lock_guard<std::mutex> lock(TlistLock);
        Tlist.push_back(std::move(r));
    }
    gotdata = true;
}

void BaseEchoClient::Update() {
    if (!gotdata.exchange(false)) return;
    {
        std::lock_guard<std::mutex> lock(TlistLock);
        TCopylist.insert(TCopylist.end(), std::make_move_iterator(Tlist.begin()),
                         std::make_move_iterator(Tlist.end()));
        Tlist.clear();
    }
    // By index: a handler may send, which never touches this list.
    for (size_t i = 0; i < TCopylist.size(); ++i) {
        buffer = std::move(TCopylist[i].Buffer);
        len = TCopylist[i].Len;
        ProcessData();
    }
    TCopylist.clear();
}

void BaseEchoClient::ProcessData() {
    if (len < 4 || buffer.size() < static_cast<size_t>(len) || buffer[0] != kMarker) return;
    onRecvPacket.Raise();
}
