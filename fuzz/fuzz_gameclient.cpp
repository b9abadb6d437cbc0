// Fuzzes the game client's dispatch: a game frame of any id, length and payload handed to it as the
// transport's current frame or as a recorded demo frame, with the recorder taking copies.
// Input: byte 0 chooses the entry (even: the transport's frame, odd: demo playback); the rest is the
// frame. No connection is made: the server list is empty, so a full server retries nothing.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "fuzz/FuzzEngine.h"
#include "menus/GUIPlay.h"
#include "net/Client.h"
#include "net/DemoRec.h"

namespace {

Client* GameClient() {
    fuzzsupport::HeadlessEngine("fuzz_gameclient");
    static Client* client = engine::GameObject::Create("Core")->AddComponent<Client>();
    return client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size - 1 > 65535) return 0;
    Client* client = GameClient();
    GUIPlay::srvlist.clear();
    DemoRec::active = true;
    DemoRec::record = true;
    DemoRec::plist.clear();
    std::span<const uint8_t> frame(data + 1, size - 1);
    if (data[0] % 2 == 1) {
        client->UpdateDemo(frame, static_cast<int>(frame.size()));
    } else {
        client->cl->buffer.assign(frame.begin(), frame.end());
        client->cl->len = static_cast<int>(frame.size());
        client->OnRecvPacket();
    }
    return 0;
}
