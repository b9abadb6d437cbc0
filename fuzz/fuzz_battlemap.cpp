// Battle-map description files: any input, written as a description under the data folder and
// loaded, either changes nothing or builds the battle world from what it could read, placing
// only built-in maps with plain names and never more records than its bytes hold. The battle world
// is 128 x 128 x 128 blocks instead of the game's 4096 x 128 x 4096, so that a load costs thousands
// of grid cells, not millions; placed maps beyond it are clipped as they would be at the edge.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "core/EngineSettings.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzLoopback.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelBattleMap.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static VoxelBattleMap* battle = [] {
        fuzzsupport::HeadlessEngine("fuzz_battlemap");
        EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
        VoxelAtlas::Init();
        VoxelPalette::Init(false);
        VoxelMap::BattleWorldUnits = engine::Vector3Int(8, 8, 8);
        engine::GameObject::Create("Map");
        auto* b = engine::GameObject::Create("BattleMap")->AddComponent<VoxelBattleMap>();
        b->m_Debug = true;
        b->NewEmpty("start", 1, 1, 1);
        b->Save("start");  // makes the folder
        return b;
    }();
    {
        std::ofstream out(VoxelBattleMap::GetMapPath("input"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    battle->Load("input");
    fuzzsupport::HeadlessEngine("fuzz_battlemap").Frame();  // the finished load routine is let go
    if (battle->Loaded && battle->Map && battle->Map->VoxelMaps.size() * 17 > size) __builtin_trap();
    VoxelMap::Clear();
    return 0;
}
