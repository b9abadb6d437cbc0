// The game client's hooks that only the voxel world and the classic map answer: the streamed map,
// block edits, the blocks of a destroyed box and its debris mesh, and the breakables of a map.
#include <optional>
#include <span>

#include "net/ClientHooks.h"
#include "world/Map.h"
#include "world/VoxelMap.h"
#include "world/VoxelMultList.h"
#include "world/VoxelPalette.h"
#include "world/WorldModule.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

void WorldModule::RegisterClient() {
    using H = ClientHooks;
    // Chunk coordinates count in server chunks, so they are scaled by SERVER_CHUNK_SIZE, not by
    // the client's own CHUNK_SIZE, to get the first block. The skipplayerclip flag is raised just
    // for this unpacking and must drop again before other edits run.
    H::chunk.Set([](int cx, int cy, int cz, std::span<const uint8_t> packed) {
        constexpr int kChunk = VoxelMap::SERVER_CHUNK_SIZE;
        VoxelMap::skipplayerclip = true;
        VoxelMap::UncompressAndSetBlock(packed, cx * kChunk, cy * kChunk, cz * kChunk, true);
        VoxelMap::skipplayerclip = false;
    });
    H::mapReset.Set([] {
        VoxelPalette::Init(false);
        VoxelAtlas::Init();
        VoxelMap::Clear();
    });
    H::mapCreate.Set(
        [](int x, int y, int z) { VoxelMap::Create(x, y, z, "Map", engine::Vector3Int(0, 0, 0)); });
    // The block is stored before it is rendered, so the new mesh includes it. A message without a
    // colour gives a white block.
    H::blockBuilt.Set([](int x, int y, int z, std::optional<int> colour, int type) {
        VoxelMap::SetBlock(x, y, z, colour ? VoxelPalette::GetColor(*colour) : Color::white(), type);
        VoxelMap::RenderBlock(x, y, z);
        VoxelMap::TryRenderGlass();
    });
    // Type 0 is air. In a batch RenderBlock is not called for each block; editsRendered with dirty
    // set calls RenderDirty for them together.
    H::blockCleared.Set([](int x, int y, int z, bool batch) {
        VoxelMap::SetBlock(x, y, z, Color::white(), 0);
        if (batch)
            VoxelMap::SetBlockNearDirtyUpdate(x, y, z);
        else
            VoxelMap::RenderBlock(x, y, z);
    });
    H::editsRendered.Set([](bool dirty) {
        if (dirty) VoxelMap::RenderDirty();
        VoxelMap::TryRenderGlass();
    });

    // The extent is in blocks: 8 chunks of 16 along an axis give 128.
    H::worldExtent.Set([] {
        if (!VoxelMap::chunks) return engine::Vector3Int();
        return engine::Vector3Int(VoxelMap::MAP_SIZE_X * VoxelMap::CHUNK_SIZE_X,
                                  VoxelMap::MAP_SIZE_Y * VoxelMap::CHUNK_SIZE_Y,
                                  VoxelMap::MAP_SIZE_Z * VoxelMap::CHUNK_SIZE_Z);
    });
    H::debrisMeshStarted.Set([] { _MeshBuilder::Create(); });
    H::debrisMeshDropped.Set([] {
        _MeshBuilder::mesh.reset();
        _MeshBuilder::Clear();
    });
    H::boxClearStarted.Set([] { VoxelMultList::Begin(); });
    // Moves one block out of the world and, with build set, into the debris mesh at its offset.
    // Air returns -1 and changes nothing; otherwise the result is the mesh builder's running
    // vertex count, not this block's share.
    H::blockToDebris.Set([](engine::Vector3Int block, engine::Vector3Int offset, bool build) {
        const int type = VoxelMap::GetBlock(block.x, block.y, block.z);
        if (type <= 0) return -1;
        // GetLastColor belongs to the GetBlock lookup above, so it has to be read before SetBlock
        // or another lookup comes between.
        const Color color = VoxelMap::GetLastColor();
        VoxelMap::SetBlock(block.x, block.y, block.z, Color::white(), 0);
        VoxelMultList::Add(block.x, block.y, block.z);
        if (build)
            _BlockBuilder::Build(type,
                                 Vector3(static_cast<float>(offset.x), static_cast<float>(offset.y),
                                         static_cast<float>(offset.z)),
                                 Vector3(static_cast<float>(block.x), static_cast<float>(block.y),
                                         static_cast<float>(block.z)),
                                 color);
        return _MeshBuilder::GetVerticesCount();
    });

    // Without a current map the breakable messages are dropped.
    H::breakableState.Set([](int index, int state) {
        if (Map::cs) Map::cs->UpdateEnt(index, state);
    });
    H::breakableGibbed.Set([](int index, int attacker) {
        if (Map::cs) Map::cs->GibEnt(index, attacker);
    });
}
