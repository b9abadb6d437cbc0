// Voxel map file bytes: any input loads what it can (a world, cubes, entities), logs the rest and
// never reads past the data. Byte 0 chooses the reader: even, the map file reader; odd, the
// run-length cube decoder and the gzip cube decoder in both layouts on a small world.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/EngineSettings.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzLoopback.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static bool ready = [] {
        fuzzsupport::HeadlessEngine("fuzz_voxelmap_file");
        EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
        VoxelAtlas::Init();
        VoxelPalette::Init(false);
        engine::GameObject::Create("Map");
        return true;
    }();
    (void)ready;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] % 2 == 0) {
        VoxelMap::LoadBin("fuzz-input", "Map", engine::Vector3Int(0, 0, 0), &bytes,
                          static_cast<int>(bytes.size()));
    } else {
        VoxelMap::Clear();
        VoxelMap::Create(2, 1, 1, "Map", engine::Vector3Int(0, 0, 0));
        VoxelMap::zs = bytes;
        VoxelMap::UncompressAndSetBlockCustom(8, 0, 0);
        VoxelMap::UncompressAndSetBlock(3, 0, 0, false);
        VoxelMap::skipplayerclip = true;
        VoxelMap::UncompressAndSetBlock(0, 0, 5, true);
        VoxelMap::skipplayerclip = false;
    }
    for (const auto& e : VoxelMap::mapent)
        if (e->x < 0 || e->x > 65535 || e->y < 0 || e->y > 65535) __builtin_trap();
    VoxelMap::Clear();
    // The world's objects are destroyed at the end of a frame: without one they would pile up.
    fuzzsupport::EndOfFrame();
    return 0;
}
