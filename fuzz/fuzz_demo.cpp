// Fuzzes the demo reader and player: a demo file of any bytes is loaded, every loaded frame is
// checked against its bounds, and the demo is played out through the game client's dispatch.
// Input: byte 0 chooses the form (even: the rest is the whole file; odd: the rest is the record
// stream, which the target packs into a well-formed file so that the record reader is reached).
// After each input the end of the frame runs and everything the demo made goes, its voxel world too.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "engine/io/Application.h"
#include "engine/net/Gzip.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzLoopback.h"
#include "match/PLH.h"
#include "menus/GUIPlay.h"
#include "net/BaseClient.h"
#include "net/Client.h"
#include "net/DemoRec.h"
#include "world/VoxelMap.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

float g_now = 0.0f;

Client* GameClient() {
    fuzzsupport::HeadlessEngine("fuzz_demo");
    static Client* client = [] {
        BaseClient::SetRealTimeSource([] { return g_now; });
        return engine::GameObject::Create("Core")->AddComponent<Client>();
    }();
    return client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Client* client = GameClient();
    GUIPlay::srvlist.clear();
    std::span<const uint8_t> rest(data + 1, size - 1);
    std::vector<uint8_t> file;
    if (data[0] % 2 == 1) {
        file = {0, 0, 0, 0, 0};
        const auto gz = engine::Gzip::Compress(rest);
        if (gz.empty()) return 0;
        file.insert(file.end(), gz.begin(), gz.end());
    } else {
        file.assign(rest.begin(), rest.end());
    }
    const auto folder = DemoRec::DemoFolder();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "fuzz.qvdm0", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    DemoRec::Load("fuzz");
    for (const auto& r : DemoRec::plist) {
        Check(r.Len >= 4 && r.Len <= 65535 && r.Buffer.size() == static_cast<size_t>(r.Len));
        Check(r.packetid == r.Buffer[1]);
    }
    // Played out: every frame is due at once, whatever its time.
    g_now = 0.0f;
    DemoRec::PlayDemo("fuzz");
    g_now = 1e30f;
    for (int i = 0; i < 4 && DemoRec::isDemo(); ++i) DemoRec::UpdateDemo();
    DemoRec::StopDemo();
    DemoRec::plist.clear();
    fuzzsupport::EndOfFrame();
    fuzzsupport::DestroyRootsExcept({client->gameObject()});
    PLH::player.fill(nullptr);
    PLH::entdynamic.clear();
    VoxelMap::Clear();
    return 0;
}
