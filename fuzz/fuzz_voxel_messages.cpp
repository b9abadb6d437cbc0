// Payloads of the voxel world messages with cubes (150) and destructions (156), and the block
// edits, dispatched by the game client into a small filled world. Byte 0 chooses the message
// (0-3: 150, 4-7: 156, 8: 153, 9: 154, 10: 155, 11: 151, 12: 152); the rest is the payload. The
// debris and effect objects of one input are destroyed before the next, and a world that message
// 152 made goes, so that the next input finds the small world again.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/EngineSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzLoopback.h"
#include "net/Client.h"
#include "net/MessageIds.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"
#include "world/_MeshBuilder.h"

namespace {

Client* GameClient() {
    static Client* client = [] {
        fuzzsupport::HeadlessEngine("fuzz_voxel_messages");
        EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
        VoxelAtlas::Init();
        VoxelPalette::Init(false);
        engine::GameObject::Create("Map");
        return engine::GameObject::Create("Core")->AddComponent<Client>();
    }();
    return client;
}

// A 32 x 16 x 32 world: earth with a glass row, refilled wherever an input broke it.
void FillWorld() {
    if (!VoxelMap::chunks) VoxelMap::Create(2, 1, 2, "Map", engine::Vector3Int(0, 0, 0));
    for (int x = 0; x < 32; ++x)
        for (int z = 0; z < 32; ++z)
            for (int y = 0; y < 4; ++y)
                if (VoxelMap::GetBlock(x, y, z) == 0)
                    VoxelMap::SetBlock(x, y, z, VoxelPalette::GetColor(x % 7),
                                       y == 3 && z == 5 ? VoxelAtlas::FlagGlassDynamic : 1 + (x + z) % 3);
}

void DropObjects() {
    std::vector<engine::GameObject*> gone;
    for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        std::string_view n = go->name;
        if (n.starts_with("destr_") || n.starts_with("vfx_")) gone.push_back(go);
    }
    for (engine::GameObject* go : gone) engine::Object::DestroyImmediate(go);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size - 1 > 65531) return 0;
    Client* client = GameClient();
    FillWorld();
    using M = GameToClient;
    static constexpr M kIds[13] = {M::ZChunk,      M::ZChunk,      M::ZChunk,           M::ZChunk,
                                   M::Destruction, M::Destruction, M::Destruction,      M::Destruction,
                                   M::AttackBlock, M::BuildBlock,  M::AttackBlockMulti, M::ZChunkFinish,
                                   M::MapInfo};
    const M message = kIds[data[0] % 13];
    const auto id = static_cast<uint8_t>(message);
    const int len = static_cast<int>(size - 1) + 4;
    std::vector<uint8_t> frame{Client::kMarker, id, static_cast<uint8_t>(len),
                               static_cast<uint8_t>(len >> 8)};
    frame.insert(frame.end(), data + 1, data + size);
    client->cl->buffer = frame;
    client->cl->len = len;
    client->OnRecvPacket();
    if (!VoxelMap::zs.empty() || VoxelMap::skipplayerclip) __builtin_trap();
    if (_MeshBuilder::GetVerticesCount() > Client::kMaxDestrVertices + 24) __builtin_trap();
    fuzzsupport::EndOfFrame();
    DropObjects();
    if (message == M::MapInfo) VoxelMap::Clear();
    return 0;
}
