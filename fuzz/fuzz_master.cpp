// Fuzzes the readers of the master login: a master frame of any id and payload handed to the master
// client's dispatcher (login answer, credentials, stop, check answer, ignored ids), and a stored
// text opened by the key store.
// Input: byte 0 chooses the reader (even: the frame, odd: the stored text); the rest is its bytes.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "fuzz/FuzzEngine.h"
#include "engine/KeyStore.h"
#include "net/MasterClient.h"

namespace {

MasterClient* Client() {
    fuzzsupport::HeadlessEngine("fuzz_master");
    static MasterClient* mc = engine::GameObject::Create("Core")->AddComponent<MasterClient>();
    return mc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    MasterClient* mc = Client();
    if (data[0] % 2 == 1) {
        engine::KeyStore::Unprotect(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1),
                                    "qvx_auth_key");
        return 0;
    }
    if (size - 1 < 2 || size - 1 > 65535) return 0;
    mc->cl->buffer.assign(data + 1, data + size);
    mc->cl->buffer[0] = MasterClient::kMarker;
    mc->cl->len = static_cast<int>(size - 1);
    mc->dc = false;
    mc->OnRecvPacket();
    return 0;
}
